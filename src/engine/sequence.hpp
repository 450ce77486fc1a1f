// sequence.hpp -- timed sequences as C++20 coroutines: straight-line code that waits game time.
//   Sequence showHint() { co_await wait(0.4f); ...; co_await waitFor(anim.length()); }
// A sequence belongs to a component and dies with it; a scene-owned scheduler resumes it.
#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/coro.hpp"
#include "engine/life.hpp"

namespace bg {

class Scheduler;

class Sequence {
  public:
    struct promise_type {
        double resumeAt = 0;    // game time at which the sequence wants to go on
        bool realClock = false; // resumeAt is in real time
        Scheduler* scheduler = nullptr;
        Sequence get_return_object() {
            return Sequence(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    ~Sequence() { reset(); }
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

  private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// co_await wait(seconds): go on after that much game time (0 waits for the next frame).
struct WaitAwaiter {
    double seconds;
    bool real;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
inline WaitAwaiter wait(double seconds) {
    return {seconds, false};
}
inline WaitAwaiter waitReal(double seconds) {
    return {seconds, true};
}
// The length of an animation, as the sequences of the game name it.
inline WaitAwaiter waitFor(double animationLength) {
    return {animationLength, false};
}
inline WaitAwaiter nextFrame() {
    return {0, false};
}

// co_await waitUntil(t): go on once game time reaches t (a schedule that does not drift with frames).
struct WaitUntilAwaiter {
    double at;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().realClock = false;
        h.promise().resumeAt = at;
    }
    void await_resume() const noexcept {}
};
inline WaitUntilAwaiter waitUntil(double gameTime) {
    return {gameTime};
}

// Runs the sequences and repeating timers of one scene.
class Scheduler {
  public:
    explicit Scheduler(const double* gameTime, const double* realTime)
        : gameTime_(gameTime), realTime_(realTime) {}
    ~Scheduler();
    // Starts a sequence owned by `owner` (its life token); runs it at once up to its first wait.
    void start(const std::weak_ptr<char>& owner, std::string name, Sequence seq);
    // Stops every sequence of that owner with that name (all of them when name is empty).
    void stop(const std::weak_ptr<char>& owner, const std::string& name = {});
    bool running(const std::weak_ptr<char>& owner, const std::string& name) const;
    // Resumes every sequence whose wait is over; starts made meanwhile wait for the next frame.
    void tick();
    void clear();
    std::size_t count() const;
    // The name and owner of every sequence still to run (checks that nothing outlives its scene read it).
    std::vector<std::pair<std::string, std::weak_ptr<char>>> live() const;

    double gameTime() const { return *gameTime_; }
    double realTime() const { return *realTime_; }

  private:
    struct Entry {
        std::weak_ptr<char> owner;
        std::string name;
        Sequence::Handle handle;
        bool stopped = false;
        bool running = false;
    };
    void resume(Entry& e);
    void sweep();
    const double* gameTime_;
    const double* realTime_;
    std::vector<std::shared_ptr<Entry>> entries_;
};

} // namespace bg

namespace bg {
// A repeating timer as a sequence: fn after firstDelay, then every interval, for as long as its owner lives
// (also while the owner's object is inactive).
Sequence repeating(double firstDelay, double interval, std::function<void()> fn);
} // namespace bg
