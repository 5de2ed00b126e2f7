/*
 * Runs the preference store against real SQLite files in temporary folders, and checks what a
 * program start makes of a save that is sound, damaged or odd. A test writes bytes or rows to the
 * save path, opens the folder through Prefs, then looks at the values, the files left behind and
 * the log. Prefs is static and shared by the whole process, so dropping its store with
 * Use(nullptr) stands in for ending the program, and the next OpenInDataDir for starting it again.
 */
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/prefs/TempDir.h"

using eng::PreferenceStore;
using eng::Prefs;
using prefs_test::ReadBytes;
using prefs_test::TempDir;
using prefs_test::WriteBytes;
namespace fs = std::filesystem;

namespace {

// Clears the static store on both sides of each test, so that no test sees another's values and
// none leaves a store open on a folder that is already deleted.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override { Prefs::Use(nullptr); }
    void TearDown() override { Prefs::Use(nullptr); }
};

// The copies a damaged store was moved to, without their -wal/-shm/-journal companions.
std::vector<std::string> DamagedCopies(const TempDir& dir) {
    // One entry per damaged save: a copy with its "-wal" beside it counts once, not twice. The
    // order is whatever the directory yields, so callers expecting several copies must not rely on
    // it.
    std::vector<std::string> copies;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        std::string name = entry.path().filename().string();
        bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (name.starts_with("prefs.sqlite3.damaged-") && !companion) copies.push_back(entry.path().string());
    }
    return copies;
}

