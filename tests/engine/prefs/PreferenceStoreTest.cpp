/*
 * Tests the key-value store that keeps preferences in memory and writes them to an SQLite file on
 * Save. The usual pattern is to set values, save, let the store go out of scope, then open the
 * same directory again and see what survived. A second, raw SQLite connection plays the outside
 * tool: it inspects the rows, plants odd ones or holds a lock. Until Save succeeds, changes are
 * visible to reads but are not in the file.
 */
#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <map>
#include <utility>

#include "engine/core/Log.h"
#include "tests/engine/prefs/TempDir.h"

using eng::PreferenceStore;
using prefs_test::TempDir;

namespace {

// Uses EXPECT because the ASSERT macros need a function returning void. A failed open is therefore
// reported here but still returns null.
std::unique_ptr<PreferenceStore> Open(const TempDir& dir) {
    std::string error;
    auto store = PreferenceStore::OpenFile(dir.path(), &error);
    EXPECT_TRUE(store) << error;
    return store;
}

// Raw access to the file, as a tool would have it.
class RawDb {
public:
    explicit RawDb(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
    ~RawDb() { sqlite3_close(db_); }
    void Exec(const std::string& sql) {
        char* message = nullptr;
        // A failed ASSERT leaves only this method; the calling test carries on.
        ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << message;
    }
    // key -> "type/typeof(value)"
    std::map<std::string, std::string> Rows() {
        std::map<std::string, std::string> rows;
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_, "SELECT key, type, typeof(value) FROM prefs", -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // Copies the text at once, because SQLite's pointer is good only until the next step
            // or the finalize.
            auto text = [&](int c) { return std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c))); };
            rows[text(0)] = text(1) + "/" + text(2);
        }
        // Must come before the close, since sqlite3_close refuses a connection that still has open
        // statements.
        sqlite3_finalize(stmt);
        return rows;
    }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace

TEST(PreferenceStore, ValuesSurviveAReopenAsPlainRows) {
    TempDir dir;
    // The explicit length is needed: built from the bare literal, the string would end at the NUL
    // and hold just "a".
    const std::string withNul("a\0b", 3);
    {
        auto store = Open(dir);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->path(), dir.File("prefs.sqlite3"));
        store->SetInt("level", 7);
        store->SetInt("lowest", INT_MIN);
        store->SetFloat("volume", 0.25f);
        store->SetFloat("largest", FLT_MAX);
        // SQLite turns a bound NaN into NULL, so this value cannot pass through a plain real
        // column unaided.
        store->SetFloat("nan", std::nanf(""));
        store->SetString("name", "巡警 Ω");
        store->SetString("empty", "");
        store->SetString("withNul", withNul);
        store->SetInt("retyped", 1);
        // Setting a key again with another type replaces both the value and its type.
        store->SetString("retyped", "now text");
        EXPECT_TRUE(store->Save());
        EXPECT_FALSE(store->HasPendingWrites());
    }

    auto store = Open(dir);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("level"), 7);
    EXPECT_EQ(store->GetInt("lowest"), INT_MIN);
    EXPECT_EQ(store->GetFloat("volume"), 0.25f);
    EXPECT_EQ(store->GetFloat("largest"), FLT_MAX);
    EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
    EXPECT_EQ(store->GetString("name"), "巡警 Ω");
    EXPECT_TRUE(store->HasKey("empty"));
    // An empty string is a stored value, not an absence, so the default must not appear.
    EXPECT_EQ(store->GetString("empty", "def"), "");
    EXPECT_EQ(store->GetString("withNul"), withNul);
    EXPECT_EQ(store->GetString("retyped"), "now text");
    EXPECT_FALSE(store->HasKey("missing"));
    EXPECT_EQ(store->GetInt("missing", 42), 42);

    // The type column is what a person reading the file with a tool sees.
    RawDb raw(store->path());
    // Shows both the declared type and the storage class SQLite really used, which the store's own
    // getters would not reveal.
    auto rows = raw.Rows();
    EXPECT_EQ(rows["level"], "int/integer");
    EXPECT_EQ(rows["volume"], "float/real");
    EXPECT_EQ(rows["name"], "string/text");
    EXPECT_EQ(rows["retyped"], "string/text");
}

