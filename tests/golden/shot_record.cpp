// shot_record.cpp -- a shot's line for the goldens.
#include "golden/shot_record.hpp"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/engine.hpp"
#include "engine/scene.hpp"
#include "play/main_project.hpp"
#include "play/statics.hpp"

namespace bg::golden {
namespace {

// Turns the state of the game into one line of text that can be compared between runs. shotRecord
// feeds the entries of mp->balls in order into an Fnv, which takes in each byte by an xor and a
// multiplication that wraps at 64 bits, then prints the hash beside readable counters. The order
// of balls and fields matters to the hash, so reordering either breaks the match with recorded
// goldens.
struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i)
            h = (h ^ c[i]) * 1099511628211ull;
    }
    // The extra byte closes the string, so "ab" then "c" does not hash like "a" then "bc".
    void text(const std::string& s) {
        bytes(s.data(), s.size());
        bytes("", 1);
    }
    void number(float f) {
        // Hashes the exact bits, without rounding: the smallest drift in a ball's place changes
        // the line.
        std::uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        bytes(&u, sizeof u);
    }
};

} // namespace

std::string shotRecord(Engine& engine) {
    MainProject* mp = MainProject::find(engine.scene());
    if (!mp) return "scene " + std::to_string(engine.scene().buildIndex());
    Fnv board;
    int onBoard = 0;
    for (const SpriteRef& b : mp->balls) {
        // An empty or dead entry still leaves a mark in the hash, but is not counted in onBoard.
        if (!b || !b->alive()) {
            board.text("-");
            continue;
        }
        board.text(b->refName());
        board.number(b->x());
        board.number(b->y());
        board.bytes(b == mp->ballShoot ? "L" : "B", 1);
        ++onBoard;
    }
    char hash[24];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(board.h));
    std::string line =
        std::string("board ") + hash + " balls " + std::to_string(onBoard) + " score " +
        std::to_string(LevelCompleteStatics::gotScores) + " count " + std::to_string(mp->scoresObtained) +
        " destroyed " + std::to_string(mp->lastDestroyed.size()) + " state " +
        (mp->levelWon ? "won" : (mp->gameLost ? "lost" : "playing")) + " next " +
        (mp->ballShoot && mp->ballShoot->alive() ? mp->ballShoot->refName() : std::string("none")) + " " +
        (mp->nextBall.empty() ? std::string("-") : mp->nextBall) + " " +
        (mp->bubbleKind().empty() ? std::string("-") : mp->bubbleKind());
    if (mp->levelType != LevelType::Arcade) {
        line += " queue";
        // Empty slots are skipped, so the line gives the order of the queued kinds, not their slot
        // numbers.
        for (int i = 1; i <= 20; ++i) {
            const std::string k = mp->queueSlotKind(i);
            if (!k.empty() && k != "empty") line += " " + k;
        }
    }
    return line;
}

} // namespace bg::golden