// The same size and seed give the same bytes on every run, which makes failures repeatable and
// lets a test rebuild the expected content instead of keeping it.
std::string RandomBytes(size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

// A real store file with enough rows to fill several pages.
std::string SoundStoreBytes() {
    TempDir scratch;
    {
        auto store = PreferenceStore::OpenFile(scratch.path(), nullptr);
        // The letter cycles with the key number: key7 holds 100 times 'h', the value the Kept
        // cases look for later. The values alone take 20000 bytes, so the cases that damage bytes
        // past 8192 do hit stored data.
        for (int i = 0; i < 200; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
        store->Save();
    }  // closing checkpoints the WAL into the file
    return ReadBytes(scratch.File("prefs.sqlite3"));
}

// Works through a connection of its own and closes it before returning, so nothing holds the file
// when the store opens it. A missing file is created, which the foreign-table case needs.
void Exec(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Another program writes the file in rollback-journal mode and is killed halfway through
// a transaction that has already written into the file (a small cache spills the pages),
// leaving a hot journal that only a connection able to write can roll back.
void KillWriterMidTransaction(const std::string& path) {
    // The pipe makes the parent wait until the child's transaction is open; killing it earlier
    // could leave no journal behind.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The writer must be a separate process: SIGKILL gives SQLite no chance to roll back, whereas
    // closing a connection here would tidy the journal away.
    if (pid == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        // The rows fill more pages than the two the cache holds, so the UPDATE has to write
        // changed pages into the file before any commit.
        const char* sql = "PRAGMA journal_mode=DELETE; PRAGMA cache_size=2; BEGIN; "
                          "UPDATE prefs SET value = 'torn' || value; INSERT INTO prefs VALUES ('torn', 'int', 1);";
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        char done = rc == SQLITE_OK ? 'y' : 'n';
        if (write(ready[1], &done, 1) != 1) _exit(2);
        // Holds the transaction open until the signal arrives. The child leaves by _exit so that
        // it never runs on into the test runner's code.
        pause();
        _exit(0);
    }
    // With the parent's write end closed, read returns 0 if the child dies early; otherwise it
    // would block forever.
    close(ready[1]);
    char done = 0;
    EXPECT_EQ(read(ready[0], &done, 1), 1);
    EXPECT_EQ(done, 'y');
    close(ready[0]);
    kill(pid, SIGKILL);
    // kill only sends the signal. Waiting ensures the process is gone, and its file locks with it,
    // before the caller opens the store.
    waitpid(pid, nullptr, 0);
}

}  // namespace

// Nothing is opened here, so the calls land on the default store, which has an empty path. Save
// still reports success there, and a deleted key falls back to the default the caller passes.
TEST_F(PrefsTest, WorksInMemoryWithoutSetup) {
    Prefs::SetInt("coins", 10);
    Prefs::SetFloat("sensitivity", 1.5f);
    Prefs::SetString("lang", "zh");
    EXPECT_EQ(Prefs::GetInt("coins"), 10);
    EXPECT_EQ(Prefs::GetFloat("sensitivity"), 1.5f);
    EXPECT_EQ(Prefs::GetString("lang"), "zh");
    EXPECT_TRUE(Prefs::HasKey("coins"));
    Prefs::DeleteKey("coins");
    EXPECT_EQ(Prefs::GetInt("coins", -1), -1);
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(Prefs::Store().path(), "");
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("lang"));
}

TEST_F(PrefsTest, OpenInDataDirKeepsValuesAcrossStarts) {
    TempDir dir;
    const std::string dataDir = dir.File("nested/data");  // created on demand
    ASSERT_TRUE(Prefs::OpenInDataDir(dataDir));
    EXPECT_EQ(Prefs::Store().path(), dataDir + "/prefs.sqlite3");
    Prefs::SetInt("level", 3);
    ASSERT_TRUE(Prefs::Save());

    // Drops the first store. The missing key proves that its values left memory, so the 3 read
    // below can only come from the file.
    Prefs::Use(nullptr);
    EXPECT_FALSE(Prefs::HasKey("level"));
    ASSERT_TRUE(Prefs::OpenInDataDir(dataDir));
    EXPECT_EQ(Prefs::GetInt("level"), 3);
}

// What a start makes of each kind of damaged or odd save. Every case ends in a store that
// keeps progress, except where no file can stand at the save path; nothing is ever deleted.
TEST_F(PrefsTest, DamagedSavesAreMovedAsideAndAFreshSaveKeepsProgress) {
    enum class Outcome {
        Kept,       // the file opens as it is, with its values
        MovedAside, // moved aside with its companions, a fresh file in its place
        LeftAlone,  // nothing can stand at the path: in memory, the path untouched
    };
    struct Case {
        const char* what;
        // Writes the save into the folder; returns the companions ("-wal", ...) written.
        std::function<std::vector<std::string>(const std::string& path)> make;
        Outcome outcome;
    };
    // Returns a function that owns its copy of the bytes, because it runs long after this argument
    // is gone.
    auto write = [](std::string bytes) {
        return [bytes](const std::string& path) {
            WriteBytes(path, bytes);
            return std::vector<std::string>{};
        };
    };
    const std::string sound = SoundStoreBytes();
    // Swaps count bytes for noise of the same length, so the file size stays right and only the
    // content is wrong. The result is returned as a copy, not as a reference to the local string.
    auto withByteChanged = [&](size_t from, size_t count, unsigned seed) {
        std::string b = sound;
        return b.replace(from, count, RandomBytes(count, seed));
    };
    // The damage is placed by 4096-byte pages. Garbage from 4096 on leaves the header readable, so
    // only reading further reveals it. Half the size plus 100 never falls on a page boundary:
    // 32768 bytes would be cut at 16484, 100 bytes into the fifth page. Sixty bytes end inside
    // SQLite's 100-byte header. The single bad page covers bytes 8192 to 12287.
    const Case cases[] = {
        {"random bytes with a garbage WAL",
         [](const std::string& path) {
             WriteBytes(path, RandomBytes(8192, 7));
             WriteBytes(path + "-wal", RandomBytes(3000, 5));
             return std::vector<std::string>{"-wal"};
         },
         Outcome::MovedAside},
        {"a sound header, then garbage", write(withByteChanged(4096, sound.size() - 4096, 11)), Outcome::MovedAside},
        {"cut to half", write(sound.substr(0, sound.size() / 2 + 100)), Outcome::MovedAside},
        {"cut inside the header", write(sound.substr(0, 60)), Outcome::MovedAside},
        {"one page overwritten", write(withByteChanged(2 * 4096, 4096, 13)), Outcome::MovedAside},
        {"a prefs table of another program",
         [](const std::string& path) {
             // This is a healthy database whose table has the wrong columns, so a check of the
             // file's integrity alone would accept it.
             Exec(path, "CREATE TABLE prefs(name TEXT, score INTEGER); INSERT INTO prefs VALUES ('x', 1)");
             return std::vector<std::string>{};
         },
         Outcome::MovedAside},
        {"a sound store with a garbage WAL",
         [&](const std::string& path) {
             WriteBytes(path, sound);
             WriteBytes(path + "-wal", RandomBytes(5000, 3));
             // Companions are compared only for saves that are moved aside, so this case has none
             // to report.
             return std::vector<std::string>{};
         },
         Outcome::Kept},
        {"a WAL holding the last save, without its shared-memory file",
         [&](const std::string& path) {
             TempDir live;
             // Stays open until the lambda returns, since closing it would move the rows out of
             // the WAL. Being declared after the folder, it is destroyed before the folder is
             // removed.
             auto store = PreferenceStore::OpenFile(live.path(), nullptr);
             for (int i = 0; i < 200; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
             store->Save();
             // Copied while the writer still has it open: the rows are in the WAL only.
             WriteBytes(path, ReadBytes(store->path()));
             WriteBytes(path + "-wal", ReadBytes(store->path() + "-wal"));
             return std::vector<std::string>{};
         },
         Outcome::Kept},
        {"rows of the wrong value types",
         [&](const std::string& path) {
             WriteBytes(path, sound);
             // Text under 'int', a blob under 'float', a type named 'bool', and 2^40, which needs
             // more than 32 bits. A few bad rows must not cost the player the good ones: the file
             // has to stay, with key7 readable.
             Exec(path, "INSERT INTO prefs VALUES ('count', 'int', 'many'), ('ratio', 'float', x'00'), "
                        "('flag', 'bool', 1), ('big', 'int', 1099511627776)");
             return std::vector<std::string>{};
         },
         Outcome::Kept},
        {"a hot rollback journal of a writer killed mid-transaction",
         [&](const std::string& path) {
             WriteBytes(path, sound);
             KillWriterMidTransaction(path);
             EXPECT_TRUE(fs::exists(path + "-journal")) << "the writer left no journal: the case proves nothing";
             return std::vector<std::string>{};
         },
         Outcome::Kept},
        {"a folder where the save should be",
         [](const std::string& path) {
             fs::create_directory(path);
             // Gives the folder content, so the check after opening can show that it was neither
             // replaced nor emptied.
             WriteBytes(path + "/inside", "x");
             return std::vector<std::string>{};
         },
         Outcome::LeftAlone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.File("prefs.sqlite3");
        const auto companions = c.make(path);
        // The bytes are taken before the store opens, because opening may move or rewrite the
        // file. A folder at the path has no bytes to read and counts as empty.
        const std::string original = fs::is_regular_file(path) ? ReadBytes(path) : "";
        std::vector<std::string> companionBytes;
        for (const auto& suffix : companions) companionBytes.push_back(ReadBytes(path + suffix));

        // Preparing a case can open stores of its own, so the log is cleared only now and holds
        // just what this start says.
        eng::Log::Clear();
        const bool usesFile = Prefs::OpenInDataDir(dir.path());
        const auto copies = DamagedCopies(dir);
        switch (c.outcome) {
            case Outcome::Kept:
                EXPECT_TRUE(usesFile);
                EXPECT_TRUE(copies.empty());
                // After the killed writer this also proves the rollback, since its UPDATE had put
                // 'torn' in front of the values.
                EXPECT_EQ(Prefs::GetString("key7"), std::string(100, 'a' + 7)) << "the saved values are read";
                EXPECT_FALSE(fs::exists(path + "-journal")) << "the journal was rolled back";
                break;
            case Outcome::MovedAside:
                EXPECT_TRUE(usesFile);
                // The lines below index copies[0], so the test has to stop here if there is none.
                ASSERT_EQ(copies.size(), 1u);
                EXPECT_EQ(ReadBytes(copies[0]), original) << "the copy keeps every byte";
                // Each companion must carry the copy's new name plus its old suffix, or SQLite
                // would no longer pair it with the database.
                for (size_t i = 0; i < companions.size(); ++i) {
                    EXPECT_EQ(ReadBytes(copies[0] + companions[i]), companionBytes[i]) << companions[i];
                }
                EXPECT_TRUE(eng::Log::Contains("prefs: " + path + ": "));
                EXPECT_TRUE(eng::Log::Contains("moved it to " + copies[0] + "; started a fresh save"));
                EXPECT_FALSE(Prefs::HasKey("key7"));
                break;
            case Outcome::LeftAlone:
                EXPECT_FALSE(usesFile);
                EXPECT_TRUE(copies.empty());
                EXPECT_EQ(ReadBytes(path + "/inside"), "x");
                EXPECT_TRUE(eng::Log::Contains("prefs: " + path + ": cannot open"));
                EXPECT_TRUE(eng::Log::Contains("running on an in-memory store, nothing will be kept"));
                break;
        }
        // Progress made now is there at the next start (or, in memory, for this run).
        Prefs::SetInt("coins", 5);
        EXPECT_TRUE(Prefs::Save());
        EXPECT_EQ(Prefs::GetInt("coins"), 5);
        // An in-memory store has no second start to check.
        if (c.outcome == Outcome::LeftAlone) continue;
        Prefs::Use(nullptr);
        eng::Log::Clear();
        EXPECT_TRUE(Prefs::OpenInDataDir(dir.path()));
        EXPECT_EQ(Prefs::GetInt("coins"), 5);
        EXPECT_FALSE(eng::Log::Contains("moved it to")) << "the second start finds a sound save";
        EXPECT_EQ(DamagedCopies(dir).size(), copies.size());
    }
}

TEST_F(PrefsTest, EveryDamagedCopyIsKept) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    // Twice within the same second: the second copy must get a name of its own.
    for (unsigned seed : {1u, 2u}) {
        WriteBytes(path, RandomBytes(4096, seed));
        EXPECT_TRUE(Prefs::OpenInDataDir(dir.path()));
        // The fresh store of the first round has to be let go before its file is overwritten with
        // the next garbage.
        Prefs::Use(nullptr);
    }
    auto copies = DamagedCopies(dir);
    ASSERT_EQ(copies.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(copies[0]), ReadBytes(copies[1])};
    // The copies come in directory order, not in order of creation, so they are checked as a set:
    // different from each other, and each equal to one of the two inputs.
    EXPECT_NE(contents[0], contents[1]);
    for (const auto& bytes : contents)
        EXPECT_TRUE(bytes == RandomBytes(4096, 1) || bytes == RandomBytes(4096, 2));
}

TEST_F(PrefsTest, DefaultDataDirFollowsXdgDataHome) {
    TempDir dir;
    // Keeps unset apart from empty, and copies the text because a later setenv may invalidate the
    // pointer from getenv.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        v ? setenv(name, v->c_str(), 1) : unsetenv(name);
    };
    const auto savedXdg = saved("XDG_DATA_HOME");
    const auto savedHome = saved("HOME");
    // The call under test creates the folder it returns, so HOME points into the temporary folder
    // to keep the real one untouched.
    setenv("HOME", dir.File("home").c_str(), 1);

    struct Case {
        std::optional<std::string> xdg;
        std::string expect;
    };
    const Case cases[] = {
        {dir.File("xdg"), dir.File("xdg/precinct")},
        {std::nullopt, dir.File("home/.local/share/precinct")},
        {"", dir.File("home/.local/share/precinct")},
        {"relative/path", dir.File("home/.local/share/precinct")},  // must be absolute to count
    };
    // The checks in the loop are EXPECTs, which carry on after a failure, so the lines that put
    // the environment back are always reached.
    for (const auto& c : cases) {
        restore("XDG_DATA_HOME", c.xdg);
        std::string got = eng::DefaultDataDir();
        EXPECT_EQ(got, c.expect) << c.xdg.value_or("(unset)");
        EXPECT_TRUE(fs::is_directory(got));
    }
    restore("XDG_DATA_HOME", savedXdg);
    restore("HOME", savedHome);
}
