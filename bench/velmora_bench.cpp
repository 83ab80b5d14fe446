// Timings of VELMORA's computations, result files and whole runs.
//
//   stiffness pipeline              [Q], [QBAR], [ABD], [abd], hygrothermal resultants, 60 plies
//   response and criterion / plies  one laminate response plus one criterion run, 4 to 60 plies
//   envelope direction / plies      one envelope direction (stresses and criterion), 4 to 60 plies
//   envelope / criterion            a whole failure envelope of 60 plies, without output
//   envelopes of every criterion    the other two criteria's envelopes for the table and picture
//   first-ply failure               mode 1's analysis of 60 plies
//   Envelop.txt, Envelop.csv,       the records of each result file, written to memory
//   Envelop.svg, Answer.txt,
//   Answer.json
//   whole program / mode            app::run_program on scripted answers and the example data
//                                   files, each run in a fresh folder under the temporary
//                                   folder (TMPDIR), result files written to disk
//   whole process / mode            the same answers piped into the velmora program started as
//                                   a new process, in a fresh folder: start to exit
//   empty process                   /bin/true started and waited for the same way: the floor
//                                   under the whole-process figures
//                                   (both also report the started process's own processor
//                                   time, user and system, as "process_cpu_ms", and its page
//                                   faults as "page_faults": on a busy machine they change far
//                                   less than the time from start to exit)
//   load cases / count              the analysis of many load cases on 60 plies, all three
//                                   criteria, on every processor (without output)
//   analyse / count                 app::run_analyse on a case file whose load cases come from
//                                   a table: reading, analysis and both result files on disk
//   analyse_process / count         velmora analyse started as a process on 10^5 load cases
//                                   (CSV and JSON) and 10^6 (CSV only): also its peak memory
//                                   ("peak_memory_mb") and the bytes of its result files
//   progressive / criterion         one load case followed to the last ply, 60 plies
//   last-ply envelope               361 directions followed to the last ply, 60 plies, Tsai-Wu,
//                                   on every processor
//
// Every benchmark reports "allocations": the heap allocations per iteration,
// counted by the global operator new of this program. The analysis itself
// allocates nothing. A new benchmark is one function registered with
// BENCHMARK (a result file: one call of bench_result_file).

#include "app/analyse.hpp"
#include "app/run_sequence.hpp"
#include "criteria/criteria_table.hpp"
#include "failure/load_case_set.hpp"
#include "failure/progressive.hpp"
#include "failure/criteria_at_unit_loads.hpp"
#include "failure/criteria_envelopes.hpp"
#include "failure/criterion_run.hpp"
#include "failure/failure_envelope.hpp"
#include "failure/first_ply_failure.hpp"
#include "mechanics/laminate_moduli.hpp"
#include "mechanics/laminate_response.hpp"
#include "mechanics/ply_strains.hpp"
#include "mechanics/stiffness_pipeline.hpp"
#include "model/analysis_case.hpp"
#include "parallel/work_pool.hpp"
#include "answer/answer_json.hpp"
#include "answer/detailed_report.hpp"
#include "answer/envelope_file.hpp"
#include "report/envelope_pictures.hpp"
#include "report/envelope_table.hpp"
#include "text/console.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>
#include <new>
#include <random>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <algorithm>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Heap allocations, counted by replacing the global allocation functions.

