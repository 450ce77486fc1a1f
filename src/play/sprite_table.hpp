// sprite_table.hpp -- sprites to small numbers, open addressing over a power of two. Its storage is kept from
// one use to the next, so the board's rebuilds and snapshots allocate nothing once warm.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bg {

class Sprite;

template <class Value> class SpriteTable {
  public:
    // Empties the table, sized for `count` sprites.
    void reset(std::size_t count) {
        std::size_t size = 16;
        while (size < count * 2)
            size *= 2;
        keys_.assign(size, nullptr);
        values_.resize(size);
        mask_ = size - 1;
    }
    // Inserts unless present; false when the sprite was there already.
    bool insert(const Sprite* key, Value value = {}) {
        for (std::size_t i = hash(key);; i = (i + 1) & mask_) {
            if (keys_[i] == key) return false;
            if (!keys_[i]) {
                keys_[i] = key;
                values_[i] = value;
                return true;
            }
        }
    }
    Value find(const Sprite* key, Value missing) const {
        for (std::size_t i = hash(key);; i = (i + 1) & mask_) {
            if (keys_[i] == key) return values_[i];
            if (!keys_[i]) return missing;
        }
    }

  private:
    std::size_t hash(const Sprite* key) const {
        const auto v = reinterpret_cast<std::uintptr_t>(key);
        return std::size_t((v >> 4) * 0x9E3779B97F4A7C15ull >> 20) & mask_;
    }
    std::vector<const Sprite*> keys_;
    std::vector<Value> values_;
    std::size_t mask_ = 0;
};

} // namespace bg
