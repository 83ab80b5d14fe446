// Replays every kept fuzz input through its target: the inputs under
// tests/data/fuzz/<target>/ are the seeds of the fuzz corpus and every input
// that ever crashed, hung or broke a property of a target. Each must run
// through without a finding and in bounded time; the sanitizer build of the
// suite catches what does not show as a finding.

#include "fuzz/targets.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

// A kept input slower than this fails its test; one still running after the
// hang limit ends the test program, as nothing else can stop a hang.
constexpr std::chrono::seconds TIME_BOUND{10};
constexpr std::chrono::seconds HANG_LIMIT{60};

const fs::path& kept_inputs_folder() {
    static const fs::path folder = fs::path(VELMORA_TEST_DATA_DIR) / "fuzz";
    return folder;
}

struct KeptInput {
    std::string target;
    fs::path file;
};

// Every regular file under a folder named after a target, in order.
std::vector<KeptInput> kept_inputs() {
    std::vector<KeptInput> inputs;
    for (const fuzz::NamedTarget& target : fuzz::TARGETS) {
        std::vector<fs::path> files;
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(kept_inputs_folder() / target.name, error))
            if (entry.is_regular_file()) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) inputs.push_back({std::string(target.name), file});
    }
    return inputs;
}

void PrintTo(const KeptInput& kept, std::ostream* out) { *out << kept.target << ": " << kept.file.string(); }

fuzz::Target target_named(const std::string& name) {
    for (const fuzz::NamedTarget& target : fuzz::TARGETS)
        if (target.name == name) return target.run;
    return nullptr;
}

std::vector<std::uint8_t> read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Ends the process when the guarded run outlasts the hang limit.
class HangWatch {
public:
    explicit HangWatch(std::string what)
        : what_(std::move(what)), thread_([this] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (!done_changed_.wait_for(lock, HANG_LIMIT, [this] { return done_; })) {
                  std::fprintf(stderr, "%s still runs after %lld s: a hang\n", what_.c_str(),
                               static_cast<long long>(HANG_LIMIT.count()));
                  std::abort();
              }
          }) {}
    ~HangWatch() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        done_changed_.notify_one();
        thread_.join();
    }
    HangWatch(const HangWatch&) = delete;
    HangWatch& operator=(const HangWatch&) = delete;

private:
    std::string what_;
    std::mutex mutex_;
    std::condition_variable done_changed_;
    bool done_ = false;
    std::thread thread_;
};

class KeptFuzzInput : public ::testing::TestWithParam<KeptInput> {};

TEST_P(KeptFuzzInput, runs_through_its_target) {
    const KeptInput& kept = GetParam();
    const fuzz::Target target = target_named(kept.target);
    ASSERT_NE(target, nullptr);
    const std::vector<std::uint8_t> bytes = read_bytes(kept.file);
    const std::string what = "the kept input " + kept.file.string() + " of " + kept.target;

    const auto start = std::chrono::steady_clock::now();
    {
        const HangWatch watch(what);
        try {
            target(bytes.data(), bytes.size());
        } catch (const fuzz::Finding& finding) {
            ADD_FAILURE() << what << ": " << finding.what();
        }
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed, TIME_BOUND) << what << " took "
                                   << std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()
                                   << " ms";
}

std::string kept_input_test_name(const ::testing::TestParamInfo<KeptInput>& info) {
    std::string name = info.param.target + "_" + info.param.file.filename().string();
    for (char& c : name)
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Kept, KeptFuzzInput, ::testing::ValuesIn(kept_inputs()), kept_input_test_name);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(KeptFuzzInput);

// A folder that names no target would be skipped without a word.
TEST(KeptFuzzInputFolder, holds_inputs_for_every_target_and_nothing_else) {
    for (const fuzz::NamedTarget& target : fuzz::TARGETS)
        EXPECT_TRUE(fs::is_directory(kept_inputs_folder() / target.name))
            << "no kept inputs for the target " << target.name << " in " << kept_inputs_folder();
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(kept_inputs_folder(), error))
        if (entry.is_directory()) {
            EXPECT_NE(target_named(entry.path().filename().string()), nullptr)
                << entry.path() << " names no fuzz target";
        }
    EXPECT_FALSE(error) << kept_inputs_folder() << ": " << error.message();
}

}  // namespace
}  // namespace velmora::testing
