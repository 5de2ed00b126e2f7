/*
 * Turns JSON text into checked values and words each failure so that it points at the exact spot
 * in the document. A loader reads a file into a Json, then passes its parts through a Reader,
 * whose checks return false on a mismatch and all report through Fail. Paths for the messages are
 * put together with Member and Item as the loader goes deeper. The Reader's only state is the file
 * name and the error text, and an empty error text means all is well so far.
 */
#include "engine/anim/AnimJson.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace eng::animjson {

// A field at the top level has an empty parent and gets no leading dot.
std::string Member(std::string_view parent, std::string_view key) {
    if (parent.empty()) return std::string(key);
    std::string out(parent);
    out += '.';
    out += key;
    return out;
}

// Nests with Member: the item 0 of Member("curves[1]", "keys") is "curves[1].keys[0]".
std::string Item(std::string_view parent, size_t index) {
    return std::string(parent) + "[" + std::to_string(index) + "]";
}

// Worded to follow "found" in the messages. Binary and discarded values end up in the default.
std::string Describe(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "true/false";
        case Json::value_t::string: return "text";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "a number";
        default: return "an unreadable value";
    }
}

bool ReadFile(const std::string& file, Json& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": file not found or unreadable";
        return false;
    }
    std::stringstream text;
    // An empty file puts no text in the stream, so it fails in the parser as invalid JSON, not as
    // unreadable.
    text << in.rdbuf();
    // The parser throws on bad text; this is the load boundary, so it stops here.
    try {
        // Assigned only when the parse succeeds; on an error out keeps its old value.
        out = Json::parse(text.str());
    } catch (const std::exception& e) {
        error = file + ": not valid JSON: " + e.what();
        return false;
    }
    return true;
}

// Returns false in every case, also when the message is dropped, so a check can report and leave
// with one return statement.
bool Reader::Fail(std::string_view field, std::string_view message) {
    if (error_.empty()) {
        error_ = file_ + ": ";
        if (!field.empty()) {
            error_ += field;
            error_ += ": ";
        }
        error_ += message;
    }
    return false;
}

bool Reader::IsObject(const Json& j, std::string_view field) {
    if (j.is_object()) return true;
    return Fail(field, "expected an object, found " + Describe(j));
}

bool Reader::IsArray(const Json& j, std::string_view field) {
    if (j.is_array()) return true;
    return Fail(field, "expected a list, found " + Describe(j));
}

// Needs an object, so check with IsObject first: iterator keys do not exist for other types and
// asking for one throws.
bool Reader::OnlyKnown(const Json& obj, std::string_view field, std::initializer_list<std::string_view> known) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool found = false;
        for (std::string_view k : known) found = found || it.key() == k;
        if (!found) return Fail(Member(field, it.key()), "unknown field");
    }
    return true;
}

bool Reader::Float(const Json& obj, std::string_view at, const char* key, float& out, bool required) {
    // On a value that is not an object find returns end, so every key counts as absent and an
    // optional field passes unnoticed.
    auto it = obj.find(key);
    if (it == obj.end()) return required ? Fail(Member(at, key), "missing") : true;
    // A null is present, not absent, so it fails here even for an optional field.
    if (!it->is_number()) return Fail(Member(at, key), "expected a number, found " + Describe(*it));
    double v = it->get<double>();
    if (!std::isfinite(v)) return Fail(Member(at, key), "expected a finite number");
    out = static_cast<float>(v);
    return true;
}

bool Reader::Int(const Json& obj, std::string_view at, const char* key, int& out, bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) return required ? Fail(Member(at, key), "missing") : true;
    // Goes by how the number was parsed: 3 passes, while 3.0 is stored as a float and is refused.
    if (!it->is_number_integer()) return Fail(Member(at, key), "expected a whole number, found " + Describe(*it));
    out = it->get<int>();
    return true;
}

bool Reader::Bool(const Json& obj, std::string_view at, const char* key, bool& out, bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) return required ? Fail(Member(at, key), "missing") : true;
    if (!it->is_boolean()) return Fail(Member(at, key), "expected true or false, found " + Describe(*it));
    out = it->get<bool>();
    return true;
}

bool Reader::String(const Json& obj, std::string_view at, const char* key, std::string& out, bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) return required ? Fail(Member(at, key), "missing") : true;
    if (!it->is_string()) return Fail(Member(at, key), "expected text, found " + Describe(*it));
    out = it->get<std::string>();
    return true;
}

// The caller's array must have room for maxCount values, as the length is checked before anything
// is written.
bool Reader::Floats(const Json& j, std::string_view field, float* out, size_t minCount, size_t maxCount,
                    size_t& count) {
    // With limits 2 and 4 and five items the message reads "expected a list of 2 to 4 numbers,
    // found 5 items".
    auto expected = [&]() {
        return minCount == maxCount ? "expected a list of " + std::to_string(minCount) + " numbers"
                                    : "expected a list of " + std::to_string(minCount) + " to " +
                                          std::to_string(maxCount) + " numbers";
    };
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
        return Fail(field, expected() + ", found " + (j.is_array() ? std::to_string(j.size()) + " items" : Describe(j)));
    for (size_t i = 0; i < j.size(); ++i) {
        // A bad item stops the loop with the earlier ones already written and count unchanged, so
        // out is usable only after true.
        if (!j[i].is_number() || !std::isfinite(j[i].get<double>())) return Fail(Item(field, i), "expected a number");
        out[i] = static_cast<float>(j[i].get<double>());
    }
    count = j.size();
    return true;
}

bool ValidContentName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    size_t start = 0;
    // Takes one part between slashes per pass: "a/../b" yields "a", then "..", and is refused;
    // "a//b" fails on its empty middle part.
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return name.find('\\') == std::string_view::npos;
}

}  // namespace eng::animjson
