#pragma once
// GameButton: relays a HUD control's pointer events to actions set in the scene. Each
// action sends a message to an object ({"target": "Player", "message": "PickGun"}); the
// object's components answer it in OnMessage.
#include <string>
#include <vector>

#include "engine/content/Reflect.h"
#include "engine/ui/PointerEvents.h"

struct GameButtonAction {
    eng::Handle<eng::GameObject> target;
    std::string message;
};

template <>
struct eng::FieldCodec<GameButtonAction> {
    static Json Write(const GameButtonAction& v, WriteContext& ctx);
};

// Read from content as {"target": <path>, "message": <text>}; the target resolves like any
// reference field.
template <>
struct eng::FieldPlan<GameButtonAction> {
    struct Stored {
        HandleValue<GameObject> target;
        std::string message;
    };
    static constexpr bool kReferences = true;
    static bool Decode(const Json& j, Stored& out, std::string& e);
    static Stored Capture(const GameButtonAction& v, CaptureContext& ctx);
    static void Apply(const Stored& s, GameButtonAction& v);
    static void Resolve(const Stored& s, GameButtonAction& v, BuildContext& ctx);
};

class GameButton : public eng::Component, public eng::PointerHandler {
public:
    std::vector<GameButtonAction> onPointerDown, onPointerUp, onPointerEnter;

    unsigned PointerKinds() const override { return eng::kPointerPress | eng::kPointerHover; }
    void OnPointerDown(const eng::PointerEventData& e) override;
    void OnPointerUp(const eng::PointerEventData& e) override;
    void OnPointerEnter(const eng::PointerEventData& e) override;

    static void Reflect(eng::TypeBuilder<GameButton>& t);

private:
    static void Run(const std::vector<GameButtonAction>& actions);
};
