// workers.cpp -- the jobs' queue: the workers take the items of the first job of the highest priority with
// items left, the thread that handed a job in takes them too, and it returns once no item of its job is left
// or in hand.
#include "solver/workers.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace bg::solver {

namespace {

struct Job {
    const std::function<void(std::size_t)>* item = nullptr;
    std::size_t count = 0;
    double priority = 0;
    std::atomic<std::size_t> next{0};
    std::size_t done = 0; // items finished (under the lock)
    int helpers = 0;      // workers holding the job (under the lock)
    bool exhausted() const { return next.load() >= count; }
    // Runs items while any is left; returns how many it ran.
    std::size_t drain() {
        std::size_t ran = 0;
        for (std::size_t i; (i = next.fetch_add(1)) < count; ++ran)
            (*item)(i);
        return ran;
    }
};

} // namespace

struct Workers::State {
    std::vector<std::thread> threads;
    std::mutex m;
    std::condition_variable wake, finished;
    std::deque<Job*> jobs;
    bool stop = false;

    // Under the lock: of the jobs with items left, the first of the highest priority (exhausted ones leave
    // the queue).
    Job* open() {
        while (!jobs.empty() && jobs.front()->exhausted())
            jobs.pop_front();
        Job* best = nullptr;
        for (Job* j : jobs)
            if (!j->exhausted() && (!best || j->priority > best->priority)) best = j;
        return best;
    }

    void work() {
        std::unique_lock<std::mutex> lock(m);
        for (;;) {
            Job* j = nullptr;
            wake.wait(lock, [&] { return stop || (j = open()) != nullptr; });
            if (stop) return;
            ++j->helpers;
            lock.unlock();
            const std::size_t ran = j->drain();
            lock.lock();
            j->done += ran;
            --j->helpers;
            if (j->done == j->count && j->helpers == 0) finished.notify_all();
        }
    }
};

Workers::Workers(int threads) : s_(std::make_unique<State>()) {
#ifndef __EMSCRIPTEN__
    for (int i = 0; i < threads; ++i)
        s_->threads.emplace_back([this] { s_->work(); });
#else
    (void)threads;
#endif
}

Workers::~Workers() {
    {
        std::lock_guard<std::mutex> lock(s_->m);
        s_->stop = true;
    }
    s_->wake.notify_all();
    for (auto& t : s_->threads)
        t.join();
}

int Workers::size() const {
    return int(s_->threads.size());
}

void Workers::run(std::size_t n, const std::function<void(std::size_t)>& item, double priority) {
    if (n == 0) return;
    if (s_->threads.empty() || n == 1) {
        for (std::size_t i = 0; i < n; ++i)
            item(i);
        return;
    }
    Job job;
    job.item = &item;
    job.count = n;
    job.priority = priority;
    {
        std::lock_guard<std::mutex> lock(s_->m);
        s_->jobs.push_back(&job);
    }
    s_->wake.notify_all();
    const std::size_t ran = job.drain();
    std::unique_lock<std::mutex> lock(s_->m);
    job.done += ran;
    // Out of the queue before it goes out of scope (a worker only takes a job from the queue).
    s_->jobs.erase(std::remove(s_->jobs.begin(), s_->jobs.end(), &job), s_->jobs.end());
    s_->finished.wait(lock, [&] { return job.done == job.count && job.helpers == 0; });
}

} // namespace bg::solver
