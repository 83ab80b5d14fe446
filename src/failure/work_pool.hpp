#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

namespace velmora::failure {

// Threads started once, before any analysis, that share the items of a loop
// with the thread that runs it. Each item's result goes to a place of its
// own, so the results, and their order, do not depend on which thread took
// which item or when. Running a loop allocates nothing.
class WorkPool {
public:
    // `threads` in all, the caller's included (at least 1): the machine's
    // processors by default.
    explicit WorkPool(unsigned threads = std::thread::hardware_concurrency());
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    unsigned threads() const { return static_cast<unsigned>(workers_.size()) + 1; }

    // Calls body(begin, end, thread) on consecutive ranges of [0, count), of
    // at most `chunk` items each, on every thread of the pool (`thread` from 0
    // to threads() - 1 says which, so that a body can keep what it gathers
    // apart per thread), and returns when all are done. `body` must not throw.
    template <typename Body>
    void for_each_range(std::size_t count, std::size_t chunk, Body&& body) {
        run(count, chunk == 0 ? 1 : chunk, &body,
            [](void* context, std::size_t begin, std::size_t end, unsigned thread) {
                (*static_cast<Body*>(context))(begin, end, thread);
            });
    }

private:
    using Trampoline = void (*)(void* context, std::size_t begin, std::size_t end, unsigned thread);
    void run(std::size_t count, std::size_t chunk, void* context, Trampoline trampoline);
    void work_on_current_loop(unsigned thread);
    void worker(unsigned thread);

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    // The loop being run.
    std::size_t loop_ = 0;  // counts loops, so a worker joins each once
    std::size_t count_ = 0;
    std::size_t chunk_ = 1;
    void* context_ = nullptr;
    Trampoline trampoline_ = nullptr;
    std::atomic<std::size_t> next_{0};
    unsigned busy_ = 0;  // workers still on the current loop
    bool stopping_ = false;
};

}  // namespace velmora::failure
