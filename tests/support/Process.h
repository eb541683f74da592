// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starting programs from tests and benchmarks: an argument vector (no shell),
// standard input from /dev/null, and no descriptor of ours beyond 0, 1 and 2
// reaches the program.

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lkv::test {

enum class Stream {
    Inherit,  // the caller's own
    Discard,  // /dev/null
    Capture,  // into ProcessResult (RunProcess) or a pipe the caller reads (ChildProcess)
};

struct ProcessOptions {
    Stream output = Stream::Inherit;
    Stream errors = Stream::Inherit;
    // When set, standard output is written to this file instead.
    std::filesystem::path outputFile{};
    // When set, standard error is written to this file instead.
    std::filesystem::path errorsFile{};
    // NAME=value entries that replace or add to this process's environment.
    std::vector<std::string> environment{};
    // A process group of its own; signals then reach whatever it starts too.
    bool ownGroup = false;
};

struct ProcessResult {
    bool started = false;
    int exitCode = -1;  // -1 unless the program exited normally
    int signal = 0;     // the signal that ended it, if one did
    std::string output{};
    std::string errors{};
    double cpuSeconds = 0;  // user + system
    double peakRssMiB = 0;
    long voluntarySwitches = 0;  // context switches of all its threads: waits that ended
    long involuntarySwitches = 0;

    bool Succeeded() const { return exitCode == 0; }
};

// Runs argv[0] (looked up on PATH) to its end.
ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});

// A program running beside the caller. Ended and reaped at the latest when the
// object goes; once reaped, its id is never signalled again.
class ChildProcess {
  public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // errors may not be Capture here.
    bool Start(const std::vector<std::string>& argv, const ProcessOptions& options = {});
    // Reaps the program if it has ended.
    bool Running();
    pid_t Pid() const { return pid_; }
    // One line of captured standard output, without its newline; none when
    // the timeout passes or the output ends first.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);
    // Signals the program (its group when it has one) unless already reaped.
    void Signal(int signal);
    // Blocks until the program ends; the result of an earlier reap after that.
    ProcessResult Wait();
    // SIGTERM, then SIGKILL after grace; reaps.
    ProcessResult Stop(std::chrono::milliseconds grace = std::chrono::seconds(5));

  private:
    void Reaped(int status, const rusage& usage);

    pid_t pid_ = -1;  // -1 when none runs or it has been reaped
    bool ownGroup_ = false;
    int outputFd_ = -1;
    std::string pending_;  // read but not yet returned by ReadLine
    ProcessResult result_;
};

}  // namespace lkv::test
