// life.hpp -- stable references: a Ref<T> answers null once its target has been destroyed, so a tween, timer
// or sequence of a destroyed object stops quietly instead of touching freed memory.
#pragma once
#include <memory>

namespace bg {

// Owned by each object and component; reset when it dies.
class Life {
  public:
    Life() : token_(std::make_shared<char>(0)) {}
    Life(const Life&) : Life() {}
    Life& operator=(const Life&) { return *this; }
    void end() { token_.reset(); }
    std::weak_ptr<char> watch() const { return token_; }

  private:
    std::shared_ptr<char> token_;
};

template <class T> class Ref {
  public:
    Ref() = default;
    Ref(T* target) : ptr_(target), life_(target ? target->life().watch() : std::weak_ptr<char>()) {}
    T* get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    const std::weak_ptr<char>& token() const { return life_; }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> life_;
};

} // namespace bg
