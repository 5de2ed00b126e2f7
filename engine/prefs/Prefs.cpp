#include "engine/prefs/Prefs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace eng {
namespace fs = std::filesystem;
namespace {

std::unique_ptr<PreferenceStore>& Current() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

std::string LocalTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// Renames path (and its -wal, -shm and -journal files) to path.damaged-<local time>, adding
// a number when that name is taken. Returns the new name, or empty with *error set; *error
// is also set when a companion stayed behind.
std::string MoveAside(const std::string& path, std::string* error) {
    static constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};
    const std::string base = path + ".damaged-" + LocalTimestamp();
    auto taken = [](const std::string& name) {
        if (Exists(name)) return true;
        for (const char* c : kCompanions)
            if (Exists(name + c)) return true;
        return false;
    };
    std::string target = base;
    for (int n = 2; taken(target); ++n) target = base + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        *error = "cannot rename " + path + " to " + target + ": " + ec.message();
        return "";
    }
    // The WAL and the rollback journal belong to the damaged file: left behind, SQLite
    // would replay them into the next, fresh store. Kept beside the copy, the copy opens
    // with them as they were.
    for (const char* c : kCompanions) {
        if (!Exists(path + c)) continue;
        fs::rename(path + c, target + c, ec);
        if (ec) *error = "cannot rename " + path + c + ": " + ec.message();
    }
    return target;
}

}  // namespace

void Prefs::Use(std::unique_ptr<PreferenceStore> store) {
    Current() = store ? std::move(store) : PreferenceStore::InMemory();
}

PreferenceStore& Prefs::Store() {
    auto& store = Current();
    if (!store) store = PreferenceStore::InMemory();
    return *store;
}

bool Prefs::OpenInDataDir(const std::string& dir) {
    std::string error;
    bool damaged = false;
    if (auto store = PreferenceStore::OpenFile(dir, &error, &damaged)) {
        Use(std::move(store));
        return true;
    }
    std::string line = "prefs: " + error;
    if (damaged) {
        std::string path = (fs::path(dir) / PreferenceStore::kFileName).string();
        std::string moveError;
        std::string moved = MoveAside(path, &moveError);
        if (!moved.empty()) line += "; moved it to " + moved;
        if (!moveError.empty()) line += "; " + moveError;
        // With everything of the old file out of the way, a fresh file keeps this run's
        // progress (a companion left behind would be replayed into it, so none is made).
        if (!moved.empty() && moveError.empty()) {
            if (auto fresh = PreferenceStore::OpenFile(dir, &error)) {
                Log::Line(line + "; started a fresh save");
                Use(std::move(fresh));
                return true;
            }
            line += "; a fresh save cannot be made either: " + error;
        }
    }
    Log::Error(line + "; running on an in-memory store, nothing will be kept");
    Use(PreferenceStore::InMemory());
    return false;
}

std::string DefaultDataDir() {
    fs::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The base directory rules ignore a relative XDG_DATA_HOME.
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* pw = getpwuid(getuid());
            home = pw && pw->pw_dir ? pw->pw_dir : ".";
        }
        base = fs::path(home) / ".local" / "share";
    }
    fs::path dir = base / "precinct";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) Log::Error("prefs: cannot create the data directory " + dir.string() + ": " + ec.message());
    return dir.string();
}

}  // namespace eng