namespace {
std::atomic<long long> heap_allocations{0};

void* allocate(std::size_t size) {
    heap_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* allocate_aligned(std::size_t size, std::align_val_t alignment) {
    heap_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, rounded == 0 ? align : rounded)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t alignment) { return allocate_aligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocate_aligned(size, alignment); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using namespace velmora;

// Counts the allocations of the timed loop of one benchmark.
class AllocationCount {
public:
    AllocationCount() : start_(heap_allocations.load(std::memory_order_relaxed)) {}
    void report(benchmark::State& state) const {
        const long long counted = heap_allocations.load(std::memory_order_relaxed) - start_;
        state.counters["allocations"] =
            benchmark::Counter(static_cast<double>(counted), benchmark::Counter::kAvgIterations);
    }

private:
    long long start_;
};

// ---------------------------------------------------------------------------
// Cases.

// Carbon/epoxy in SI units, [0/45/-45/90] repeated and mirrored about the
// mid-plane, cooled by 100 degrees.
model::AnalysisCase quasi_isotropic(int plies, model::FailureCriterion criterion) {
    model::AnalysisCase analysis{};
    analysis.mode = model::AnalysisMode::failure_envelope;
    analysis.criterion = criterion;
    analysis.material_count = 1;
    analysis.materials[1] = {181.0e9f, 10.3e9f, 0.28f, 7.17e9f, 0.02e-6f, 22.5e-6f, 0.0f, 0.006f, 0.125e-3f};
    analysis.strengths[1] = {1500.0e6f, 1500.0e6f, 40.0e6f, 246.0e6f, 68.0e6f};
    const float angles[4] = {0.0f, 45.0f, -45.0f, 90.0f};
    model::Layup& layup = analysis.layup;
    layup.symmetric_answer = 'Y';
    layup.ply_count = plies;
    for (int k = 1; k <= plies; ++k) {
        const int half = k <= plies / 2 ? k : plies + 1 - k;
        const float degrees = angles[static_cast<unsigned>((half - 1) % 4)];
        layup.plies[k] = {1, degrees, model::degrees_to_radians(degrees)};
        layup.total_thickness = static_cast<float>(static_cast<double>(layup.total_thickness) +
                                                   static_cast<double>(analysis.materials[1].thickness));
    }
    analysis.environment = {120.0f, 20.0f, -100.0f, 0.0f};
    analysis.envelope = {1, 4};
    analysis.unit_loads[1] = 1.0f;
    analysis.unit_loads[4] = 0.01f;
    return analysis;
}

model::FailureCriterion criterion_of(const benchmark::State& state) {
    return model::FailureCriterion{static_cast<int>(state.range(0))};
}

// An output stream into a fixed buffer, rewound for each iteration, so that
// only the writing of the records is timed.
class MemoryOutput : public std::streambuf {
public:
    explicit MemoryOutput(std::size_t capacity) : bytes_(capacity) { rewind(); }
    void rewind() { setp(bytes_.data(), bytes_.data() + bytes_.size()); }
    std::size_t written() const { return static_cast<std::size_t>(pptr() - pbase()); }

private:
    std::vector<char> bytes_;
};

// ---------------------------------------------------------------------------
// Computations.

// The pool of the whole program, its threads started once by a first loop,
// outside the analyses.
parallel::WorkPool& work_pool() {
    static parallel::WorkPool pool;
    static const bool started = [] {
        static_cast<void>(pool.for_each_range(pool.threads(), 1, [](std::size_t, std::size_t, unsigned) {}));
        return pool.started();
    }();
    static_cast<void>(started);
    return pool;
}

void stiffness_pipeline(benchmark::State& state) {
    const model::AnalysisCase analysis = quasi_isotropic(model::MAX_PLIES, model::FailureCriterion::tsai_wu);
    const AllocationCount allocations;
    for (auto _ : state) {
        model::LaminateStiffness stiffness = mechanics::laminate_stiffness(analysis);
        benchmark::DoNotOptimize(stiffness);
    }
    allocations.report(state);
}
BENCHMARK(stiffness_pipeline);

// Mode 1's way: a whole laminate response (both axis systems at every face)
// and the criterion on it.
void time_response_and_criterion(benchmark::State& state, const model::AnalysisCase& analysis) {
    const model::LaminateStiffness stiffness = mechanics::laminate_stiffness(analysis);
    const model::LaminateResponse residual = mechanics::laminate_response(
        analysis.layup, stiffness, {}, mechanics::hygrothermal_loading(analysis.environment, stiffness));
    const AllocationCount allocations;
    for (auto _ : state) {
        const model::LaminateResponse response = mechanics::laminate_response(
            analysis.layup, stiffness, analysis.unit_loads, mechanics::NO_HYGROTHERMAL_LOADING);
        const model::CriterionResult result = failure::evaluate_criterion(
            analysis.criterion,
            {analysis.layup, analysis.material_tables(), response.stresses_12, residual.stresses_12});
        benchmark::DoNotOptimize(result);
    }
    allocations.report(state);
}

// Tsai-Wu by the number of plies.
void response_and_criterion(benchmark::State& state) {
    time_response_and_criterion(state,
                                quasi_isotropic(static_cast<int>(state.range(0)), model::FailureCriterion::tsai_wu));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(response_and_criterion)->Arg(4)->Arg(15)->Arg(30)->Arg(60)->Complexity(benchmark::oN);

// 60 plies under each criterion of the table, by its number: every
// criterion's time beside Tsai-Wu's (3).
void response_and_each_criterion(benchmark::State& state) {
    time_response_and_criterion(state, quasi_isotropic(model::MAX_PLIES, criterion_of(state)));
}
BENCHMARK(response_and_each_criterion)
    ->Name("response_and_criterion/60_plies")
    ->ArgName("criterion")
    ->DenseRange(1, criteria::CRITERION_COUNT);

// The envelope's way: a whole envelope divided by its 2005 direction runs.
void envelope_direction(benchmark::State& state) {
    const model::AnalysisCase analysis =
        quasi_isotropic(static_cast<int>(state.range(0)), model::FailureCriterion::tsai_wu);
    const model::LaminateStiffness stiffness = mechanics::laminate_stiffness(analysis);
    constexpr int DIRECTION_RUNS = model::ENVELOPE_POINTS + 4;
    const AllocationCount allocations;
    for (auto _ : state) {
        const model::EnvelopeResult envelope = failure::failure_envelope(analysis, stiffness);
        benchmark::DoNotOptimize(envelope);
    }
    allocations.report(state);
    state.SetComplexityN(state.range(0));
    state.counters["per_direction"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * DIRECTION_RUNS,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(envelope_direction)->Arg(4)->Arg(15)->Arg(30)->Arg(60)->Complexity(benchmark::oN);

void envelope(benchmark::State& state) {
    const model::AnalysisCase analysis = quasi_isotropic(model::MAX_PLIES, criterion_of(state));
    const model::LaminateStiffness stiffness = mechanics::laminate_stiffness(analysis);
    parallel::WorkPool& pool = work_pool();
    const AllocationCount allocations;
    for (auto _ : state) {
        const model::EnvelopeResult envelope = failure::failure_envelope(analysis, stiffness, pool);
        benchmark::DoNotOptimize(envelope);
    }
    allocations.report(state);
}
BENCHMARK(envelope)
    ->ArgName("criterion")
    ->UseRealTime()
    ->Arg(model::FailureCriterion::maximum_stress.number)
    ->Arg(model::FailureCriterion::tsai_hill.number)
    ->Arg(model::FailureCriterion::tsai_wu.number)
    ->Unit(benchmark::kMillisecond);

void envelopes_of_every_criterion(benchmark::State& state) {
    const model::AnalysisCase analysis = quasi_isotropic(model::MAX_PLIES, model::FailureCriterion::tsai_wu);
    const model::LaminateStiffness stiffness = mechanics::laminate_stiffness(analysis);
    parallel::WorkPool& pool = work_pool();
    const model::EnvelopeResult chosen = failure::failure_envelope(analysis, stiffness, pool);
    const AllocationCount allocations;
    for (auto _ : state) {
        const auto envelopes =
            failure::envelopes_of_criteria(analysis, stiffness, chosen, model::DIALOGUE_CRITERIA, pool);
        benchmark::DoNotOptimize(envelopes);
    }
    allocations.report(state);
}
BENCHMARK(envelopes_of_every_criterion)->UseRealTime()->Unit(benchmark::kMillisecond);

void first_ply_failure(benchmark::State& state) {
    model::AnalysisCase analysis = quasi_isotropic(model::MAX_PLIES, model::FailureCriterion::tsai_wu);
    analysis.mode = model::AnalysisMode::unit_loads;
    const model::LaminateStiffness stiffness = mechanics::laminate_stiffness(analysis);
    const AllocationCount allocations;
    for (auto _ : state) {
        const model::FirstPlyResult result = failure::first_ply_failure(analysis, stiffness);
        benchmark::DoNotOptimize(result);
    }
    allocations.report(state);
}
BENCHMARK(first_ply_failure);

// ---------------------------------------------------------------------------
// Result files: the records written to memory.

template <typename WriteRecords>
void bench_result_file(benchmark::State& state, WriteRecords write_records) {
    MemoryOutput buffer(1 << 20);
    std::ostream out(&buffer);
    const AllocationCount allocations;
    for (auto _ : state) {
        buffer.rewind();
        write_records(out);
        benchmark::DoNotOptimize(buffer.written());
    }
    allocations.report(state);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(buffer.written()));
}

void envelope_file(benchmark::State& state) {
    const model::AnalysisCase analysis = quasi_isotropic(model::MAX_PLIES, criterion_of(state));
    const model::EnvelopeResult envelope = failure::failure_envelope(analysis, mechanics::laminate_stiffness(analysis));
    bench_result_file(state, [&](std::ostream& out) { report::write_envelope_file(out, analysis, envelope); });
}
BENCHMARK(envelope_file)
    ->Name("Envelop.txt")
    ->ArgName("criterion")
    ->Arg(model::FailureCriterion::maximum_stress.number)
    ->Arg(model::FailureCriterion::tsai_wu.number);

// The three criteria's envelopes of the 60-ply laminate, Tsai-Wu chosen.
struct ThreeEnvelopes {
    model::AnalysisCase analysis = quasi_isotropic(model::MAX_PLIES, model::FailureCriterion::tsai_wu);
    failure::CriteriaEnvelopes envelopes;
    ThreeEnvelopes() {
        const model::LaminateStiffness stiffness = mechanics::laminate_stiffness(analysis);
        envelopes = failure::envelopes_of_criteria(analysis, stiffness, failure::failure_envelope(analysis, stiffness),
                                                   model::DIALOGUE_CRITERIA);
    }
};

void envelope_table(benchmark::State& state) {
    const ThreeEnvelopes three;
    bench_result_file(state, [&](std::ostream& out) {
        report::write_envelope_table(out, report::envelope_table(three.analysis.envelope, three.envelopes));
    });
}
BENCHMARK(envelope_table)->Name("Envelop.csv");

void envelope_picture(benchmark::State& state) {
    const ThreeEnvelopes three;
    bench_result_file(state, [&](std::ostream& out) {
        report::write_envelope_picture(out, three.analysis, report::envelope_table(three.analysis.envelope, three.envelopes),
                                       three.envelopes[0].envelope.axis);
    });
}
BENCHMARK(envelope_picture)->Name("Envelop.svg");

void answer_file(benchmark::State& state) {
    model::AnalysisCase analysis = quasi_isotropic(model::MAX_PLIES, model::FailureCriterion::tsai_wu);
    analysis.mode = model::AnalysisMode::unit_loads;
    const model::LaminateStiffness stiffness = mechanics::laminate_stiffness(analysis);
    const model::FirstPlyResult result = failure::first_ply_failure(analysis, stiffness);
    bench_result_file(state,
                      [&](std::ostream& out) { report::write_detailed_report(out, analysis, stiffness, result); });
}
BENCHMARK(answer_file)->Name("Answer.txt");

void answer_json(benchmark::State& state) {
    model::AnalysisCase analysis = quasi_isotropic(model::MAX_PLIES, model::FailureCriterion::tsai_wu);
    analysis.mode = model::AnalysisMode::unit_loads;
    const model::LaminateStiffness stiffness = mechanics::laminate_stiffness(analysis);
    const model::FirstPlyResult result = failure::first_ply_failure(analysis, stiffness);
    const failure::CriteriaAtUnitLoads criteria = failure::criteria_at_unit_loads(analysis, result);
    const model::EngineeringConstants constants = mechanics::engineering_constants(analysis, stiffness);
    const model::PlyStrains strains = mechanics::ply_strains(analysis.layup, result.at_failure);
    bench_result_file(state, [&](std::ostream& out) {
        report::write_answer_json(out, {analysis, stiffness, constants, result, criteria, strains});
    });
}
BENCHMARK(answer_json)->Name("Answer.json");

// ---------------------------------------------------------------------------
// Whole runs of the program on the example data files.

// A fresh scratch folder under the temporary folder holding the example data
// files, made for one run and removed after it.
class FreshFolder {
public:
    FreshFolder() {
        namespace fs = std::filesystem;
        static int made = 0;
        path_ = fs::temp_directory_path() / ("velmora-bench-run-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(++made));
        fs::remove_all(path_);
        fs::create_directories(path_);
        for (const char* name : {"PROPERTY", "FSTRS.DAT", "LAMINATE"})
            fs::copy_file(fs::path(VELMORA_EXAMPLES_DIR) / name, path_ / name);
    }
    ~FreshFolder() { std::filesystem::remove_all(path_); }
    FreshFolder(const FreshFolder&) = delete;
    FreshFolder& operator=(const FreshFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The README's sessions: Nxx alone, or the Nxx-Mxx envelope, by Tsai-Wu.
const char* const MODE_1_ANSWERS = "1\ny\ny\ny\ny\ny\ny\n1 0 0 0 0 0\ny\n177\n21\n0.5\ny\n3\n\n";
const char* const MODE_2_ANSWERS = "2\ny\ny\ny\ny\ny\ny\n1\n4\n177\n21\n0.5\ny\n3\n\n";

// app::run_program in this process, with the pool started once for all runs;
// each run in a fresh folder, made and removed outside the timing.
void whole_program(benchmark::State& state) {
    const char* answers = state.range(0) == 1 ? MODE_1_ANSWERS : MODE_2_ANSWERS;
    long long run_allocations = 0;  // those of the runs alone, not of making the folders
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<FreshFolder>();
        std::istringstream in(answers);
        std::ostringstream out;
        std::ostringstream err;
        text::Console console{in, out, err};
        const long long before = heap_allocations.load(std::memory_order_relaxed);
        state.ResumeTiming();
        const int status = app::run_program(console, folder->path(), work_pool());
        state.PauseTiming();
        run_allocations += heap_allocations.load(std::memory_order_relaxed) - before;
        if (status != 0) state.SkipWithError("the run did not end normally");
        folder.reset();
        state.ResumeTiming();
    }
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(run_allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(whole_program)->ArgName("mode")->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);

// What a started process used of the machine, summed over the runs of one
// benchmark, reported per run.
class ProcessUsage {
public:
    void add(const rusage& usage) {
        const auto milliseconds = [](const timeval& t) {
            return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
        };
        cpu_ms_ += milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
        page_faults_ += static_cast<double>(usage.ru_minflt + usage.ru_majflt);
        peak_kb_ = std::max(peak_kb_, static_cast<double>(usage.ru_maxrss));
    }
    // The largest resident set of any run, in MB: the peak memory.
    void report_peak(benchmark::State& state) const { state.counters["peak_memory_mb"] = peak_kb_ / 1024.0; }
    void report(benchmark::State& state) const {
        state.counters["process_cpu_ms"] = benchmark::Counter(cpu_ms_, benchmark::Counter::kAvgIterations);
        state.counters["page_faults"] = benchmark::Counter(page_faults_, benchmark::Counter::kAvgIterations);
    }

private:
    double cpu_ms_ = 0;
    double page_faults_ = 0;
    double peak_kb_ = 0;
};

// The program as a user starts it: a new process, its answers on a pipe, its
// console to /dev/null, in a fresh folder made and removed outside the timing.
// The time runs from the start of the process to the end of its wait.
int run_process(const char* program, const std::filesystem::path& folder, const char* answers, ProcessUsage& usage,
                const std::vector<std::string>& arguments = {}) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipe_ends[0], 0);
        ::close(pipe_ends[0]);
        ::close(pipe_ends[1]);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        if (::chdir(folder.c_str()) != 0) ::_exit(127);
        std::vector<char*> argv{const_cast<char*>(program)};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(program, argv.data());
        ::_exit(127);
    }
    ::close(pipe_ends[0]);
    const std::size_t size = std::strlen(answers);
    const ssize_t written = ::write(pipe_ends[1], answers, size);
    ::close(pipe_ends[1]);
    int status = -1;
    rusage used{};
    ::wait4(child, &status, 0, &used);
    usage.add(used);
    if (written != static_cast<ssize_t>(size)) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void whole_process(benchmark::State& state) {
    const char* answers = state.range(0) == 1 ? MODE_1_ANSWERS : MODE_2_ANSWERS;
    ProcessUsage usage;
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<FreshFolder>();
        state.ResumeTiming();
        const int status = run_process(VELMORA_EXECUTABLE, folder->path(), answers, usage);
        state.PauseTiming();
        if (status != 0) state.SkipWithError("the program did not end normally");
        folder.reset();
        state.ResumeTiming();
    }
    usage.report(state);
}
BENCHMARK(whole_process)->ArgName("mode")->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);

// The floor under the whole-process figures: a process that does nothing
// (/bin/true), started and waited for the same way.
void empty_process(benchmark::State& state) {
    const FreshFolder folder;
    ProcessUsage usage;
    for (auto _ : state) {
        const int status = run_process("/bin/true", folder.path(), "", usage);
        if (status != 0) state.SkipWithError("/bin/true did not end normally");
    }
    usage.report(state);
}
BENCHMARK(empty_process)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------
// Many load cases.

// Load cases of every kind of resultant, at sizes that fail the 60-ply
// laminate at factors around 1.
std::vector<model::LoadCase> many_load_cases(std::size_t count) {
    std::mt19937 random(2024);
    std::uniform_real_distribution<float> n(-2.0e5f, 2.0e5f);
    std::uniform_real_distribution<float> m(-30.0f, 30.0f);
    std::vector<model::LoadCase> cases(count);
    for (std::size_t i = 0; i < count; ++i) {
        cases[i].name = "element " + std::to_string(i + 1);
        cases[i].loads = {{n(random), n(random) / 4, n(random) / 6, m(random), m(random) / 2, m(random) / 4}};
    }
    return cases;
}

// The criteria of the load-case analysis: the default set (range 1 = 3) or
// every criterion of the table.
std::vector<model::FailureCriterion> analysed_criteria(std::int64_t count) {
    std::vector<model::FailureCriterion> chosen;
    for (int c = 1; c <= static_cast<int>(count); ++c) chosen.push_back(model::FailureCriterion{c});
    return chosen;
}

void load_case_analysis(benchmark::State& state) {
    const model::AnalysisCase analysis = quasi_isotropic(model::MAX_PLIES, model::FailureCriterion::tsai_wu);
    const model::LaminateStiffness stiffness = mechanics::laminate_stiffness(analysis);
    const std::vector<model::LoadCase> cases = many_load_cases(static_cast<std::size_t>(state.range(0)));
    const std::vector<model::FailureCriterion> criteria = analysed_criteria(state.range(1));
    parallel::WorkPool& pool = work_pool();
    const AllocationCount allocations;
    for (auto _ : state) {
        const model::LoadCaseOutcomes outcomes =
            failure::load_case_outcomes(analysis, stiffness, cases, criteria, {}, pool);
        benchmark::DoNotOptimize(outcomes.results.data());
    }
    allocations.report(state);
}
BENCHMARK(load_case_analysis)
    ->Name("load_cases")
    ->ArgNames({"count", "criteria"})
    ->Args({100000, 3})
    ->Args({100000, criteria::CRITERION_COUNT})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// A case file of the 60-ply laminate whose load cases come from a table
// beside it, in a scratch folder.
std::filesystem::path load_case_study(std::size_t count, const std::string& analysis = "") {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("velmora-bench-analyse-" + std::to_string(count));
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        std::ofstream table(folder / "loads.csv");
        table << "name,Nxx,Nyy,Nxy,Mxx,Myy,Mxy\n";
        for (const model::LoadCase& c : many_load_cases(count)) {
            table << c.name;
            for (const float load : c.loads) table << ',' << load;
            table << '\n';
        }
    }
    std::ofstream(folder / "study.toml") << R"(load_case_file = "loads.csv"
[materials.carbon]
E1 = 181e9
E2 = 10.3e9
G12 = 7.17e9
nu12 = 0.28
alpha1 = 0.02e-6
alpha2 = 22.5e-6
beta1 = 0.0
beta2 = 0.006
ply_thickness = 0.125e-3
Xt = 1500e6
Xc = 1500e6
Yt = 40e6
Yc = 246e6
S = 68e6
[laminates.skin]
layup = "[(0/±45/90)7/0/90]s"
material = "carbon"
[environment]
stress_free_temperature = 120
service_temperature = 20
)" << analysis;
    return folder;
}

void analyse_whole_run(benchmark::State& state) {
    const std::filesystem::path folder = load_case_study(static_cast<std::size_t>(state.range(0)));
    const app::AnalyseRequest request{folder / "study.toml", folder, {}};
    parallel::WorkPool& pool = work_pool();
    const AllocationCount allocations;
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = app::run_analyse(request, out, err, pool);
        if (status != 0) state.SkipWithError(err.str().c_str());
        benchmark::DoNotOptimize(status);
    }
    allocations.report(state);
}
BENCHMARK(analyse_whole_run)->Name("analyse")->ArgName("count")->Arg(100000)->UseRealTime()->Unit(benchmark::kMillisecond);

