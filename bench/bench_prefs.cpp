// What a Save of one changed key costs over the transaction it boils down to: the
// baseline opens the same kind of file with the same pragmas and runs BEGIN IMMEDIATE,
// one prepared upsert and COMMIT. The ratio of the medians is the store's overhead.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/prefs/PreferenceStore.h"

namespace {

constexpr int kKeys = 64;  // about what the game keeps: settings, progress, unlocks

class BenchDir {
public:
    BenchDir() {
        const char* tmp = getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/precinct-bench-prefs-XXXXXX";
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

void SaveOneChangedKey(benchmark::State& state) {
    BenchDir dir;
    std::string error;
    auto store = eng::PreferenceStore::OpenFile(dir.path, &error);
    if (!store) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int k = 0; k < kKeys; ++k) store->SetInt("key" + std::to_string(k), k);
    store->Save();
    int i = 0;
    for (auto _ : state) {
        store->SetInt("coins", ++i);
        if (!store->Save()) state.SkipWithError("save failed");
    }
}

void BareSqliteTransaction(benchmark::State& state) {
    BenchDir dir;
    const std::string path = dir.path + "/prefs.sqlite3";
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_busy_timeout(db, 200);
    // The store's pragmas and table.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *begin = nullptr, *commit = nullptr, *upsert = nullptr;
    sqlite3_prepare_v3(db, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &begin, nullptr);
    sqlite3_prepare_v3(db, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &commit, nullptr);
    sqlite3_prepare_v3(db,
                       "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                       -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    auto write = [&](const std::string& key, int value) {
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(upsert, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 3, value);
        bool ok = sqlite3_step(upsert) == SQLITE_DONE;
        sqlite3_reset(upsert);
        return ok;
    };
    sqlite3_step(begin);
    sqlite3_reset(begin);
    for (int k = 0; k < kKeys; ++k) write("key" + std::to_string(k), k);
    sqlite3_step(commit);
    sqlite3_reset(commit);

    const std::string key = "coins";
    int i = 0;
    for (auto _ : state) {
        bool ok = sqlite3_step(begin) == SQLITE_DONE;
        sqlite3_reset(begin);
        ok = ok && write(key, ++i);
        ok = ok && sqlite3_step(commit) == SQLITE_DONE;
        sqlite3_reset(commit);
        if (!ok) state.SkipWithError(sqlite3_errmsg(db));
    }
    sqlite3_finalize(begin);
    sqlite3_finalize(commit);
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}

}  // namespace

// Compare medians over repetitions (--benchmark_repetitions=15
// --benchmark_report_aggregates_only=true): a stray checkpoint or page-cache miss moves
// the mean, not the median.
BENCHMARK(SaveOneChangedKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareSqliteTransaction)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

