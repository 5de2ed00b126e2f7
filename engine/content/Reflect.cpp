/*
 * Converts numbers, colours and object references between JSON and engine values, and keeps the
 * process-wide table of reflected component types. The readers return false with a message in
 * `error` when a value does not fit, leaving it to the caller to say where it came from. A textual
 * reference is split at its colon into a path and a type name, and the name is then matched
 * against an object's components. Types enter the table once through Types::Add, which also works
 * out the order in which content applies their fields; both Types::Find overloads return null for
 * a type that has not been added.
 */
#include "engine/content/FieldCodecs.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <unordered_map>

namespace eng {
namespace codec {

std::string TypeOfJson(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a bool";
        case Json::value_t::string: return "text";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        case Json::value_t::number_float:
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "a number";
        default: return "a value";
    }
}

// Needs exactly `n` numbers. All items are checked before the first write, so `out` is untouched
// on failure.
bool ReadFloats(const Json& j, float* out, int n, std::string& error) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) {
        error = "expected a list of " + std::to_string(n) + " numbers, found " + TypeOfJson(j);
        if (j.is_array()) error += " of " + std::to_string(j.size());
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (!j[i].is_number()) {
            error = "item " + std::to_string(i) + " is not a number";
            return false;
        }
    }
    for (int i = 0; i < n; ++i) out[i] = j[i].get<float>();
    return true;
}

// Each float widens to a double in the JSON, so 0.1f may print with extra digits, yet it reads
// back as the same float.
Json WriteFloats(const float* v, int n) {
    Json a = Json::array();
    for (int i = 0; i < n; ++i) a.push_back(v[i]);
    return a;
}

bool ReadColor(const Json& j, Color& out, std::string& error) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        int n = 0;
        bool ok = false;
        // `%n` stores how many characters were consumed. Requiring 6 rejects "#12345g", where the
        // last pair yields only "5" and the count stops at 5.
        if (s.size() == 7 && s[0] == '#') ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x%n", &r, &g, &b, &n) == 3 && n == 6;
        if (s.size() == 9 && s[0] == '#') ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x%n", &r, &g, &b, &a, &n) == 4 && n == 8;
        if (!ok) {
            error = "expected a colour like \"#rrggbb\" or \"#rrggbbaa\", found \"" + s + "\"";
            return false;
        }
        // Maps 0..255 to 0..1: "#ff0000" gives {1, 0, 0, 1}, as alpha starts at 255.
        out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Three items leave alpha at 1. List values are taken as they are, neither scaled nor
        // clamped.
        float v[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) {
                error = "colour item " + std::to_string(i) + " is not a number";
                return false;
            }
            v[i] = j[i].get<float>();
        }
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
    error = "expected a colour ([r, g, b, a] or \"#rrggbb\"), found " + TypeOfJson(j);
    return false;
}

Json WriteColor(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }

bool SplitReference(const std::string& text, std::string& path, std::string& typeName) {
    // The last colon separates the type, so "a:b:C" gives path "a:b" and type "C". Without a colon
    // the type name is empty.
    auto colon = text.rfind(':');
    if (colon == std::string::npos) {
        path = text;
        typeName.clear();
    } else {
        path = text.substr(0, colon);
        typeName = text.substr(colon + 1);
    }
    return true;
}

Component* FindComponentByTypeName(GameObject* go, const std::string& typeName) {
    for (const auto& c : go->components())
        if (TypeNameOf(*c) == typeName) return c.get();
    // A base type named in the file ("Collider" for a BoxCollider) matches through the registry.
    if (const TypeInfo* wanted = Types::Find(typeName))
        for (const auto& c : go->components())
            if (const TypeInfo* info = Types::Of(*c); info && info == wanted) return c.get();
    return nullptr;
}

Component* FindReferencedComponent(GameObject* go, const ObjectRef& ref) {
    if (!ref.exactType) return FindComponentByTypeName(go, ref.typeName);
    int rank = ref.rank;
    // `rank` drops only on an exact type match, thanks to the short circuit. With rank 1, the
    // first match is passed over and the second returned.
    for (const auto& c : go->components())
        if (typeid(*c) == *ref.exactType && rank-- == 0) return c.get();
    return nullptr;
}

}  // namespace codec

std::string ObjectRef::Text() const {
    std::string text = node >= 0 ? "object " + std::to_string(node) + " of the copy" : path;
    if (exactType) return text + ":" + TypeNameOf(*exactType);
    return typeName.empty() ? text : text + ":" + typeName;
}

namespace {
struct Registry {
    std::deque<TypeInfo> types;  // stable addresses
    std::unordered_map<std::string, const TypeInfo*> byName;
    std::unordered_map<std::type_index, const TypeInfo*> byType;
};
Registry& Reg() {
    static Registry r;
    return r;
}
}  // namespace

const TypeInfo& Types::Add(TypeInfo info) {
    auto& r = Reg();
    // Adding a type again returns the first entry and drops the new `info`, so pointers already
    // handed out stay valid.
    if (auto it = r.byType.find(info.type); it != r.byType.end()) return *it->second;
    r.types.push_back(std::move(info));
    TypeInfo* p = &r.types.back();
    // These point into the stored entry's `fields`, so that vector must not change from here on.
    for (const FieldInfo& f : p->fields) p->contentOrder.push_back(&f);
    std::sort(p->contentOrder.begin(), p->contentOrder.end(),
              [](const FieldInfo* a, const FieldInfo* b) { return a->name < b->name; });
    // Adds 1 for each name sorting before "enabled": fields "drag" and "mass" give 1.
    for (const FieldInfo* f : p->contentOrder) p->fieldsBeforeEnabled += f->name < "enabled";
    r.byName[p->name] = p;
    r.byType[p->type] = p;
    return *p;
}

const TypeInfo* Types::Find(std::string_view name) {
    auto& r = Reg();
    auto it = r.byName.find(std::string(name));
    return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* Types::Find(std::type_index type) {
    auto& r = Reg();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

}  // namespace eng
