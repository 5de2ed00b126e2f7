#pragma once
// Reading helpers shared by the clip and controller loaders (not part of the public API).
// Every problem is kept as "file: field: message", the field written as a path into the
// document ("curves[1].keys[0].time"), so a content author can go straight to it.
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace eng::animjson {

using Json = nlohmann::json;

std::string Member(std::string_view parent, std::string_view key);  // "a" + "b" -> "a.b"
std::string Item(std::string_view parent, size_t index);            // "a" + 2 -> "a[2]"
std::string Describe(const Json& j);                                // "text", "a number", ...

// Reads and parses a whole file; false with "file: ..." in error when missing or not JSON.
bool ReadFile(const std::string& file, Json& out, std::string& error);

class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Keeps the first problem only: later ones are usually consequences of it.
    bool Fail(std::string_view field, std::string_view message);

    bool IsObject(const Json& j, std::string_view field);
    bool IsArray(const Json& j, std::string_view field);
    // Every key of obj must be one of `known` (catches misspelt field names).
    bool OnlyKnown(const Json& obj, std::string_view field, std::initializer_list<std::string_view> known);

    // Optional fields keep `out` when absent; required ones fail.
    bool Float(const Json& obj, std::string_view at, const char* key, float& out, bool required = false);
    bool Int(const Json& obj, std::string_view at, const char* key, int& out, bool required = false);
    bool Bool(const Json& obj, std::string_view at, const char* key, bool& out, bool required = false);
    bool String(const Json& obj, std::string_view at, const char* key, std::string& out, bool required = false);
    // A list of numbers of length minCount..maxCount; count receives the length.
    bool Floats(const Json& j, std::string_view field, float* out, size_t minCount, size_t maxCount, size_t& count);

private:
    std::string file_;
    std::string error_;
};

// A content name is a relative path of non-empty parts, without "." or ".." parts or
// backslashes, so it always names a file under the content folder.
bool ValidContentName(std::string_view name);

// Reads a record of type T from a parsed document with read(json, reader); nothing and
// the reader's first problem in `error` when it does not fit.
template <class T, class ReadFn>
std::shared_ptr<T> ReadRecord(const Json& j, const std::string& source, std::string& error, ReadFn&& read) {
    Reader r(source);
    std::shared_ptr<T> record = read(j, r);
    error = r.error();
    return r.ok() ? record : nullptr;
}

// The same from JSON text.
template <class T, class ReadFn>
std::shared_ptr<T> ParseRecord(std::string_view text, const std::string& source, std::string& error, ReadFn&& read) {
    Json j;
    try {
        j = Json::parse(text);  // the load boundary: a parse error stops here
    } catch (const std::exception& e) {
        error = source + ": not valid JSON: " + e.what();
        return nullptr;
    }
    return ReadRecord<T>(j, source, error, read);
}

// The same from the file of a content name (`kind` names the record in messages).
template <class T, class ReadFn>
std::shared_ptr<T> LoadRecord(std::string_view kind, std::string_view name, const std::string& file, std::string& error,
                              ReadFn&& read) {
    if (!ValidContentName(name)) {
        error = std::string(kind) + " name '" + std::string(name) + "' is not a content path";
        return nullptr;
    }
    Json j;
    if (!ReadFile(file, j, error)) return nullptr;
    return ReadRecord<T>(j, file, error, read);
}

}  // namespace eng::animjson