// `velmora analyse` as a user starts it, on 10^5 load cases with both result
// files and on 10^6 with the table alone ([analysis] formats = ["csv"]): start
// to exit, the peak memory of the process ("peak_memory_mb", its largest
// resident set) and the bytes of the result files ("bytes_written").
void analyse_process(benchmark::State& state) {
    namespace fs = std::filesystem;
    const auto count = static_cast<std::size_t>(state.range(0));
    const bool csv_only = count > 100000;
    const fs::path folder = load_case_study(count, csv_only ? "[analysis]\nformats = [\"csv\"]\n" : "");
    ProcessUsage usage;
    for (auto _ : state) {
        const int status = run_process(VELMORA_EXECUTABLE, folder, "", usage, {"analyse", "study.toml"});
        if (status != 0) state.SkipWithError("velmora analyse did not end normally");
    }
    usage.report(state);
    usage.report_peak(state);
    std::uintmax_t written = 0;
    for (const char* name : {"study.results.csv", "study.results.json"})
        if (fs::exists(folder / name)) written += fs::file_size(folder / name);
    state.counters["bytes_written"] = static_cast<double>(written);
    fs::remove_all(folder);
}
BENCHMARK(analyse_process)->ArgName("count")->Arg(100000)->Arg(1000000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------
// Progressive failure.

void progressive(benchmark::State& state) {
    const model::AnalysisCase analysis = quasi_isotropic(model::MAX_PLIES, criterion_of(state));
    const AllocationCount allocations;
    for (auto _ : state) {
        const model::ProgressiveResult result =
            failure::progressive_failure(analysis, analysis.criterion, analysis.unit_loads, {});
        benchmark::DoNotOptimize(result.last_ply_factor);
    }
    allocations.report(state);
}
BENCHMARK(progressive)
    ->ArgName("criterion")
    ->Arg(model::FailureCriterion::maximum_stress.number)
    ->Arg(model::FailureCriterion::tsai_hill.number)
    ->Arg(model::FailureCriterion::tsai_wu.number)
    ->Unit(benchmark::kMillisecond);

void last_ply_envelope(benchmark::State& state) {
    const model::AnalysisCase analysis = quasi_isotropic(model::MAX_PLIES, model::FailureCriterion::tsai_wu);
    model::LastPlyEnvelopeRequest request;
    request.resultants = {1, 2};
    parallel::WorkPool& pool = work_pool();
    const AllocationCount allocations;
    for (auto _ : state) {
        const std::vector<model::LastPlyEnvelopePoint> points =
            failure::last_ply_envelope(analysis, request, {}, pool);
        benchmark::DoNotOptimize(points.data());
    }
    allocations.report(state);
}
BENCHMARK(last_ply_envelope)->Name("last-ply_envelope")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
