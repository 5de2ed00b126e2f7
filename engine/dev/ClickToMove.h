#pragma once
// Sends the navigation agent on its object to a goal when the scene starts, and then to
// wherever the player clicks on the ground.
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"

namespace eng {

class ClickToMove : public Component {
public:
    ClickToMove() { SetPhases(Phase::Update); }
    Vector3 goal;
    bool hasGoal = false;
    static void Reflect(TypeBuilder<ClickToMove>& t);

protected:
    void Start() override;
    void Update() override;
};

// Tints the renderer on its object while any body is inside its trigger.
class TriggerTint : public Component {
public:
    Color insideColor{1, 0.2f, 0.2f, 0.6f};
    static void Reflect(TypeBuilder<TriggerTint>& t);
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
    int inside() const { return inside_; }

protected:
    void Awake() override;

private:
    void Show();
    Color outsideColor_;
    int inside_ = 0;
};

}  // namespace eng
