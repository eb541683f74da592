// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a whole file: the reader sees the old or the new bytes, never a
// part; a medium that takes no write keeps the old file and no leftover; and
// the new file is on the disk before it takes the old one's place, watched
// in the system calls themselves.

#include "platform/settings/AtomicFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/Process.h"
#include "tests/support/ScratchMedium.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace lkv {
namespace {

namespace fs = std::filesystem;

// ReplaceFileAtomically is checked by its results and by the system calls behind them. The first
// two tests call it in this process and then compare the file's text and the folder's listing,
// where a forgotten temporary file would show as an extra name. The last one runs a small writer
// program under strace, turns the log into a list of Call records and looks up the position of
// each step, so the order of steps becomes a comparison of indexes. An empty error string from the
// function means success.
std::string Text(const fs::path& file) {
    const std::vector<std::uint8_t> bytes = test::ReadFile(file);
    return std::string(bytes.begin(), bytes.end());
}

// Sorted because a directory iterator gives names in no fixed order, while the tests compare whole
// lists.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The old text is longer than the new one on purpose: writing "new" over its start without cutting
// the rest would leave "newolder and much longer...".
TEST(AtomicFile, ReplacesTheWholeFileWithItsOwnMode) {
    test::TempDir folder;
    const fs::path target = folder / "settings.ini";
    std::ofstream(target) << "an older and much longer text than the new one";
    ::chmod(target.c_str(), 0644);
    ASSERT_TRUE(ReplaceFileAtomically(target, "new").isEmpty());
    EXPECT_EQ(Text(target), "new");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // The mask 07777 keeps the permission bits and drops the file type. The target was 0644
    // before, so 0600 shows that the old mode is not carried over.
    EXPECT_EQ(info.st_mode & 07777, 0600u) << "settings are the owner's alone";
    EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"settings.ini"});

    // Here the target does not exist beforehand, so this also covers creating a file.
    ASSERT_TRUE(ReplaceFileAtomically(folder / "report.gpx", "<gpx/>", ReplacedFileMode::kDocument).isEmpty());
    EXPECT_EQ(Text(folder / "report.gpx"), "<gpx/>");
}

TEST(AtomicFile, MediumThatTakesNoWriteKeepsTheOldFileAndNoLeftover) {
    // The probe only decides whether to skip. Each round below makes a medium of its own, since a
    // full or read-only one is of no use to the next.
    test::ScratchMedium probe;
    if (!probe.Available()) GTEST_SKIP() << "no scratch file system: " << probe.Why();
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "full");
        test::ScratchMedium medium;
        const fs::path target = medium / "settings.ini";
        // The temporary stream closes at the end of this statement, so "old" is written out before
        // the medium is filled or made read-only.
        std::ofstream(target) << "old";
        if (readOnly) {
            ASSERT_TRUE(medium.MakeReadOnly());
        } else {
            ASSERT_TRUE(medium.Fill());
        }
        const QString error = ReplaceFileAtomically(target, QByteArray(64 * 1024, 'x'));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(Text(target), "old");
        std::vector<std::string> expected = {"settings.ini"};
        // Filling leaves a file named "filler" on the medium. It goes in front because Names
        // returns a sorted list.
        if (!readOnly) expected.insert(expected.begin(), "filler");
        EXPECT_EQ(Names(medium.path()), expected);
    }
}

// One system call of the trace: its name, arguments and result.
struct Call {
    std::string name, arguments;
    // The number strace prints after the equals sign: the new descriptor for a successful openat,
    // 0 for a successful rename, negative for a failed call.
    long result = -1;
};

// Keeps the order of the log, which the test relies on. A line such as 812 close(5) = 0 becomes
// name "close", arguments "5" and result 0; the leading process id is optional. Lines of another
// shape, such as signals, exits or calls without a numeric result, are left out.
std::vector<Call> ReadTrace(const fs::path& log) {
    static const std::regex line(R"(^(?:\d+\s+)?(\w+)\((.*)\)\s+=\s+(-?\d+).*$)");
    std::vector<Call> calls;
    std::ifstream in(log);
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (std::regex_match(text, m, line)) calls.push_back({m[1], m[2], std::stol(m[3])});
    }
    return calls;
}

// Where the first call after `from` that matches is, or npos.
std::size_t Find(const std::vector<Call>& calls, std::size_t from, const std::function<bool(const Call&)>& matches) {
    // The search includes the call at `from` itself. Callers pass the index of an earlier hit and
    // look for a call of another name, so that hit is not found twice.
    for (std::size_t i = from; i < calls.size(); ++i)
        if (matches(calls[i])) return i;
    return std::string::npos;
}

// The number must be followed by a comma or be the only argument, so descriptor 5 matches "5, ..."
// and "5" but not "55, ...".
bool OnDescriptor(const Call& c, long fd) { return c.arguments.rfind(std::to_string(fd) + ",", 0) == 0 || c.arguments == std::to_string(fd); }

