#include "game/input/GameButton.h"

#include "engine/content/FieldCodecs.h"
#include "engine/core/GameObject.h"

using namespace eng;

bool FieldCodec<GameButtonAction>::Read(const Json& j, GameButtonAction& v, ReadContext& ctx, std::string& e) {
    if (!j.is_object() || !j.contains("target") || !j.contains("message") || !j["message"].is_string()) {
        e = "expected {\"target\": <path>, \"message\": <text>}, found " + codec::TypeOfJson(j);
        return false;
    }
    v.message = j["message"].get<std::string>();
    return FieldCodec<Handle<GameObject>>::Read(j["target"], v.target, ctx, e);
}

Json FieldCodec<GameButtonAction>::Write(const GameButtonAction& v, WriteContext& ctx) {
    return Json{{"target", FieldCodec<Handle<GameObject>>::Write(v.target, ctx)}, {"message", v.message}};
}

void GameButton::Run(const std::vector<GameButtonAction>& actions) {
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
