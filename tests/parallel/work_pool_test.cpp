// The work pool: loops nested inside the items of other loops, and loops
// called from several threads at once, run every item once, never two ranges
// of one loop on one slot at a time; the first exception in item order reaches
// the caller; a cancelled loop stops and says so; the caller watches its
// progress; threads start only when a loop has items to share. Every test that
// could hang is bounded in time.

#include "parallel/work_pool.hpp"

#include "support/within_bound.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace velmora {
namespace {

using parallel::CancelFlag;
using parallel::LoopEnd;
using parallel::WorkPool;
using testing::within_bound;

// One loop of a nest: its items, in ranges of `chunk`.
struct Level {
    std::size_t count;
    std::size_t chunk;
};

// What a nest of loops did: how often each innermost item ran, how often a
// range began on a slot out of range or still in use by the same loop, and
// how many loops did not say they finished.
struct NestRuns {
    explicit NestRuns(std::size_t items) : runs(items) {}
    std::vector<std::atomic<int>> runs;
    std::atomic<int> slot_clashes{0};
    std::atomic<int> unfinished{0};
};

std::size_t items_of(const std::vector<Level>& levels) {
    std::size_t items = 1;
    for (const Level& level : levels) items *= level.count;
    return items;
}

// Runs the loop of `levels[level]`; each of its items calls the loop of the
// next level from inside, and each item of the last level counts its run at
// its own place.
void nest(WorkPool& pool, const std::vector<Level>& levels, std::size_t level, std::size_t offset, NestRuns& runs) {
    const Level& here = levels[level];
    std::vector<std::atomic<bool>> busy(pool.threads());
    const auto body = [&](std::size_t begin, std::size_t end, unsigned slot) {
        const bool usable = slot < busy.size() && !busy[slot].exchange(true);
        if (!usable) ++runs.slot_clashes;
        for (std::size_t i = begin; i < end; ++i) {
            const std::size_t place = offset * here.count + i;
            if (level + 1 == levels.size())
                ++runs.runs[place];
            else
                nest(pool, levels, level + 1, place, runs);
        }
        if (usable) busy[slot] = false;
    };
    if (pool.for_each_range(here.count, here.chunk, body) != LoopEnd::finished) ++runs.unfinished;
}

// The items of a nest that did not run exactly once; slot clashes and loops
// that did not finish count as well.
int faults_of_nest(WorkPool& pool, const std::vector<Level>& levels) {
    NestRuns runs(items_of(levels));
    nest(pool, levels, 0, 0, runs);
    int faults = runs.slot_clashes + runs.unfinished;
    for (const std::atomic<int>& r : runs.runs) faults += r != 1;
    return faults;
}

// Runs `test(pool, chunk)` on pools of one, two and three threads with each
// of `chunks`, bounded in time.
template <typename Test>
void on_every_pool(const char* what, std::initializer_list<std::size_t> chunks, Test test) {
    for (const unsigned threads : {1u, 2u, 3u}) {
        for (const std::size_t chunk : chunks) {
            SCOPED_TRACE(std::to_string(threads) + " threads, ranges of " + std::to_string(chunk));
            WorkPool pool(threads);
            within_bound(what, [&] { test(pool, chunk); });
        }
    }
}

TEST(WorkPool, EveryItemOfNestedLoopsRunsOnceOnASlotOfItsOwn) {
    const struct {
        const char* what;
        unsigned threads;
        std::vector<Level> levels;
    } cases[] = {
        {"one thread", 1, {{5, 1}, {7, 3}}},
        {"the shape that hung: a range per candidate, inner loops of several shares", 2, {{64, 1}, {600, 256}}},
        {"three threads, inner ranges of one item", 3, {{16, 1}, {300, 1}}},
        {"three levels", 3, {{6, 1}, {5, 2}, {40, 4}}},
        {"more threads than items at every level", 4, {{3, 1}, {2, 1}, {2, 1}}},
        {"inner loops of one range, run by their callers", 2, {{50, 1}, {10, 16}}},
        {"outer ranges of many items", 2, {{100, 30}, {50, 7}}},
        {"an empty inner loop", 3, {{20, 1}, {0, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkPool pool(c.threads);
        within_bound(c.what, [&] {
            for (int repeat = 0; repeat < 5; ++repeat) EXPECT_EQ(faults_of_nest(pool, c.levels), 0) << repeat;
        });
    }
}

TEST(WorkPool, TwoCallerThreadsRunTheirLoopsOnOnePool) {
    WorkPool pool(3);
    within_bound("two callers", [&] {
        std::atomic<int> faults{0};
        const auto caller = [&](std::vector<Level> levels) {
            for (int repeat = 0; repeat < 20; ++repeat) faults += faults_of_nest(pool, levels);
        };
        std::thread first(caller, std::vector<Level>{{8, 1}, {200, 16}});
        std::thread second(caller, std::vector<Level>{{1000, 7}});
        caller({{4, 1}, {3, 1}, {50, 5}});
        first.join();
        second.join();
        EXPECT_EQ(faults, 0);
    });
}

// What an item throws: its own number.
struct ItemFailure : std::runtime_error {
    explicit ItemFailure(std::size_t item_) : std::runtime_error("item " + std::to_string(item_)), item(item_) {}
    std::size_t item;
};

// The item whose exception the loop rethrows, or none when it ends normally.
template <typename Body>
std::size_t failing_item(Body&& body) {
    try {
        body();
    } catch (const ItemFailure& failure) {
        return failure.item;
    }
    return static_cast<std::size_t>(-1);
}

TEST(WorkPool, TheExceptionOfTheFirstFailingItemInItemOrderReachesTheCaller) {
    on_every_pool("an exception", {1, 16}, [](WorkPool& pool, std::size_t chunk) {
        for (int repeat = 0; repeat < 10; ++repeat) {
            // On more than one thread, item 300 throws only after item
            // 700 has: the first in item order, not in time, is kept.
            std::atomic<bool> later_thrown{pool.threads() == 1};
            const std::size_t item = failing_item([&] {
                pool.for_each_range(2000, chunk, [&](std::size_t begin, std::size_t end, unsigned) {
                    for (std::size_t i = begin; i < end; ++i) {
                        if (i == 300) {
                            while (!later_thrown) std::this_thread::yield();
                            throw ItemFailure(i);
                        }
                        if (i == 700) {
                            later_thrown = true;
                            throw ItemFailure(i);
                        }
                        if (i == 1500) throw ItemFailure(i);
                    }
                });
            });
            EXPECT_EQ(item, 300u) << repeat;
        }
        // Thrown inside an inner loop, it reaches the outer caller, and
        // goes before a later outer item's own.
        const std::size_t inner = failing_item([&] {
            pool.for_each_range(8, 1, [&](std::size_t begin, std::size_t, unsigned) {
                if (begin == 6) throw ItemFailure(6000);
                if (begin != 5) return;
                pool.for_each_range(500, chunk, [](std::size_t from, std::size_t to, unsigned) {
                    for (std::size_t i = from; i < to; ++i)
                        if (i >= 450) throw ItemFailure(i);
                });
            });
        });
        EXPECT_EQ(inner, 450u);
        // The pool goes on working.
        EXPECT_EQ(faults_of_nest(pool, {{10, 1}, {100, 10}}), 0);
    });
}

TEST(WorkPool, ACancelledLoopStopsPromptlyAndSaysSo) {
    on_every_pool("a cancel", {1}, [](WorkPool& pool, std::size_t) {
        constexpr std::size_t COUNT = 1000000;
        std::atomic<std::size_t> ran{0};
        const auto count_items = [&](std::size_t begin, std::size_t end, unsigned) { ran += end - begin; };

        const CancelFlag never;
        EXPECT_EQ(pool.for_each_range(1000, 3, count_items, {.cancel = &never}), LoopEnd::finished);
        EXPECT_EQ(ran, 1000u);

        CancelFlag before;
        before.request();
        ran = 0;
        EXPECT_EQ(pool.for_each_range(COUNT, 1, count_items, {.cancel = &before}), LoopEnd::cancelled);
        EXPECT_EQ(ran, 0u);

        // By an item: those claimed before it run, and few more.
        CancelFlag by_item;
        ran = 0;
        const LoopEnd end = pool.for_each_range(COUNT, 1,
                                                [&](std::size_t begin, std::size_t, unsigned) {
                                                    ++ran;
                                                    if (begin == 10) by_item.request();
                                                },
                                                {.cancel = &by_item});
        EXPECT_EQ(end, LoopEnd::cancelled);
        EXPECT_GE(ran, 11u);
        EXPECT_LT(ran, 1000u);

        // From another thread while every item begun waits for the request:
        // at most one item per thread is begun.
        CancelFlag from_outside;
        std::atomic<std::size_t> begun{0};
        std::thread canceller([&] {
            while (begun == 0) std::this_thread::yield();
            from_outside.request();
        });
        const LoopEnd outside = pool.for_each_range(COUNT, 1,
                                                    [&](std::size_t, std::size_t, unsigned) {
                                                        ++begun;
                                                        while (!from_outside.requested()) std::this_thread::yield();
                                                    },
                                                    {.cancel = &from_outside});
        canceller.join();
        EXPECT_EQ(outside, LoopEnd::cancelled);
        EXPECT_LE(begun, pool.threads());
    });
}

// The progress a loop's caller is told: on which thread, and what.
class ProgressRecord final : public parallel::Progress {
public:
    void items_done(std::size_t done, std::size_t count) noexcept override {
        if (std::this_thread::get_id() != caller) ++on_other_threads;
        if (done <= last || done > count) ++out_of_order;
        if (count != expected_count) ++wrong_counts;
        last = done;
        ++calls;
    }
    std::thread::id caller = std::this_thread::get_id();
    std::size_t expected_count = 0;
    std::size_t last = 0;
    int calls = 0;
    int on_other_threads = 0;
    int out_of_order = 0;
    int wrong_counts = 0;
};

TEST(WorkPool, TheCallerIsToldOnItsOwnThreadHowManyItemsAreDone) {
    on_every_pool("progress", {1, 64}, [](WorkPool& pool, std::size_t chunk) {
        ProgressRecord outer;
        outer.expected_count = 1000;
        // Each range of the outer loop watches an inner loop of its own,
        // called on whichever thread runs it.
        std::vector<ProgressRecord> inner(1000 / chunk + 1);
        pool.for_each_range(1000, chunk,
                            [&](std::size_t begin, std::size_t, unsigned) {
                                ProgressRecord& record = inner[begin / chunk];
                                record.caller = std::this_thread::get_id();
                                record.expected_count = 37;
                                pool.for_each_range(37, 2, [](std::size_t, std::size_t, unsigned) {},
                                                    {.progress = &record});
                            },
                            {.progress = &outer});
        EXPECT_GT(outer.calls, 0);
        std::vector<const ProgressRecord*> records = {&outer};
        for (const ProgressRecord& record : inner)
            if (record.calls > 0) records.push_back(&record);
        for (const ProgressRecord* record : records) {
            EXPECT_EQ(record->on_other_threads, 0);
            EXPECT_EQ(record->out_of_order, 0);
            EXPECT_EQ(record->wrong_counts, 0);
            EXPECT_EQ(record->last, record->expected_count);
        }
        EXPECT_EQ(records.size(), 1 + (1000 + chunk - 1) / chunk);  // every inner loop told its progress
    });
}

std::size_t threads_of_this_process() {
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

TEST(WorkPool, ThreadsStartOnlyWhenALoopFirstHasItemsToShare) {
    if (!std::filesystem::is_directory("/proc/self/task")) GTEST_SKIP() << "this system has no /proc/self/task";
    const auto nothing = [](std::size_t, std::size_t, unsigned) {};
    const std::size_t before = threads_of_this_process();
    {
        WorkPool pool(3);
        EXPECT_FALSE(pool.started());
        pool.for_each_range(10, 10, nothing);  // one range: its caller runs it
        pool.for_each_range(0, 1, nothing);
        EXPECT_FALSE(pool.started());
        EXPECT_EQ(threads_of_this_process(), before);
        pool.for_each_range(10, 1, nothing);
        EXPECT_TRUE(pool.started());
        EXPECT_EQ(threads_of_this_process(), before + 2);
        pool.for_each_range(10, 1, nothing);
        EXPECT_EQ(threads_of_this_process(), before + 2);
    }
    EXPECT_EQ(threads_of_this_process(), before);
    WorkPool alone(1);
    alone.for_each_range(1000, 1, nothing);
    EXPECT_FALSE(alone.started());
    EXPECT_EQ(WorkPool(0).threads(), 1u);
}

}  // namespace
}  // namespace velmora
