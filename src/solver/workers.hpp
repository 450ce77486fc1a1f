// workers.hpp -- threads that share out the items of a job: a job is a count of independent items, each
// written to its own place by the caller's function, so the answer is the same with any number of threads.
// Any thread may hand in a job, a job's item may hand in another, and one set of workers may serve several
// runs at once: a thread that hands in a job works through its items itself while it waits for the rest.
// The browser build has no threads: there every job runs on the caller, item after item.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>

namespace bg::solver {

class Workers {
  public:
    // `threads` workers besides the threads that hand in jobs (0: every job runs on its caller).
    explicit Workers(int threads);
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    // The worker threads (0 in the browser build).
    int size() const;
    // Calls item(i) for every i below n, here and on the workers, and returns once all are done. The workers
    // take the items of the job with the highest `priority` first (of equals, the oldest).
    void run(std::size_t n, const std::function<void(std::size_t)>& item, double priority = 0);

    struct State;

  private:
    std::unique_ptr<State> s_;
};

} // namespace bg::solver
