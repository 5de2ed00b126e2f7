#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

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

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override { Prefs::Use(nullptr); }
    void TearDown() override { Prefs::Use(nullptr); }
};

// The copies a damaged store was moved to, without their -wal/-shm companions.
std::vector<std::string> DamagedCopies(const TempDir& dir) {
    std::vector<std::string> copies;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        std::string name = entry.path().filename().string();
        bool companion = name.ends_with("-wal") || name.ends_with("-shm");
        if (name.starts_with("prefs.sqlite3.damaged-") && !companion) copies.push_back(entry.path().string());
    }
    return copies;
}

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
        for (int i = 0; i < 200; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
        store->Save();
    }  // closing checkpoints the WAL into the file
    return ReadBytes(scratch.File("prefs.sqlite3"));
}

void Exec(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

}  // namespace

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

    Prefs::Use(nullptr);
    EXPECT_FALSE(Prefs::HasKey("level"));
    ASSERT_TRUE(Prefs::OpenInDataDir(dataDir));
    EXPECT_EQ(Prefs::GetInt("level"), 3);
}

TEST_F(PrefsTest, DamagedFileIsMovedAsideAndPlayGoesOnInMemory) {
    struct Case {
        const char* what;
        std::function<std::string()> bytes;
        bool withWal;
    };
    const Case cases[] = {
        {"garbage bytes", [] { return RandomBytes(8192, 7); }, true},
        {"garbage after a sound header",
         [] {
             std::string b = SoundStoreBytes();
             std::string junk = RandomBytes(b.size() - 4096, 11);
             return b.replace(4096, junk.size(), junk);
         },
         false},
        {"cut short",
         [] {
             std::string b = SoundStoreBytes();
             return b.substr(0, b.size() / 2 + 100);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.File("prefs.sqlite3");
        const std::string original = c.bytes();
        const std::string wal = RandomBytes(3000, 5);
        WriteBytes(path, original);
        if (c.withWal) WriteBytes(path + "-wal", wal);

        eng::Log::Clear();
        EXPECT_FALSE(Prefs::OpenInDataDir(dir.path()));
        EXPECT_EQ(Prefs::Store().path(), "");
        EXPECT_TRUE(eng::Log::Contains("prefs: " + path + ": "));

        auto copies = DamagedCopies(dir);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadBytes(copies[0]), original);
        EXPECT_TRUE(eng::Log::Contains("moved it to " + copies[0]));
        if (c.withWal) {
            EXPECT_EQ(ReadBytes(copies[0] + "-wal"), wal);
        }
        EXPECT_FALSE(fs::exists(path));
        EXPECT_FALSE(fs::exists(path + "-wal"));

        // Play goes on in memory; the next start gets a fresh, working file.
        Prefs::SetInt("coins", 5);
        EXPECT_TRUE(Prefs::Save());
        EXPECT_EQ(Prefs::GetInt("coins"), 5);
        EXPECT_TRUE(Prefs::OpenInDataDir(dir.path()));
        EXPECT_FALSE(Prefs::HasKey("coins"));
    }
}

TEST_F(PrefsTest, ForeignTableIsTreatedAsDamaged) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    Exec(path, "CREATE TABLE prefs(name TEXT, score INTEGER); INSERT INTO prefs VALUES ('x', 1)");
    EXPECT_FALSE(Prefs::OpenInDataDir(dir.path()));
    EXPECT_EQ(DamagedCopies(dir).size(), 1u);
}

TEST_F(PrefsTest, EveryDamagedCopyIsKept) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    // Twice within the same second: the second copy must get a name of its own.
    for (unsigned seed : {1u, 2u}) {
        WriteBytes(path, RandomBytes(4096, seed));
        EXPECT_FALSE(Prefs::OpenInDataDir(dir.path()));
    }
    auto copies = DamagedCopies(dir);
    ASSERT_EQ(copies.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(copies[0]), ReadBytes(copies[1])};
    EXPECT_NE(contents[0], contents[1]);
    for (const auto& bytes : contents)
        EXPECT_TRUE(bytes == RandomBytes(4096, 1) || bytes == RandomBytes(4096, 2));
}

TEST_F(PrefsTest, StoreThatCannotBeOpenedIsLeftAlone) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    fs::create_directory(path);  // a directory where the file should be
    eng::Log::Clear();
    EXPECT_FALSE(Prefs::OpenInDataDir(dir.path()));
    EXPECT_TRUE(eng::Log::Contains("prefs: " + path + ": cannot open"));
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_TRUE(DamagedCopies(dir).empty());
    Prefs::SetInt("a", 1);
    EXPECT_EQ(Prefs::GetInt("a"), 1);
}

TEST_F(PrefsTest, DefaultDataDirFollowsXdgDataHome) {
    TempDir dir;
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        v ? setenv(name, v->c_str(), 1) : unsetenv(name);
    };
    const auto savedXdg = saved("XDG_DATA_HOME");
    const auto savedHome = saved("HOME");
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
    for (const auto& c : cases) {
        restore("XDG_DATA_HOME", c.xdg);
        std::string got = eng::DefaultDataDir();
        EXPECT_EQ(got, c.expect) << c.xdg.value_or("(unset)");
        EXPECT_TRUE(fs::is_directory(got));
    }
    restore("XDG_DATA_HOME", savedXdg);
    restore("HOME", savedHome);
}
