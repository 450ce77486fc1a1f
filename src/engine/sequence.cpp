/*
 * Runs coroutines in slices, each tied to an owner and dropped once that owner has expired.
 * start() runs a body at once up to its first wait; the wait writes its clock and due time into
 * the promise, and tick() resumes the body when that time has come. stop() merely marks an entry,
 * and sweep() destroys the coroutine at the end of a tick.
 */
#include "engine/sequence.hpp"

#include <algorithm>

#include "engine/engine.hpp"

namespace bg {

void WaitAwaiter::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    // tick() compares resumeAt with the clock chosen here, so the two fields must be set together.
    p.realClock = real;
    p.resumeAt = (real ? p.scheduler->realTime() : p.scheduler->gameTime()) + seconds;
    // A zero wait means "next frame": make it strictly later than now.
    if (seconds <= 0) p.resumeAt = -1;
}

Scheduler::~Scheduler() {
    clear();
}

void Scheduler::start(const std::weak_ptr<char>& owner, std::string name, Sequence seq) {
    auto e = std::make_shared<Entry>();
    e->owner = owner;
    e->name = std::move(name);
    e->handle = seq.release();
    if (!e->handle) return;
    // Needed before the first resume, because a wait reads the clocks through this pointer.
    e->handle.promise().scheduler = this;
    // Listed before it runs, so that stop() and running() called from the body itself already find
    // it.
    entries_.push_back(e);
    resume(*e);
}

void Scheduler::resume(Entry& e) {
    // Resuming a coroutine that is not suspended is undefined, so the running flag turns away a
    // nested call from within the body.
    if (e.stopped || e.running || e.owner.expired() || e.handle.done()) return;
    e.running = true;
    e.handle.resume();
    e.running = false;
}

void Scheduler::stop(const std::weak_ptr<char>& owner, const std::string& name) {
    auto o = owner.lock();
    for (auto& e : entries_) {
        auto eo = e->owner.lock();
        // An empty name stops everything the owner has. A sequence that stops itself still runs on
        // to its next wait.
        if (eo && eo == o && (name.empty() || e->name == name)) e->stopped = true;
    }
}

bool Scheduler::running(const std::weak_ptr<char>& owner, const std::string& name) const {
    auto o = owner.lock();
    if (!o) return false;
    for (auto& e : entries_) {
        if (e->stopped || e->handle.done()) continue;
        auto eo = e->owner.lock();
        if (eo == o && e->name == name) return true;
    }
    return false;
}

void Scheduler::tick() {
    // Snapshot: sequences started during this tick run their first part at once and then wait for later.
    auto snapshot = entries_;
    for (auto& e : snapshot) {
        if (e->stopped || e->owner.expired() || e->handle.done()) continue;
        auto& p = e->handle.promise();
        const double now = p.realClock ? realTime() : gameTime();
        // A negative time marks "next frame" and is due at any tick; the small margin absorbs
        // rounding in summed times.
        if (p.resumeAt < 0 || now + 1e-9 >= p.resumeAt) {
            // Cleared before resuming, not after, because the body may write its next wait into
            // the same field.
            if (p.resumeAt < 0) p.resumeAt = 0;
            resume(*e);
        }
    }
    sweep();
}

void Scheduler::sweep() {
    auto dead = [](const std::shared_ptr<Entry>& e) {
        return !e->running && (e->stopped || e->owner.expired() || e->handle.done());
    };
    for (auto& e : entries_)
        if (dead(e)) {
            // The handle is emptied as well, which is how the erase below recognises the entry.
            e->handle.destroy();
            e->handle = {};
        }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->handle; }),
                   entries_.end());
}

void Scheduler::clear() {
    for (auto& e : entries_)
        if (e->handle && !e->running) e->handle.destroy();
    entries_.clear();
}

std::size_t Scheduler::count() const {
    std::size_t n = 0;
    for (auto& e : entries_)
        if (!e->stopped && !e->owner.expired() && !e->handle.done()) ++n;
    return n;
}

std::vector<std::pair<std::string, std::weak_ptr<char>>> Scheduler::live() const {
    std::vector<std::pair<std::string, std::weak_ptr<char>>> out;
    for (auto& e : entries_)
        if (!e->stopped && !e->owner.expired() && e->handle && !e->handle.done())
            out.emplace_back(e->name, e->owner);
    return out;
}

} // namespace bg

namespace bg {
// Calls fn on a fixed timetable: started at 10 with a first delay of 1 and an interval of 0.5, it
// is due at 11, 11.5 and 12, even if the first call comes at 11.2. The coroutine holds its own
// copy of fn.
Sequence repeating(double firstDelay, double interval, std::function<void()> fn) {
    // Due times follow the schedule, not the frame in which the last call happened.
    // The body runs at once when started, so "now" is the start time.
    double due = (Engine::current() ? Engine::current()->timeExact() : 0) + firstDelay;
    co_await waitUntil(due);
    for (;;) {
        fn();
        // Without an interval the due time would never advance, so fn is called once a frame
        // instead.
        if (interval <= 0) {
            co_await nextFrame();
            continue;
        }
        due += interval;
        co_await waitUntil(due);
    }
}
} // namespace bg
