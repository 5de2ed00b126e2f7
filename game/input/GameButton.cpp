/*
 * Relays pointer events to other objects and moves the action lists between JSON and live fields.
 * Each handler passes its list to Run, which sends the messages. For content, Decode fills a
 * Stored, Apply copies it into the action and Resolve finishes the target with the build context.
 */
#include "game/input/GameButton.h"

#include "engine/content/FieldCodecs.h"
#include "engine/core/GameObject.h"

using namespace eng;

using TargetPlan = FieldPlan<Handle<GameObject>>;

bool FieldPlan<GameButtonAction>::Decode(const Json& j, Stored& out, std::string& e) {
    if (!j.is_object() || !j.contains("target") || !j.contains("message") || !j["message"].is_string()) {
        e = "expected {\"target\": <path>, \"message\": <text>}, found " + codec::TypeOfJson(j);
        return false;
    }
    // Written before the target is decoded, so out may be half filled when this returns false.
    out.message = j["message"].get<std::string>();
    return TargetPlan::Decode(j["target"], out.target, e);
}

FieldPlan<GameButtonAction>::Stored FieldPlan<GameButtonAction>::Capture(const GameButtonAction& v, CaptureContext& ctx) {
    return {TargetPlan::Capture(v.target, ctx), v.message};
}

void FieldPlan<GameButtonAction>::Apply(const Stored& s, GameButtonAction& v) {
    TargetPlan::Apply(s.target, v.target);
    v.message = s.message;
}

void FieldPlan<GameButtonAction>::Resolve(const Stored& s, GameButtonAction& v, BuildContext& ctx) {
    // Only the target needs the context; Apply sets the message in full.
    TargetPlan::Resolve(s.target, v.target, ctx);
}

Json FieldCodec<GameButtonAction>::Write(const GameButtonAction& v, WriteContext& ctx) {
    return Json{{"target", FieldCodec<Handle<GameObject>>::Write(v.target, ctx)}, {"message", v.message}};
}

void GameButton::Run(const std::vector<GameButtonAction>& actions) {
    // Runs in list order and skips an empty target, so the other actions still go out.
    for (const auto& a : actions)
        if (a.target) a.target->SendMessage(a.message);
}

void GameButton::OnPointerDown(const PointerEventData&) { Run(onPointerDown); }
void GameButton::OnPointerUp(const PointerEventData&) { Run(onPointerUp); }
void GameButton::OnPointerEnter(const PointerEventData&) { Run(onPointerEnter); }

void GameButton::Reflect(TypeBuilder<GameButton>& t) {
    t.Field("onPointerDown", &GameButton::onPointerDown)
        .Field("onPointerUp", &GameButton::onPointerUp)
        .Field("onPointerEnter", &GameButton::onPointerEnter);
}
