#include "parallel/work_pool.hpp"

#include <pthread.h>
#include <csignal>
#include <exception>
#include <limits>

namespace velmora::parallel {

namespace {

constexpr std::size_t NONE = std::numeric_limits<std::size_t>::max();

// The slot of a loop's caller. Besides it only idle workers join a loop, each
// with a slot of its own from 1 up, so the slots of one loop stay apart even
// when its caller is itself a worker running an item of another loop.
constexpr unsigned CALLER_SLOT = 0;

}  // namespace

// One loop, on the stack of the thread that called it. Idle workers reach it
// through the pool's list of open loops while it is open; one that joined
// keeps it alive by being counted among its helpers, which its caller waits
// to see fall to zero.
struct WorkPool::Loop {
    Loop(std::size_t count_, std::size_t chunk_, void* context_, Trampoline trampoline_, LoopWatch watch_)
        : count(count_), chunk(chunk_), context(context_), trampoline(trampoline_), watch(watch_) {}

    const std::size_t count;
    const std::size_t chunk;
    void* const context;
    const Trampoline trampoline;
    const LoopWatch watch;
    std::atomic<std::size_t> next{0};  // the first item not yet claimed
    std::atomic<std::size_t> done{0};  // the items of the ranges done
    std::atomic<bool> stop{false};     // a range threw or the loop was cancelled: claim no more

    // Under the pool's mutex.
    unsigned helpers = 0;  // workers in the loop
    Loop* older = nullptr;
    Loop* newer = nullptr;
    std::size_t failed_at = NONE;  // the first item of the first range in item order that threw
    std::exception_ptr failure;    // what it threw
};

std::size_t WorkPool::claim(Loop& loop) {
    if (loop.stop.load(std::memory_order_relaxed)) return NONE;
    if (loop.watch.cancel != nullptr && loop.watch.cancel->requested()) {
        loop.stop.store(true, std::memory_order_relaxed);
        return NONE;
    }
    // Looked at first so that the next item passes the count by at most a
    // range per thread, however long the threads keep asking.
    if (loop.next.load(std::memory_order_relaxed) >= loop.count) return NONE;
    const std::size_t begin = loop.next.fetch_add(loop.chunk, std::memory_order_relaxed);
    return begin < loop.count ? begin : NONE;
}

WorkPool::WorkPool(unsigned threads) : threads_(threads > 1 ? threads : 1) {}

WorkPool::~WorkPool() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    work_.notify_all();
    for (std::thread& thread : workers_) thread.join();
}

void WorkPool::start() {
    if (started_.load(std::memory_order_acquire)) return;
    const std::lock_guard<std::mutex> lock(start_mutex_);
    if (started_.load(std::memory_order_relaxed)) return;
    // The workers start with every signal held, and keep them held: a signal
    // that ends the program is taken by a thread of the program's own, such as
    // the one that saves files and holds signals back while it does.
    sigset_t all;
    sigset_t previous;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, &previous);
    try {
        workers_.reserve(threads_ - 1);
        for (unsigned slot = 1; slot < threads_; ++slot) workers_.emplace_back([this, slot] { worker(slot); });
    } catch (const std::exception&) {
        // The system would start no more threads: the loops are shared among
        // those it started, their callers running whatever no worker takes.
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    started_.store(true, std::memory_order_release);
}

void WorkPool::open(Loop& loop) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        loop.older = newest_;
        if (newest_ != nullptr) newest_->newer = &loop;
        newest_ = &loop;
    }
    // As many workers as there are ranges beside the caller's first.
    const std::size_t ranges = (loop.count - 1) / loop.chunk + 1;
    for (std::size_t i = 1; i < ranges && i < threads_; ++i) work_.notify_one();
}

void WorkPool::close(Loop& loop) {
    if (loop.newer != nullptr)
        loop.newer->older = loop.older;
    else
        newest_ = loop.older;
    if (loop.older != nullptr) loop.older->newer = loop.newer;
}

WorkPool::Loop* WorkPool::loop_to_join() const {
    for (Loop* loop = newest_; loop != nullptr; loop = loop->older)
        if (!loop->stop.load(std::memory_order_relaxed) && loop->next.load(std::memory_order_relaxed) < loop->count)
            return loop;
    return nullptr;
}

void WorkPool::run_range(Loop& loop, std::size_t begin, unsigned slot) {
    const std::size_t end = loop.count - begin > loop.chunk ? begin + loop.chunk : loop.count;
    try {
        loop.trampoline(loop.context, begin, end, slot);
    } catch (...) {
        // Every range before this one in item order was claimed before it, so
        // is run; the first of them to throw is kept.
        loop.stop.store(true, std::memory_order_relaxed);
        const std::lock_guard<std::mutex> lock(mutex_);
        if (begin < loop.failed_at) {
            loop.failed_at = begin;
            loop.failure = std::current_exception();
        }
        return;
    }
    loop.done.fetch_add(end - begin, std::memory_order_relaxed);
}

void WorkPool::worker(unsigned slot) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        Loop* loop = nullptr;
        work_.wait(lock, [&] { return stopping_ || (loop = loop_to_join()) != nullptr; });
        if (stopping_) return;
        ++loop->helpers;
        lock.unlock();
        for (std::size_t begin = claim(*loop); begin != NONE; begin = claim(*loop)) {
            run_range(*loop, begin, slot);
            if (loop->watch.progress == nullptr) continue;
            // The caller tells its progress; it is woken to.
            const std::lock_guard<std::mutex> told(mutex_);
            finished_.notify_all();
        }
        lock.lock();
        if (--loop->helpers == 0) finished_.notify_all();
    }
}

LoopEnd WorkPool::run(std::size_t count, std::size_t chunk, void* context, LoopWatch watch, Trampoline trampoline) {
    if (count == 0) return LoopEnd::finished;
    Loop loop(count, chunk, context, trampoline, watch);
    const bool shared = threads_ > 1 && count > chunk;
    if (shared) {
        start();
        open(loop);
    }
    std::size_t reported = 0;
    const auto report = [&] {
        if (watch.progress == nullptr) return;
        const std::size_t done = loop.done.load(std::memory_order_relaxed);
        if (done == reported) return;
        reported = done;
        watch.progress->items_done(done, count);
    };
    for (std::size_t begin = claim(loop); begin != NONE; begin = claim(loop)) {
        run_range(loop, begin, CALLER_SLOT);
        report();
    }
    if (shared) {
        // Every item is claimed: wait for the workers still running theirs.
        std::unique_lock<std::mutex> lock(mutex_);
        close(loop);
        while (loop.helpers != 0) {
            if (watch.progress != nullptr && loop.done.load(std::memory_order_relaxed) != reported) {
                lock.unlock();
                report();
                lock.lock();
                continue;
            }
            finished_.wait(lock);
        }
    }
    report();
    if (loop.failure) std::rethrow_exception(loop.failure);
    return loop.done.load(std::memory_order_relaxed) == count ? LoopEnd::finished : LoopEnd::cancelled;
}

}  // namespace velmora::parallel
