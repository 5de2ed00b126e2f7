#pragma once
// The game's one preference store behind static calls, so any code can read or write
// a setting without passing the store around.
//
// Until OpenInDataDir or Use is called the store is in memory, so tests and tools run
// without a save file.
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/prefs/PreferenceStore.h"

namespace eng {

class Prefs {
public:
    static int GetInt(std::string_view key, int def = 0) { return Store().GetInt(key, def); }
    static float GetFloat(std::string_view key, float def = 0) { return Store().GetFloat(key, def); }
    static std::string GetString(std::string_view key, std::string def = "") {
        return Store().GetString(key, std::move(def));
    }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static bool Save() { return Store().Save(); }

    // Replaces the current store; its unsaved writes are dropped. Null means a fresh
    // in-memory store.
    static void Use(std::unique_ptr<PreferenceStore> store);
    static PreferenceStore& Store();

    // Opens dir/prefs.sqlite3. A file that cannot be opened or read for good (damaged,
    // not a store of ours, unreadable) is moved aside with its WAL and journal, never
    // overwritten or deleted, so the old bytes stay there to look at, and a fresh file
    // takes its place. Each step is logged with the path and the problem. When no file can
    // be used (the folder is not writable, a folder stands in the file's place, another
    // program holds it locked) the game plays on an in-memory store. Returns whether a
    // file store is in use.
    static bool OpenInDataDir(const std::string& dir);

};

// $XDG_DATA_HOME/precinct, else ~/.local/share/precinct; created when missing.
std::string DefaultDataDir();

}  // namespace eng
