// A writer process is killed at random moments while it saves in a loop; the file it
// leaves must always hold one whole Save: the last one it reported, or the one whose
// commit landed just before the kill and whose report did not.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <random>
#include <set>

#include "engine/prefs/PreferenceStore.h"
#include "tests/engine/prefs/TempDir.h"

using eng::PreferenceStore;
using prefs_test::TempDir;

namespace {

constexpr int kClearEvery = 20;

// Step i's writes. Every key follows from the counter, so a reader can tell a whole
// Save from a torn one; the DeleteAll and the odd/even delete check that clears and
// deletes land in the same transaction as the sets around them, and "bulk" makes each
// Save span several pages.
void WriteStep(PreferenceStore& s, int i) {
    if (i % kClearEvery == 0) {
        s.DeleteAll();
        s.SetInt("epoch", i);
    }
    s.SetInt("counter", i);
    s.SetInt("twice", 2 * i);
    s.SetFloat("half", static_cast<float>(i) * 0.5f);
    s.SetString("label", "step " + std::to_string(i));
    s.SetString("bulk", std::string(3000 + i % 1000, static_cast<char>('a' + i % 26)));
    s.SetInt("seen-" + std::to_string(i % kClearEvery), i);
    if (i % 2)
        s.SetInt("odd", i);
    else
        s.DeleteKey("odd");
}

std::set<std::string> KeysInFile(const std::string& path) {
    std::set<std::string> keys;
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT key FROM prefs", -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) keys.insert(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return keys;
}

// The state after steps 1..c (c = 0: nothing saved yet).
void ExpectStateOfStep(const PreferenceStore& s, int c) {
    if (c == 0) {
        EXPECT_TRUE(KeysInFile(s.path()).empty());
        return;
    }
    const int epoch = c - c % kClearEvery;
    std::set<std::string> expected = {"counter", "twice", "half", "label", "bulk"};
    if (epoch > 0) expected.insert("epoch");
    if (c % 2) expected.insert("odd");
    for (int j = 0; j <= c % kClearEvery; ++j)
        if (epoch + j >= 1) expected.insert("seen-" + std::to_string(j));
    EXPECT_EQ(KeysInFile(s.path()), expected);

    EXPECT_EQ(s.GetInt("twice"), 2 * c);
    EXPECT_EQ(s.GetFloat("half"), static_cast<float>(c) * 0.5f);
    EXPECT_EQ(s.GetString("label"), "step " + std::to_string(c));
    EXPECT_EQ(s.GetString("bulk"), std::string(3000 + c % 1000, static_cast<char>('a' + c % 26)));
    EXPECT_EQ(s.GetInt("epoch"), epoch);  // 0, the default, before the first clear
    EXPECT_EQ(s.GetInt("odd"), c % 2 ? c : 0);
    for (int j = 0; j <= c % kClearEvery; ++j) {
        if (epoch + j >= 1) {
            EXPECT_EQ(s.GetInt("seen-" + std::to_string(j)), epoch + j) << j;
        }
    }
}

// Child: continue from whatever the file holds, Save every step, report each step
// number after its Save returned. Never returns.
[[noreturn]] void RunWriter(const std::string& dir, int reportFd) {
    std::string error;
    auto store = PreferenceStore::OpenFile(dir, &error);
    if (!store) _exit(2);
    for (int i = store->GetInt("counter") + 1;; ++i) {
        WriteStep(*store, i);
        if (!store->Save()) _exit(3);
        if (write(reportFd, &i, sizeof i) != sizeof i) _exit(4);
    }
}

// Reads every whole report available on fd (up to the deadline, or to end of file when
// there is none), keeping the last step number.
void ReadReports(int fd, int* last, std::string* partial,
                 std::optional<std::chrono::steady_clock::time_point> deadline) {
    char buffer[4096];
    for (;;) {
        if (deadline) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline -
                                                                              std::chrono::steady_clock::now());
            if (left.count() < 0) return;
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return;
        }
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return;
        partial->append(buffer, static_cast<size_t>(n));
        size_t whole = partial->size() / sizeof(int) * sizeof(int);
        if (whole > 0) std::memcpy(last, partial->data() + whole - sizeof(int), sizeof(int));
        partial->erase(0, whole);
    }
}

}  // namespace

TEST(PrefsCrash, KilledWriterLeavesTheLastWholeSave) {
    constexpr unsigned kSeed = 20261223;
    constexpr int kRounds = 200;
    RecordProperty("seed", static_cast<int>(kSeed));
    std::mt19937 rng(kSeed);
    TempDir dir;
    int stored = 0;  // the step the file held after the previous round
    int aheadOfReport = 0;  // kills that fell between a commit and its report

    for (int round = 0; round < kRounds; ++round) {
        // Every other round dies early, often while opening or in its first Saves; the
        // rest run long enough to cross WAL checkpoints.
        const int maxMicros = round % 2 ? 3000 : 40000;
        const int delayMicros = std::uniform_int_distribution<int>(0, maxMicros)(rng);
        SCOPED_TRACE("round " + std::to_string(round) + ", kill after " + std::to_string(delayMicros) + " us");

        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RunWriter(dir.path(), fds[1]);
        }
        close(fds[1]);

        int lastReported = -1;
        std::string partial;
        ReadReports(fds[0], &lastReported, &partial,
                    std::chrono::steady_clock::now() + std::chrono::microseconds(delayMicros));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "writer stopped by itself with exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        // Reports written before the kill are still in the pipe.
        ReadReports(fds[0], &lastReported, &partial, std::nullopt);
        close(fds[0]);

        std::string error;
        auto store = PreferenceStore::OpenFile(dir.path(), &error);
        ASSERT_TRUE(store) << error;
        const int base = lastReported >= 0 ? lastReported : stored;
        const int counter = store->GetInt("counter");
        ASSERT_TRUE(counter == base || counter == base + 1)
            << "file holds step " << counter << ", last reported " << lastReported << ", before the round "
            << stored;
        ExpectStateOfStep(*store, counter);
        if (counter == base + 1) ++aheadOfReport;
        stored = counter;
    }
    RecordProperty("final_step", stored);
    RecordProperty("kills_between_commit_and_report", aheadOfReport);
    // The rounds must have saved something, or the check above proved nothing.
    EXPECT_GT(stored, kRounds);
}
