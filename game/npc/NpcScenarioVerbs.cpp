/*
 * Adds three scenario verbs and one condition, each as a pair of functions: the first checks the
 * written arguments, the second runs the step in the scene. Both return an empty string for
 * success and otherwise the message to show. Argument 0 is the verb itself, so the real arguments
 * start at 1. The run functions convert numbers with F without checking, relying on the first
 * function having passed them through Number.
 */
#include "game/npc/NpcScenarioVerbs.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/dev/DevScenarioVerbs.h"
#include "engine/host/ScenarioRunner.h"
#include "engine/physics/Rigidbody.h"
#include "game/npc/AI.h"
#include "game/npc/CharacterDamage.h"
#include "game/npc/LocationDamage.h"
#include "game/player/CameraControl.h"

using namespace eng;

namespace {

using Args = std::vector<std::string>;
using S = ScenarioRunner;

// Accepts a string only if strtod consumes all of it: "12.5" passes, while "12m" stops at the m
// and fails. Empty text, "nan", "inf" and values too large for a double are refused as well.
bool Number(const std::string& s) {
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size() && std::isfinite(d);
}

float F(const std::string& s) { return std::strtof(s.c_str(), nullptr); }

// Writing a field needs a context that can name objects; the bare object name is enough here,
// since it only shows up in the message for a field that is not a number.
class ByName : public WriteContext {
public:
    std::string PathOf(const GameObject* object) override { return object ? object->name : ""; }
};

GameObject* PlayerObject() {
    CameraControl* cam = CameraControl::Main();
    return cam ? cam->playerObj.get() : nullptr;
}

}  // namespace

void AddNpcScenarioVerbs() {
    S::AddVerb("spawn",
        [](const Args& a) -> std::string {
            const std::string usage = "spawn <NPC/prefab> <x> <y> <z> [<yaw>] [<name>]";
            if (a.size() < 5 || a.size() > 7 || a[1].rfind("NPC/", 0) != 0) return usage;
            // Checks indices 2 to 5, the position and the optional yaw. Index 6 is the name and
            // may be any text, so a name can only be given together with a yaw.
            for (size_t i = 2; i < std::min<size_t>(a.size(), 6); ++i)
                if (!Number(a[i])) return "'" + a[i] + "' is not a number";
            return "";
        },
        [](const S::Step& s) -> std::string {
            auto prefab = Resources::Load(s.args[1]);
            if (!prefab) return "no prefab '" + s.args[1] + "'";
            GameObject* go = Instantiate(prefab);
            if (!go) return "'" + s.args[1] + "' could not be built";
            go->transform()->SetPosition({F(s.args[2]), F(s.args[3]), F(s.args[4])});
            if (s.args.size() >= 6) go->transform()->SetEulerAngles({0, F(s.args[5]), 0});
            // Renaming lets later steps find this NPC by a name of its own, as hit and ai look
            // objects up by name.
            if (s.args.size() == 7) go->name = s.args[6];
            return "";
        });
    S::AddVerb("hit",
        [](const Args& a) { return a.size() == 3 && Number(a[2]) ? std::string() : std::string("hit <object> <damage>"); },
        [](const S::Step& s) -> std::string {
            GameObject* go = GameObject::Find(s.args[1]);
            if (!go) return "no active object '" + s.args[1] + "'";
            GameObject* player = PlayerObject();
            Transform* attacker = player ? player->transform() : nullptr;
            // Without a player the hit comes from 5 units down the z axis, which makes the
            // direction (0, 0, 1) and leaves the attacker null.
            const Vector3 from = attacker ? attacker->position() : go->transform()->position() - Vector3{0, 0, 5};
            const Vector3 dir = (go->transform()->position() - from).normalized();
            // A body part is tried first, so an object carrying both components takes the hit
            // through LocationDamage.
            if (auto* part = go->GetComponent<LocationDamage>()) {
                part->ApplyDamage(F(s.args[2]), dir, from, attacker, true, false);
                return "";
            }
            if (auto* npc = go->GetComponent<CharacterDamage>()) {
                npc->ApplyDamage(F(s.args[2]), dir, from, attacker, true, false, go->GetComponent<Rigidbody>(), 2.75f);
                return "";
            }
            return "'" + s.args[1] + "' is neither a body part nor an NPC";
        });
    S::AddVerb("hit-npcs",
        [](const Args& a) -> std::string {
            return (a.size() == 2 || a.size() == 3) && Number(a[1]) && F(a[1]) >= 0 ? "" : "hit-npcs <damage> [<part>]";
        },
        [](const S::Step& s) -> std::string {
            GameObject* player = PlayerObject();
            if (!player) return "no player";
            const Vector3 from = player->transform()->position();
            // The brains of the living (a ragdoll's is switched off), found before any falls.
            std::vector<Handle<AI>> living;
            // Handles are collected instead of acting at once, because a hit may change the scene;
            // each one is resolved again before its turn and skipped if it has gone.
            for (AI* npc : FindObjectsOfType<AI>())
                if (npc->isActiveAndEnabled()) living.emplace_back(npc);
            for (const Handle<AI>& h : living) {
                AI* npc = h.get();
                CharacterDamage* body = npc ? npc->GetComponent<CharacterDamage>() : nullptr;
                if (!body || body->dead()) continue;
                // Without a part name the damage goes straight to CharacterDamage; with one it
                // goes through that part's LocationDamage.
                if (s.args.size() == 2) {
                    body->ApplyDamage(F(s.args[1]), (npc->transform()->position() - from).normalized(), from,
                                      player->transform(), true, false);
                    continue;
                }
                LocationDamage* part = nullptr;
                // The loop does not stop at a match, so among parts of the same name the last one
                // found takes the hit.
                for (LocationDamage* p : npc->gameObject()->GetComponentsInChildren<LocationDamage>())
                    if (p->gameObject()->name == s.args[2]) part = p;
                // Ends the step at the first NPC lacking the part; those earlier in the list have
                // already been hit by then.
                if (!part) return npc->gameObject()->name + " has no body part '" + s.args[2] + "'";
                part->ApplyDamage(F(s.args[1]), (part->transform()->position() - from).normalized(), from,
                                  player->transform(), true, false);
            }
            return "";
        });
    S::AddCondition("ai",
        [](const Args& a) -> std::string {
            const std::string usage = "ai <object> <field> ==|!=|<|<=|>|>=|~ <number>";
            return a.size() == 5 && Number(a[4]) && IsComparison(a[3]) ? "" : usage;
        },
        [](const Args& a) -> std::string {
            GameObject* go = GameObject::Find(a[1]);
            AI* ai = go ? go->GetComponent<AI>() : nullptr;
            if (!ai) return "no active NPC '" + a[1] + "'";
            // The field is found by its reflected name, so the condition can read what AI
            // registers through reflection and nothing else.
            const TypeInfo* info = Types::Of(*ai);
            const FieldInfo* field = info ? info->FindField(a[2]) : nullptr;
            if (!field) return "AI has no field '" + a[2] + "'";
            ByName ctx;
            const Json j = field->write(ai, ctx);
            double got = 0;
            // Flags compare as 1 and 0, so `ai Guard huntPlayer == 1` holds when the flag is set.
            if (j.is_boolean()) got = j.get<bool>() ? 1 : 0;
            else if (j.is_number()) got = j.get<double>();
            else return a[2] + " is " + j.dump() + ", not a number";
            // On failure the message carries the value found, with six decimals: a field of 3
            // reads "found 3.000000".
            return CompareNumbers(got, a[3], std::strtod(a[4].c_str(), nullptr)) ? "" : "found " + std::to_string(got);
        });
}
