// Field lists of the physics components, for prefabs and scenes.
#include "engine/physics/PhysicsTypes.h"

#include "engine/content/FieldCodecs.h"
#include "engine/content/Reflect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace eng {

namespace {
// Indexed by the numeric value of PhysicMaterialCombine, in both directions: ReadCombine casts the
// index to the enum and Write casts the enum to an index. The order here must therefore follow the
// enum, and a rule added there needs its name here at the same position, plus wider bounds in
// ReadCombine.
const char* const kCombineNames[] = {"Average", "Minimum", "Multiply", "Maximum"};

// Accepts a rule by name or by number, so "Multiply" and 2 both give
// PhysicMaterialCombine::Multiply. Names are matched exactly, including case. On failure `out` is
// left untouched and `e` holds the reason, without the key, which the caller puts in front.
bool ReadCombine(const Json& j, PhysicMaterialCombine& out, std::string& e) {
    if (j.is_string()) {
        for (int i = 0; i < 4; ++i)
            if (j.get<std::string>() == kCombineNames[i]) {
                out = static_cast<PhysicMaterialCombine>(i);
                return true;
            }
        e = "unknown combine rule '" + j.get<std::string>() + "' (Average, Minimum, Multiply or Maximum)";
        return false;
    }
    // The 0 to 3 bound keeps the cast on a declared enumerator, which Write later relies on when
    // it indexes kCombineNames. A number stored as floating point, such as 2.0, is not an integer
    // to the JSON library and falls through to the error.
    if (j.is_number_integer() && j.get<int>() >= 0 && j.get<int>() <= 3) {
        out = static_cast<PhysicMaterialCombine>(j.get<int>());
        return true;
    }
    e = "expected a combine rule (Average, Minimum, Multiply or Maximum), found " + codec::TypeOfJson(j);
    return false;
}
}  // namespace

// A material is written inline: {"dynamicFriction": 0.2, "frictionCombine": "Minimum", ...};
// keys left out keep their defaults.
template <>
struct FieldCodec<PhysicMaterial> {
    // Builds the result in a local and assigns it to `v` only after every key has been accepted,
    // so a failed read leaves `v` as it was.
    static bool Read(const Json& j, PhysicMaterial& v, std::string& e) {
        if (!j.is_object()) {
            e = "expected a material object, found " + codec::TypeOfJson(j);
            return false;
        }
        // Starts from the struct's defaults, not from the current value of `v`. Reading
        // {"dynamicFriction": 0.2} gives a static friction of 0.6 even if `v` held something else
        // before.
        PhysicMaterial m;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            // Points at the member of `m` that a numeric key fills, so the three float fields
            // share one type check and one assignment. Null means the key is not one of them and
            // is either a combine rule or unknown.
            float* number = k == "dynamicFriction" ? &m.dynamicFriction
                            : k == "staticFriction" ? &m.staticFriction
                            : k == "bounciness"     ? &m.bounciness
                                                    : nullptr;
            if (number) {
                if (!it->is_number()) {
                    e = k + ": expected a number, found " + codec::TypeOfJson(*it);
                    return false;
                }
                *number = it->get<float>();
            } else if (k == "frictionCombine" || k == "bounceCombine") {
                std::string inner;
                // The key picks which member ReadCombine writes to. Its message is then prefixed
                // with that key, as in "frictionCombine: unknown combine rule 'Min' ...".
                if (!ReadCombine(*it, k == "frictionCombine" ? m.frictionCombine : m.bounceCombine, inner)) {
                    e = k + ": " + inner;
                    return false;
                }
            } else {
                // An unknown key fails the whole material, so a misspelt field is reported instead
                // of quietly keeping its default.
                e = "unknown material field '" + k + "'";
                return false;
            }
        }
        v = m;
        return true;
    }
    // Writes all five fields, defaults included, and the rules by name, so the output reads back
    // through the string branch of ReadCombine.
    static Json Write(const PhysicMaterial& v, WriteContext&) {
        return Json{{"dynamicFriction", v.dynamicFriction},
                    {"staticFriction", v.staticFriction},
                    {"bounciness", v.bounciness},
                    {"frictionCombine", kCombineNames[static_cast<int>(v.frictionCombine)]},
                    {"bounceCombine", kCombineNames[static_cast<int>(v.bounceCombine)]}};
    }
};

