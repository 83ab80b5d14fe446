#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace velmora::parallel {

// What the caller of a loop is told while it runs: how many of the loop's
// items are done. It is called on the thread that called the loop, and only
// there, each time more items are known to be done (`done` never falls, and
// the last call has every item done unless the loop was cancelled or failed).
// It shows the count; it neither throws nor calls back into the loop.
class Progress {
public:
    virtual void items_done(std::size_t done, std::size_t count) noexcept = 0;

protected:
    ~Progress() = default;
};

// A request to stop a loop, made from any thread. Items already begun are
// finished; none is begun after the request is seen.
class CancelFlag {
public:
    void request() noexcept { requested_.store(true, std::memory_order_relaxed); }
    bool requested() const noexcept { return requested_.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> requested_{false};
};

// What a caller may attach to a loop: a progress count to watch, a flag to
// cancel it by.
struct LoopWatch {
    Progress* progress = nullptr;
    const CancelFlag* cancel = nullptr;
};

// How a loop ended: every item run, or cancelled with some never begun.
enum class LoopEnd { finished, cancelled };

// Threads that share the items of loops with the threads that call them.
//
// Every loop is a job of its own, with its own next unclaimed item and its own
// count of items done. The thread that calls a loop works on that loop's items
// until none is left to claim, then waits for the items other threads claimed
// and are still running. A worker with nothing to do joins an open loop that
// still has items to claim, the most recently opened first. A loop may be
// called from inside an item of another loop, and loops may be called from
// several threads at once.
//
// Why nothing can wait forever: a thread waits only in a loop it called, once
// every item of that loop is claimed, and only for the threads running the
// items they claimed. A thread that claims an item runs it at once, and never
// waits while it holds a claim it has not begun. So a thread waiting on loop L
// waits for threads that are running items of L; each of those is either
// working, or itself waiting on a loop it called from inside its item of L:
// a loop opened after L, below it in the tree that the calls of loops from
// inside items form. Every wait points to a loop strictly lower in that tree,
// so waits can form no cycle; the lowest loops' items call no loop and end,
// and the waits above them end in turn. No item is dropped: the caller keeps
// claiming until every item is claimed (or the loop stops), and every claimed
// item is run by the thread that claimed it.
//
// Results do not depend on the threads: each item writes a place of its own,
// and of the items that throw, the first in item order is the one whose
// exception reaches the caller. Running a loop allocates nothing; the threads
// start only when a loop first has items to share.
class WorkPool {
public:
    // `threads` in all, the caller's included (at least 1): the machine's
    // processors by default. None is started yet.
    explicit WorkPool(unsigned threads = std::thread::hardware_concurrency());
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    // How many threads may run the items of one loop at once, the caller's
    // included.
    unsigned threads() const { return threads_; }
    // Whether the pool's own threads have been started.
    bool started() const { return started_.load(std::memory_order_acquire); }

    // Calls body(begin, end, slot) on consecutive ranges of [0, count), of at
    // most `chunk` items each, and returns once every range is done. `slot`,
    // from 0 to threads() - 1, is never the same for two threads running this
    // loop's ranges at once, so that a body can keep what it gathers apart per
    // slot. The ranges may run on any threads of the pool and on the caller's.
    //
    // When a range throws, no range after it in item order is begun; once the
    // ranges begun are done, the exception of the first range in item order
    // that threw is rethrown here. With `watch.cancel` requested, no range is
    // begun after the request is seen, and the loop returns
    // LoopEnd::cancelled when some item was never run. `watch.progress` is
    // told the items done on this thread.
    template <typename Body>
    LoopEnd for_each_range(std::size_t count, std::size_t chunk, Body&& body, LoopWatch watch = {}) {
        void* context = const_cast<void*>(static_cast<const void*>(std::addressof(body)));
        return run(count, chunk == 0 ? 1 : chunk, context, watch,
                   [](void* bound, std::size_t begin, std::size_t end, unsigned slot) {
                       (*static_cast<std::remove_reference_t<Body>*>(bound))(begin, end, slot);
                   });
    }

private:
    struct Loop;
    using Trampoline = void (*)(void* context, std::size_t begin, std::size_t end, unsigned slot);
    LoopEnd run(std::size_t count, std::size_t chunk, void* context, LoopWatch watch, Trampoline trampoline);
    void start();
    void open(Loop& loop);
    void close(Loop& loop);
    // The first item of the next range of `loop` claimed for the calling
    // thread, or the largest size when there is none to claim. Ranges are
    // claimed in item order.
    static std::size_t claim(Loop& loop);
    Loop* loop_to_join() const;
    void run_range(Loop& loop, std::size_t begin, unsigned slot);
    void worker(unsigned slot);

    const unsigned threads_;
    std::atomic<bool> started_{false};
    std::mutex start_mutex_;
    std::vector<std::thread> workers_;

    // Under mutex_: the open loops, newest first, and whether the pool is
    // ending.
    std::mutex mutex_;
    std::condition_variable work_;      // a loop was opened, or the pool is ending
    std::condition_variable finished_;  // a worker left a loop, or finished a range of a watched loop
    Loop* newest_ = nullptr;
    bool stopping_ = false;
};

}  // namespace velmora::parallel
