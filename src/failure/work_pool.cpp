/*
 * Runs a loop over the indices 0 to count in chunks on a fixed set of helper threads and the
 * calling thread. run publishes the loop's fields under the mutex and bumps the loop counter; each
 * helper wakes, claims chunks from the shared atomic index and reports when it runs out, while the
 * caller takes chunks too as thread 0 and then waits until every helper has reported. The
 * destructor sets stopping_ and joins the helpers.
 */
#include "failure/work_pool.hpp"

#include <csignal>
#include <pthread.h>

namespace velmora::failure {

WorkPool::WorkPool(unsigned threads) {
    // With 0 or 1 threads there are no helpers, and run works alone on the calling thread.
    const unsigned helpers = threads > 1 ? threads - 1 : 0;
    if (helpers == 0) return;
    workers_.reserve(helpers);
    // The helpers start with every signal held, and keep them held: a signal
    // that ends the program is always taken by the thread that started the
    // pool, the one that saves files and holds signals back while it does.
    sigset_t all;
    sigset_t previous;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, &previous);
    for (unsigned i = 0; i < helpers; ++i) workers_.emplace_back([this, i] { worker(i + 1); });
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

WorkPool::~WorkPool() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : workers_) thread.join();
}

void WorkPool::run(std::size_t count, std::size_t chunk, void* context, Trampoline trampoline) {
    if (count == 0) return;
    if (workers_.empty() || count <= chunk) {
        // Example: count 10 and chunk 4 give the ranges 0-4, 4-8 and 8-10, each run as thread 0.
        for (std::size_t begin = 0; begin < count; begin += chunk)
            trampoline(context, begin, begin + chunk < count ? begin + chunk : count, 0);
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        count_ = count;
        chunk_ = chunk;
        context_ = context;
        trampoline_ = trampoline;
        next_.store(0, std::memory_order_relaxed);
        // busy_ counts the helpers only; the caller finishes its own share before it waits.
        busy_ = static_cast<unsigned>(workers_.size());
        ++loop_;
    }
    wake_.notify_all();
    work_on_current_loop(0);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return busy_ == 0; });
}

void WorkPool::work_on_current_loop(unsigned thread) {
    while (true) {
        const std::size_t begin = next_.fetch_add(chunk_, std::memory_order_relaxed);
        if (begin >= count_) return;
        trampoline_(context_, begin, begin + chunk_ < count_ ? begin + chunk_ : count_, thread);
    }
}

void WorkPool::worker(unsigned thread) {
    std::size_t loops_seen = 0;
    while (true) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || loop_ != loops_seen; });
            if (stopping_) return;
            loops_seen = loop_;
        }
        work_on_current_loop(thread);
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            --busy_;
        }
        done_.notify_one();
    }
}

}  // namespace velmora::failure