// Written, flushed and closed, then renamed over the target, then the
// folder flushed: a crash at any point leaves the old file or the whole new one.
TEST(AtomicFile, FlushesTheNewFileBeforeItTakesTheOldOnesPlace) {
    if (!fs::exists("/usr/bin/strace")) GTEST_SKIP() << "strace is not installed; scripts/install-deps installs it";
    test::TempDir folder;
    const fs::path target = folder / "settings.ini";
    std::ofstream(target) << "old";
    const fs::path log = folder / "calls.log";
    // -f follows child processes and threads, and -s 4096 keeps strace from shortening the strings
    // the test searches for. Only the calls that matter to the order are traced.
    const test::ProcessResult run = test::RunProcess({"/usr/bin/strace", "-f", "-s", "4096", "-o", log.string(), "-e",
                                          "trace=openat,write,fsync,fdatasync,close,rename,renameat,renameat2",
                                          LKV_ATOMIC_FILE_WRITER, target.string(), "the new settings"},
                                         {.output = test::Stream::Discard,
                                          .errors = test::Stream::Capture,
                                          // The leak checker refuses to run under a tracer.
                                          .environment = {"ASAN_OPTIONS=detect_leaks=0"}});
    // Some environments forbid tracing. That says nothing about the file code, so the test is
    // skipped instead of failed.
    if (!run.Succeeded() && run.errors.find("ptrace") != std::string::npos) GTEST_SKIP() << run.errors;
    ASSERT_TRUE(run.Succeeded()) << run.errors;
    EXPECT_EQ(Text(target), "the new settings");
    const std::vector<Call> calls = ReadTrace(log);

    // The opening quote ties the match to the start of a path argument. There is no closing quote
    // because the rest of the temporary name varies. The file must lie beside the target, since a
    // rename cannot cross file systems.
    const std::string tempPrefix = "\"" + (folder / ".settings.ini.").string();
    const std::size_t opened = Find(calls, 0, [&](const Call& c) {
        return c.name == "openat" && c.arguments.find(tempPrefix) != std::string::npos && c.result >= 0;
    });
    ASSERT_NE(opened, std::string::npos) << "no file made beside the target";
    const long fd = calls[opened].result;
    const std::size_t written = Find(calls, opened, [&](const Call& c) {
        return c.name == "write" && OnDescriptor(c, fd) && c.arguments.find("the new settings") != std::string::npos;
    });
    const std::size_t flushed = Find(calls, opened, [&](const Call& c) {
        return (c.name == "fsync" || c.name == "fdatasync") && OnDescriptor(c, fd);
    });
    // Descriptor numbers are reused after a close, but the first close after the opening is the
    // one that belongs to this file.
    const std::size_t closed = Find(calls, opened, [&](const Call& c) { return c.name == "close" && OnDescriptor(c, fd); });
    const std::size_t renamed = Find(calls, opened, [&](const Call& c) {
        // The prefix covers rename, renameat and renameat2. The target is matched with both
        // quotes, so the longer temporary name cannot stand in for it.
        return c.name.rfind("rename", 0) == 0 && c.arguments.find(tempPrefix) != std::string::npos &&
               c.arguments.find("\"" + target.string() + "\"") != std::string::npos && c.result == 0;
    });
    // These checks must come before the comparisons: npos is the largest index, so a missing step
    // could otherwise pass as one that came later.
    ASSERT_NE(written, std::string::npos) << "the bytes are not written to it";
    ASSERT_NE(flushed, std::string::npos) << "the new file is never flushed";
    ASSERT_NE(closed, std::string::npos);
    ASSERT_NE(renamed, std::string::npos) << "not renamed over the target";
    EXPECT_LT(written, flushed);
    EXPECT_LT(flushed, closed);
    EXPECT_LT(flushed, renamed) << "renamed before its bytes are on the disk";
    EXPECT_LT(closed, renamed);

    // Then the folder, which holds the rename.
    const std::string folderName = "\"" + folder.path().string() + "\"";
    // The search starts at the rename, so an earlier opening of the folder does not count. The
    // quotes on both sides keep out paths of files inside it.
    const std::size_t folderOpened = Find(calls, renamed, [&](const Call& c) {
        return c.name == "openat" && c.arguments.find(folderName) != std::string::npos &&
               c.arguments.find("O_DIRECTORY") != std::string::npos && c.result >= 0;
    });
    ASSERT_NE(folderOpened, std::string::npos) << "the folder is not opened after the rename";
    const long folderFd = calls[folderOpened].result;
    EXPECT_NE(Find(calls, folderOpened, [&](const Call& c) { return c.name == "fsync" && OnDescriptor(c, folderFd); }),
              std::string::npos)
        << "the folder is not flushed";
}

}  // namespace
}  // namespace lkv