TEST(PreferenceStore, DeletesAndDeleteAllAreSaved) {
    TempDir dir;
    {
        auto store = Open(dir);
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->SetString("c", "three");
        ASSERT_TRUE(store->Save());
        store->DeleteKey("a");
        // Deleting an unknown key must not make the next Save fail.
        store->DeleteKey("never-set");
        ASSERT_TRUE(store->Save());
    }
    {
        auto store = Open(dir);
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_EQ(store->GetInt("b"), 2);
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("b"));
        ASSERT_TRUE(store->Save());
    }
    {
        auto store = Open(dir);
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_FALSE(store->HasKey("c"));
        // Looks at the file directly, to prove that the rows are gone and not merely hidden by the
        // store.
        EXPECT_TRUE(RawDb(store->path()).Rows().empty());
        // Writes after a DeleteAll in the same Save are kept: the clear goes first.
        store->SetInt("old", 1);
        ASSERT_TRUE(store->Save());
        store->DeleteAll();
        store->SetInt("new", 5);
        ASSERT_TRUE(store->Save());
    }
    auto store = Open(dir);
    EXPECT_FALSE(store->HasKey("old"));
    EXPECT_EQ(store->GetInt("new"), 5);
}

TEST(PreferenceStore, ReadOfAnotherTypeReturnsTheDefault) {
    TempDir dir;
    auto store = Open(dir);
    store->SetInt("i", 5);
    store->SetFloat("f", 2.5f);
    store->SetString("s", "x");
    // Written first as an int and then as a float before any Save, so the later type has to win in
    // memory and in the file.
    store->SetInt("was-float", 3);
    store->SetFloat("was-float", 3.5f);
    ASSERT_TRUE(store->Save());

    for (bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "after reopen" : "in memory");
        // The new store is opened before the old one is released. That loses nothing, as
        // everything was saved above.
        if (reopened) store = Open(dir);
        // The defaults differ from the stored values, so a silent conversion, such as 5 read as
        // 5.0, would be caught.
        EXPECT_EQ(store->GetFloat("i", -1.5f), -1.5f);
        EXPECT_EQ(store->GetString("i", "def"), "def");
        EXPECT_EQ(store->GetInt("f", -1), -1);
        EXPECT_EQ(store->GetString("f", "def"), "def");
        EXPECT_EQ(store->GetInt("s", -1), -1);
        EXPECT_EQ(store->GetFloat("s", -1.5f), -1.5f);
        EXPECT_EQ(store->GetInt("was-float", -1), -1);
        EXPECT_EQ(store->GetFloat("was-float"), 3.5f);
        for (const char* key : {"i", "f", "s"}) EXPECT_TRUE(store->HasKey(key)) << key;
    }
}

TEST(PreferenceStore, UnsavedWritesAreLostOnReopen) {
    TempDir dir;
    {
        auto store = Open(dir);
        store->SetInt("kept", 1);
        store->SetString("name", "saved");
        ASSERT_TRUE(store->Save());
        store->SetInt("kept", 2);
        store->SetInt("fresh", 3);
        store->DeleteKey("name");
        EXPECT_EQ(store->GetInt("kept"), 2);  // reads see writes at once
        // This clear is never saved either, so dropping the store must discard it together with
        // the writes before it.
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("kept"));
    }
    auto store = Open(dir);
    EXPECT_EQ(store->GetInt("kept"), 1);
    EXPECT_EQ(store->GetString("name"), "saved");
    EXPECT_FALSE(store->HasKey("fresh"));
}