// The properties shared by the collider types; each concrete type pulls them in with
// Base<Collider>(). Values go through the setters, not straight into members.
void Collider::Reflect(TypeBuilder<Collider>& t) {
    t.Property<bool>("isTrigger", [](const Collider& c) { return c.isTrigger(); },
                     [](Collider& c, const bool& v) { c.SetIsTrigger(v); });
    t.Property<Vector3>("center", [](const Collider& c) { return c.center(); },
                        [](Collider& c, const Vector3& v) { c.SetCenter(v); });
    // Needs the FieldCodec<PhysicMaterial> specialization to be declared above this point: C++
    // requires a specialization to come before the first use that would instantiate the template.
    t.Property<PhysicMaterial>("material", [](const Collider& c) { return c.material(); },
                               [](Collider& c, const PhysicMaterial& v) { c.SetMaterial(v); });
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    t.Base<Collider>();
    t.Property<Vector3>("size", [](const BoxCollider& c) { return c.size(); },
                        [](BoxCollider& c, const Vector3& v) { c.SetSize(v); });
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    t.Base<Collider>();
    t.Property<float>("radius", [](const SphereCollider& c) { return c.radius(); },
                      [](SphereCollider& c, const float& v) { c.SetRadius(v); });
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    t.Base<Collider>();
    t.Property<float>("radius", [](const CapsuleCollider& c) { return c.radius(); },
                      [](CapsuleCollider& c, const float& v) { c.SetRadius(v); });
    t.Property<float>("height", [](const CapsuleCollider& c) { return c.height(); },
                      [](CapsuleCollider& c, const float& v) { c.SetHeight(v); });
    t.Property<int>("direction", [](const CapsuleCollider& c) { return c.direction(); },
                    [](CapsuleCollider& c, const int& v) { c.SetDirection(v); });
}

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
    t.Base<Collider>();
    // SetMesh replaces both lists at once, so each of these two setters passes the collider's
    // other list back in. It takes them by value, which means the collider's own list is copied
    // before the member is overwritten. Indices are checked against the vertices present at that
    // moment, so vertices have to be applied first.
    t.Property<std::vector<Vector3>>("vertices", [](const MeshCollider& c) { return c.vertices(); },
                                     [](MeshCollider& c, const std::vector<Vector3>& v) { c.SetMesh(v, c.indices()); });
    t.Property<std::vector<int>>("indices", [](const MeshCollider& c) { return c.indices(); },
                                 [](MeshCollider& c, const std::vector<int>& v) { c.SetMesh(c.vertices(), v); });
    t.Property<bool>("convex", [](const MeshCollider& c) { return c.convex(); },
                     [](MeshCollider& c, const bool& v) { c.SetConvex(v); });
}

// The constraints value is a sum of bits: 80 is 16 + 64 and freezes rotation about X and Z,
// leaving the body free to turn about Y.
void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    t.Property<float>("mass", [](const Rigidbody& r) { return r.mass(); }, [](Rigidbody& r, const float& v) { r.SetMass(v); });
    t.Property<float>("drag", [](const Rigidbody& r) { return r.drag(); }, [](Rigidbody& r, const float& v) { r.SetDrag(v); });
    t.Property<float>("angularDrag", [](const Rigidbody& r) { return r.angularDrag(); },
                      [](Rigidbody& r, const float& v) { r.SetAngularDrag(v); });
    t.Property<bool>("useGravity", [](const Rigidbody& r) { return r.useGravity(); },
                     [](Rigidbody& r, const bool& v) { r.SetUseGravity(v); });
    t.Property<bool>("isKinematic", [](const Rigidbody& r) { return r.isKinematic(); },
                     [](Rigidbody& r, const bool& v) { r.SetIsKinematic(v); });
    t.Property<bool>("freezeRotation", [](const Rigidbody& r) { return r.freezeRotation(); },
                     [](Rigidbody& r, const bool& v) { r.SetFreezeRotation(v); });
    // RigidbodyConstraints bits: 2/4/8 freeze position X/Y/Z, 16/32/64 rotation X/Y/Z.
    t.Property<int>("constraints", [](const Rigidbody& r) { return r.constraints(); },
                    [](Rigidbody& r, const int& v) { r.SetConstraints(v); });
    // 0 = None, 1 = Interpolate.
    t.Property<RigidbodyInterpolation>("interpolation", [](const Rigidbody& r) { return r.interpolation(); },
                                       [](Rigidbody& r, const RigidbodyInterpolation& v) { r.SetInterpolation(v); });
    // 0 = Discrete, 1 = Continuous.
    t.Property<CollisionDetectionMode>(
        "collisionDetectionMode", [](const Rigidbody& r) { return r.collisionDetectionMode(); },
        [](Rigidbody& r, const CollisionDetectionMode& v) { r.SetCollisionDetectionMode(v); });
}

// Bound by member pointer, unlike the getter and setter pairs above, so no setter runs when these
// values are loaded.
void CharacterJoint::Reflect(TypeBuilder<CharacterJoint>& t) {
    t.Field("connectedBody", &CharacterJoint::connectedBody).Field("anchor", &CharacterJoint::anchor);
}

// Repeat calls do nothing. The flag is a plain bool without a lock, so calls must not overlap on
// different threads. Collider itself is not registered; its properties arrive through the four
// concrete colliders.
void RegisterPhysicsTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Types::Register<BoxCollider>();
    Types::Register<SphereCollider>();
    Types::Register<CapsuleCollider>();
    Types::Register<MeshCollider>();
    Types::Register<Rigidbody>();
    Types::Register<CharacterJoint>();
}

}  // namespace eng
