#pragma once

// A program run as a child process whose standard streams the test holds:
// the input written when the test chooses, the output read as it comes, and
// signals sent at the moment the test has waited for. Every wait is bounded,
// so a program that never gets there fails the test instead of hanging it.

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace velmora::testing {

class ChildProcess {
public:
    struct Options {
        std::vector<std::string> arguments;       // the program first
        std::filesystem::path folder;              // its working folder
        std::vector<std::string> environment;      // "NAME=value", added to the test's own
        bool output_closed = false;                // standard output a pipe nobody reads
        std::vector<int> ignored_signals;          // ignored from the start, as nohup does
        long long file_size_limit = -1;            // bytes a file may grow to (ulimit -f); -1: none
    };

    explicit ChildProcess(const Options& options) {
        std::vector<std::string> arguments = options.arguments;
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
        environment.insert(environment.end(), options.environment.begin(), options.environment.end());
        std::vector<char*> argv = pointers_to(arguments);
        std::vector<char*> envp = pointers_to(environment);

        int input[2], output[2], error[2];
        if (::pipe(input) != 0 || ::pipe(output) != 0 || ::pipe(error) != 0)
            throw std::runtime_error("cannot make the pipes of a child process");
        // A reading end closed before the child exists: every write fails.
        if (options.output_closed) {
            ::close(output[0]);
            output[0] = -1;
        }
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("cannot start a child process");
        if (pid_ == 0) {
            ::dup2(input[0], 0);
            ::dup2(output[1], 1);
            ::dup2(error[1], 2);
            for (const int end : {input[0], input[1], output[0], output[1], error[0], error[1]})
                if (end > 2) ::close(end);
            for (const int signal : options.ignored_signals) ::signal(signal, SIG_IGN);
            if (options.file_size_limit >= 0) {
                rlimit limit{};
                ::getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = static_cast<rlim_t>(options.file_size_limit);
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            if (::chdir(options.folder.c_str()) != 0) ::_exit(127);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(input[0]);
        ::close(output[1]);
        ::close(error[1]);
        input_ = input[1];
        output_ = output[0];
        error_ = error[0];
    }

    ~ChildProcess() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        for (const int end : {input_, output_, error_})
            if (end >= 0) ::close(end);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void write_input(const std::string& text) {
        for (std::size_t at = 0; at < text.size();) {
            const ssize_t written = ::write(input_, text.data() + at, text.size() - at);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) throw std::runtime_error("cannot write to a child process");
            at += static_cast<std::size_t>(written);
        }
    }
    void close_input() {
        if (input_ >= 0) ::close(input_);
        input_ = -1;
    }

    // Reads the output and the error output until `text` is in the output
    // (or in the error output), both end, or `seconds` pass; whether it came.
    bool wait_for_output(const std::string& text, double seconds = 60.0) {
        return read_until([&] { return out_.find(text) != std::string::npos; }, seconds);
    }
    bool wait_for_error(const std::string& text, double seconds = 60.0) {
        return read_until([&] { return err_.find(text) != std::string::npos; }, seconds);
    }

    void send(int signal) { ::kill(pid_, signal); }

    // Closes the input, reads both outputs to their end and waits for the
    // program to end; its wait status, or -1 when it does not end in time.
    int wait(double seconds = 60.0) {
        close_input();
        if (!read_until([] { return false; }, seconds)) {
            if (output_ >= 0 || error_ >= 0) return -1;
        }
        int status = 0;
        ::waitpid(pid_, &status, 0);
        reaped_ = true;
        return status;
    }

    const std::string& out() const { return out_; }
    const std::string& err() const { return err_; }

private:
    static std::vector<char*> pointers_to(std::vector<std::string>& texts) {
        std::vector<char*> pointers;
        for (std::string& text : texts) pointers.push_back(text.data());
        pointers.push_back(nullptr);
        return pointers;
    }

    // Reads whatever comes until `done`, both streams end, or time runs out.
    template <typename Done>
    bool read_until(Done done, double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (output_ < 0 && error_ < 0) return false;
            pollfd fds[2] = {{output_, POLLIN, 0}, {error_, POLLIN, 0}};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            const int ready = ::poll(fds, 2, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) return false;
            take(fds[0], output_, out_);
            take(fds[1], error_, err_);
        }
        return true;
    }
    static void take(const pollfd& fd, int& descriptor, std::string& text) {
        if (descriptor < 0 || fd.revents == 0) return;
        char bytes[4096];
        const ssize_t count = ::read(descriptor, bytes, sizeof bytes);
        if (count > 0) {
            text.append(bytes, static_cast<std::size_t>(count));
        } else if (count == 0 || errno != EINTR) {
            ::close(descriptor);
            descriptor = -1;
        }
    }

    pid_t pid_ = -1;
    bool reaped_ = false;
    int input_ = -1;
    int output_ = -1;
    int error_ = -1;
    std::string out_;
    std::string err_;
};

}  // namespace velmora::testing