TEST(PreferenceStore, RowsOfUnknownShapeAreSkippedAndNamed) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    {
        RawDb raw(path);
        // The value column has no declared type, so SQLite keeps what is inserted below as it is:
        // text stays text and a blob stays a blob. A text primary key also admits NULL in SQLite,
        // which the last row uses.
        raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)");
        // Two rows are good. The others have an unknown type, text under int, 1099511627776 (2 to
        // the power of 40, too big for a 32-bit int), a blob under string, and a null key.
        raw.Exec(
            "INSERT INTO prefs VALUES ('good', 'int', 4), ('flag', 'bool', 1), ('count', 'int', 'many'),"
            "('big', 'int', 1099511627776), ('ratio', 'float', 2), ('label', 'string', x'00ff'),"
            "(NULL, 'int', 1)");
    }
    // Emptied first so that the messages found below come from this open.
    eng::Log::Clear();
    auto store = Open(dir);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("good"), 4);
    EXPECT_EQ(store->GetFloat("ratio"), 2.0f);  // a tool may write a whole number
    for (const char* bad : {"flag", "count", "big", "label"}) {
        EXPECT_FALSE(store->HasKey(bad)) << bad;
        EXPECT_TRUE(eng::Log::Contains(path + ": skipped row '" + bad + "'")) << bad;
    }
    EXPECT_TRUE(eng::Log::Contains("unknown type 'bool'"));
    EXPECT_TRUE(eng::Log::Contains(path + ": skipped row '': no key"));

    // Saving over the skipped rows works, and setting a skipped key replaces the bad row.
    store->SetInt("flag", 1);
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(Open(dir)->GetInt("flag"), 1);
}

TEST(PreferenceStore, FailedSaveKeepsThePendingWrites) {
    TempDir dir;
    auto store = Open(dir);
    store->SetInt("a", 1);
    ASSERT_TRUE(store->Save());

    // The clear and the new value wait together, so the failed Save has both kinds of change to
    // keep.
    store->DeleteAll();
    store->SetInt("b", 2);
    {
        // Another connection holding the write lock makes the Save fail as busy.
        RawDb other(store->path());
        // Takes the write lock at once, without writing anything.
        other.Exec("BEGIN IMMEDIATE");
        eng::Log::Clear();
        EXPECT_FALSE(store->Save());
        EXPECT_TRUE(eng::Log::Contains("save to " + store->path() + " failed"));
        EXPECT_TRUE(store->HasPendingWrites());
        // Reads still follow the pending state, although the file continues to hold "a".
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_EQ(store->GetInt("b"), 2);
        // The lock has to go before the retry below, which must write the kept clear and value
        // without their being set again.
        other.Exec("ROLLBACK");
    }
    EXPECT_TRUE(store->Save());
    store = Open(dir);
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("b"), 2);
}

TEST(PreferenceStore, InMemoryStoreBehavesAlikeWithoutAFile) {
    auto store = PreferenceStore::InMemory();
    EXPECT_EQ(store->path(), "");
    store->SetInt("a", 1);
    store->SetString("s", "x");
    store->DeleteKey("s");
    // With no file behind it, Save still succeeds and clears the pending state, so callers need no
    // special case.
    EXPECT_TRUE(store->Save());
    EXPECT_FALSE(store->HasPendingWrites());
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_FALSE(store->HasKey("s"));
}

TEST(PreferenceStore, OpenFailuresNameThePath) {
    TempDir dir;
    prefs_test::WriteBytes(dir.File("plain-file"), "x");
    struct Case {
        std::string dataDir;
        std::string expectInError;
    };
    const Case cases[] = {
        {"", "no data directory"},
        {dir.File("plain-file"), dir.File("plain-file")},                        // not a directory
        {dir.File("plain-file") + "/below", dir.File("plain-file") + "/below"},  // cannot be created
    };
    for (const auto& c : cases) {
        std::string error;
        // Starts as true so that the check below proves OpenFile itself reset it: a path that
        // cannot be used is not a damaged file.
        bool damaged = true;
        EXPECT_FALSE(PreferenceStore::OpenFile(c.dataDir, &error, &damaged)) << c.dataDir;
        EXPECT_NE(error.find(c.expectInError), std::string::npos) << error;
        EXPECT_FALSE(damaged) << c.dataDir;
    }
}
