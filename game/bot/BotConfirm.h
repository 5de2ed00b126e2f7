#pragma once
// The bot's finger: what a player taps to go on, and the tap itself. On the hub that is
// the way to the chosen level (play, the outfit and weapon shops' next buttons, the level
// button, turning the level pages); in a mission, whichever dialogue stands in the way
// (the reload and rig-change dialogues, the objective, the pause dialogue, the
// full-screen map, a panel over the mission).
// A tap comes only after the thing has been on screen a moment, as a person reads first.
#include "engine/core/GameObject.h"

class BasePanel;

class BotConfirm {
public:
    enum class Step { Wait, Tap, NoBrawns };
    struct Choice {
        Step step = Step::Wait;
        eng::GameObject* target = nullptr;
    };

    float minRead = 0.6f, maxRead = 1.2f;  // seconds a new thing is looked at before the tap
    float retryDelay = 0.25f;              // after a tap that did not land (a panel still fading in)

    // The next tap on the way from the hub to mission `level` (1-based), with `top` the
    // panel on top (UIManager::TopPanel).
    static Choice NextMenuTap(BasePanel* top, int level);
    // The dialogue button the mission waits on, or null when it waits on none.
    static eng::GameObject* NextMissionTap(BasePanel* top);

    // Taps `target` once it has been seen long enough (unscaled seconds `now`); true when
    // a tap landed this frame.
    bool TapWhenReady(eng::GameObject* target, double now);
    void Forget();

    int taps() const { return taps_; }

private:
    eng::Handle<eng::GameObject> seen_;
    double tapAt_ = 0.0;
    int taps_ = 0;
};
