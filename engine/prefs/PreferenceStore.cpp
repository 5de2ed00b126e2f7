#include "engine/prefs/PreferenceStore.h"

#include <cstdio>

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace eng {
namespace {

// A second writer (a tool with the file open) only ever holds the lock briefly; waiting
// a little beats failing a Save, waiting long would stall a frame.
constexpr int kBusyTimeoutMs = 200;

// NORMAL in WAL mode syncs at checkpoints, not at every commit: a killed process never
// loses a committed Save (the WAL is already in the OS's hands) and the file is never
// half-written; only a power cut can roll back the newest Saves, to an earlier whole one.
// FULL would add an fsync to every Save for that last case, which prefs do not need.
constexpr const char* kSynchronous = "PRAGMA synchronous=NORMAL";

// A failure that passes: another program holds the file for a moment, or the machine is
// short of memory or disk. Any other failure to open or read an existing file means the
// game cannot keep progress in it, and the file counts as damaged.
bool IsPassing(int rc) {
    rc &= 0xff;
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED || rc == SQLITE_NOMEM || rc == SQLITE_FULL ||
           rc == SQLITE_INTERRUPT;
}

// Steps a statement that returns no rows we care about, then resets it for reuse.
// The message is taken before the reset, which would replace it.
bool Run(sqlite3* db, sqlite3_stmt* stmt, std::string* message) {
    int rc = sqlite3_step(stmt);
    bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok && message) *message = sqlite3_errmsg(db);
    sqlite3_reset(stmt);
    return ok;
}

constexpr const char* TypeName(size_t index) {
    constexpr const char* names[] = {"int", "float", "string"};
    return names[index];
}

// Runs a pragma and returns its first column. Several rows (quick_check's findings)
// are joined on one line, cut short, for the log.
int Pragma(sqlite3* db, const char* sql, std::string* result) {
    sqlite3_stmt* stmt = nullptr;
    result->clear();
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        if (!result->empty()) *result += "; ";
        *result += text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    for (char& ch : *result)
        if (ch == '\n') ch = ' ';
    if (result->size() > 200) result->resize(200);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory() {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore());
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenFile(const std::string& dataDir, std::string* error,
                                                           bool* damaged) {
    std::string ignoredError;
    bool ignoredDamaged = false;
    if (!error) error = &ignoredError;
    if (!damaged) damaged = &ignoredDamaged;
    *damaged = false;

    if (dataDir.empty()) {
        *error = "no data directory given";
        return nullptr;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (!fs::is_directory(dataDir, ec)) {
        *error = dataDir + ": cannot create the data directory";
        return nullptr;
    }

    std::unique_ptr<PreferenceStore> store(new PreferenceStore());
    store->path_ = (fs::path(dataDir) / kFileName).string();
    if (!store->Open(error, damaged)) return nullptr;
    return store;
}

PreferenceStore::~PreferenceStore() { CloseDatabase(); }

void PreferenceStore::CloseDatabase() {
    for (sqlite3_stmt** s : {&begin_, &commit_, &rollback_, &upsert_, &erase_, &eraseAll_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool PreferenceStore::Open(std::string* error, bool* damaged) {
    std::error_code ec;
    const bool file = std::filesystem::is_regular_file(path_, ec);
    const bool existing = file && std::filesystem::file_size(path_, ec) > 0;
    if ((!existing || CheckAndLoad(error, damaged)) && OpenForWriting(error, damaged)) return true;
    // Only a file can be moved aside for a fresh one (a folder in its place is left alone).
    if (!file) *damaged = false;
    values_.clear();
    CloseDatabase();
    return false;
}

// Checks and reads the file before the store writes to it. The connection may write, so
// that SQLite can roll back the hot journal a writer killed mid-transaction left behind
// (a read-only one cannot, and fails every start). It never checkpoints on close: a WAL
// next to a damaged file must stay as it was, for the copy moved aside.
bool PreferenceStore::CheckAndLoad(std::string* error, bool* damaged) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&](const std::string& what, bool isDamage) {
        *error = path_ + ": " + what;
        *damaged = isDamage;
        sqlite3_close(db);
        return false;
    };
    if (rc != SQLITE_OK)
        return fail(std::string("cannot open: ") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)), !IsPassing(rc));
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // The store is small, so a full structural check at open costs little and catches a
    // damaged page before a read half-succeeds. A garbage file fails here already, as
    // "file is not a database".
    std::string result;
    if ((rc = Pragma(db, "PRAGMA quick_check", &result)) != SQLITE_OK)
        return fail(std::string("cannot read: ") + sqlite3_errmsg(db), !IsPassing(rc));
    if (result != "ok") return fail("damaged: " + result, true);

    if ((rc = Pragma(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", &result)) !=
        SQLITE_OK)
        return fail(std::string("cannot read: ") + sqlite3_errmsg(db), !IsPassing(rc));
    if (result == "0") {
        sqlite3_close(db);
        return true;  // a file without our table yet: it gets one when opened for writing
    }

    // A prefs table of another shape is not a store of ours: compiling the statements
    // the store runs tells, without running them.
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    rc = sqlite3_prepare_v2(db, kUpsertSql, -1, &upsert, nullptr);
    sqlite3_finalize(upsert);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
    if (rc != SQLITE_OK) return fail(std::string("unexpected prefs table: ") + sqlite3_errmsg(db), true);

    // A row a tool wrote wrongly is skipped with a line naming it; the rest still loads.
    auto skip = [&](const std::string& key, const std::string& why) {
        Log::Error("prefs: " + path_ + ": skipped row '" + key + "': " + why);
    };
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        if (sqlite3_column_type(select, 0) == SQLITE_NULL) {
            skip("", "no key");
            continue;
        }
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                        sqlite3_column_bytes(select, 0));
        const unsigned char* typeText = sqlite3_column_text(select, 1);
        std::string type = typeText ? reinterpret_cast<const char*>(typeText) : "";
        int valueType = sqlite3_column_type(select, 2);

        if (type == "int") {
            sqlite3_int64 v = sqlite3_column_int64(select, 2);
            if (valueType != SQLITE_INTEGER) {
                skip(key, "type 'int' but the value is not an integer");
            } else if (v < INT_MIN || v > INT_MAX) {
                skip(key, "int value " + std::to_string(v) + " out of range");
            } else {
                values_.emplace(std::move(key), static_cast<int>(v));
            }
        } else if (type == "float") {
            if (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER) {
                values_.emplace(std::move(key), static_cast<float>(sqlite3_column_double(select, 2)));
            } else if (valueType == SQLITE_NULL) {
                // SQLite stores a NaN as NULL, so that is how a saved NaN comes back.
                values_.emplace(std::move(key), std::nanf(""));
            } else {
                skip(key, "type 'float' but the value is not a number");
            }
        } else if (type == "string") {
            if (valueType == SQLITE_TEXT) {
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
                values_.emplace(std::move(key), std::string(text, sqlite3_column_bytes(select, 2)));
            } else {
                skip(key, "type 'string' but the value is not text");
            }
        } else {
            skip(key, "unknown type '" + type + "'");
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        values_.clear();
        return fail(std::string("cannot read the prefs table: ") + sqlite3_errmsg(db), !IsPassing(rc));
    }
    sqlite3_close(db);
    return true;
}

bool PreferenceStore::OpenForWriting(std::string* error, bool* damaged) {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        *error = path_ + ": cannot open: " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        *damaged = !IsPassing(rc);
        return false;
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    auto fail = [&](const std::string& what, int code) {
        *error = path_ + ": " + what + ": " + sqlite3_errmsg(db_);
        *damaged = !IsPassing(code);
        return false;
    };

    std::string result;
    if ((rc = Pragma(db_, "PRAGMA journal_mode=WAL", &result)) != SQLITE_OK) return fail("cannot read", rc);
    if (result != "wal") {
        *error = path_ + ": cannot switch to WAL journal mode (got '" + result + "')";
        *damaged = true;
        return false;
    }
    if ((rc = Pragma(db_, kSynchronous, &result)) != SQLITE_OK) return fail("cannot set synchronous mode", rc);
    rc = sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail("cannot create the prefs table", rc);

    struct Statement {
        sqlite3_stmt** stmt;
        const char* sql;
    };
    const Statement statements[] = {
        // IMMEDIATE takes the write lock up front, so a busy file fails the Save at its
        // start instead of after half the writes.
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_, kUpsertSql},
        {&erase_, "DELETE FROM prefs WHERE key = ?1"},
        {&eraseAll_, "DELETE FROM prefs"},
    };
    for (const auto& s : statements) {
        rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
        if (rc != SQLITE_OK) return fail("cannot prepare the store's statements", rc);
    }
    return true;
}

const PreferenceStore::Value* PreferenceStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int PreferenceStore::GetInt(std::string_view key, int def) const {
    const Value* v = Find(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : def;
}

float PreferenceStore::GetFloat(std::string_view key, float def) const {
    const Value* v = Find(key);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : def;
}

std::string PreferenceStore::GetString(std::string_view key, std::string def) const {
    const Value* v = Find(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : def;
}

bool PreferenceStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

std::optional<std::pair<std::string, std::string>> PreferenceStore::Describe(std::string_view key) const {
    const Value* v = Find(key);
    if (!v) return std::nullopt;
    if (auto* i = std::get_if<int>(v)) return std::make_pair(std::string("int"), std::to_string(*i));
    if (auto* f = std::get_if<float>(v)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(*f));
        return std::make_pair(std::string("float"), std::string(buf));
    }
    return std::make_pair(std::string("string"), std::get<std::string>(*v));
}

void PreferenceStore::Set(std::string_view key, Value value) {
    auto p = pending_.find(key);
    if (p == pending_.end())
        pending_.emplace(std::string(key), value);
    else
        p->second = value;

    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
}

void PreferenceStore::SetInt(std::string_view key, int value) { Set(key, value); }
void PreferenceStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void PreferenceStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    auto p = pending_.find(key);
    if (p == pending_.end())
        pending_.emplace(std::string(key), std::nullopt);
    else
        p->second.reset();
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    pending_.clear();
    clearAll_ = true;
}

bool PreferenceStore::Save() {
    if (!HasPendingWrites()) return true;
    if (db_) {
        std::string message;
        if (!WritePending(&message)) {
            Log::Error("prefs: save to " + path_ + " failed: " + message + "; keeping " +
                      std::to_string(pending_.size() + (clearAll_ ? 1 : 0)) + " pending writes");
            return false;
        }
    }
    pending_.clear();
    clearAll_ = false;
    return true;
}

bool PreferenceStore::WritePending(std::string* message) {
    if (!Run(db_, begin_, message)) return false;
    bool ok = !clearAll_ || Run(db_, eraseAll_, message);
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
        const std::string& key = it->first;
        const std::optional<Value>& value = it->second;
        // The bound text lives in pending_ for the whole step, so SQLite need not copy it.
        sqlite3_stmt* stmt = value ? upsert_ : erase_;
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            sqlite3_bind_text(stmt, 2, TypeName(value->index()), -1, SQLITE_STATIC);
            if (auto* i = std::get_if<int>(&*value))
                sqlite3_bind_int(stmt, 3, *i);
            else if (auto* f = std::get_if<float>(&*value))
                sqlite3_bind_double(stmt, 3, *f);
            else {
                const std::string& s = std::get<std::string>(*value);
                sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
        }
        ok = Run(db_, stmt, message);
    }
    if (ok) ok = Run(db_, commit_, message);
    // A failed step may already have ended the transaction; ROLLBACK then just reports
    // that none is active, which changes nothing.
    if (!ok && !sqlite3_get_autocommit(db_)) Run(db_, rollback_, nullptr);
    return ok;
}

}  // namespace eng
