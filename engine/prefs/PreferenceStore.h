#pragma once
// Key/value save data: int, float and text values kept in memory and written to one
// SQLite file on Save.
//
// Reads and writes only touch memory; Save commits every write since the last
// successful Save (sets, deletes, DeleteAll) in one transaction, so a crash leaves
// the file at some earlier Save, never between two. The file is a plain table,
// prefs(key, type, value), so a save can be read with any SQLite tool.
//
// Not thread-safe: the game reads and writes prefs from its main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class PreferenceStore {
public:
    // Opens or creates dataDir/prefs.sqlite3 (and dataDir itself) and loads every row.
    // On failure returns null and puts the path and the problem into *error; *damaged
    // (when given) tells a file that exists but is not a sound store from one that
    // could not be opened at all, so the caller knows whether moving it aside helps.
    static std::unique_ptr<PreferenceStore> OpenFile(const std::string& dataDir, std::string* error,
                                                     bool* damaged = nullptr);
    // A store without a file: Save keeps nothing beyond the process. Used by tests and
    // as the fallback when the save file cannot be used.
    static std::unique_ptr<PreferenceStore> InMemory();

    static constexpr const char* kFileName = "prefs.sqlite3";

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A read of a missing key, or of a key stored with another type, returns def.
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0) const;
    std::string GetString(std::string_view key, std::string def = "") const;

    // A set replaces whatever the key held, whatever its type.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;  // true for a value of any type
    // The stored type ("int", "float", "string") and the value as text; nothing when absent.
    // For tools and scenario checks that do not know a key's type.
    std::optional<std::pair<std::string, std::string>> Describe(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Commits every pending write in one transaction. On failure logs a line, rolls the
    // file back and keeps the pending writes, so a later Save can try again.
    bool Save();

    // Full path of the file, empty for an in-memory store.
    const std::string& path() const { return path_; }
    bool HasPendingWrites() const { return clearAll_ || !pending_.empty(); }

private:
    using Value = std::variant<int, float, std::string>;

    PreferenceStore() = default;
    bool Open(std::string* error, bool* damaged);
    bool CheckAndLoad(std::string* error, bool* damaged);
    bool OpenForWriting(std::string* error, bool* damaged);
    bool WritePending(std::string* message);
    void Set(std::string_view key, Value value);
    const Value* Find(std::string_view key) const;
    void CloseDatabase();

    std::map<std::string, Value, std::less<>> values_;
    // Writes since the last successful Save: a value to store, or nullopt for a delete.
    std::map<std::string, std::optional<Value>, std::less<>> pending_;
    bool clearAll_ = false;  // a DeleteAll precedes the pending writes

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;
};

}  // namespace eng
