#pragma once
// Trigger volumes of the mission scenes that drive NPCs; each reacts only to the player.
//
//   MonsterTrigger  keeps its NPCs switched off until the player walks in, then wakes
//                   them all and goes
//   MoveTrigger     a leg of an escorted walk: when the player stands in it the NPC walks
//                   (or runs) to movePosition with one of its follow lines and the next
//                   leg's trigger appears; once the NPC is there it turns to the player and
//                   this trigger hides. Only the starting leg shows at first.
#include <vector>

#include "engine/audio/AudioClipField.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class AI;

class MonsterTrigger : public eng::Component {
public:
    std::vector<eng::Handle<eng::GameObject>> npcsToTrigger;

    void OnTriggerEnter(eng::Collider* other) override;
    static void Reflect(eng::TypeBuilder<MonsterTrigger>& t);

protected:
    void Start() override;

private:
    bool triggered_ = false;
};

class MoveTrigger : public eng::Component {
public:
    MoveTrigger() { SetPhases(eng::Phase::Update); }

    eng::Handle<AI> npcToMove;
    eng::Handle<eng::Transform> movePosition;
    bool runToGoal = false;
    eng::Handle<eng::GameObject> nextMoveTrigger;
    bool isStartingTrigger = false;
    std::vector<eng::AudioClip*> followSnds;
    float followVol = 0.7f;

    bool moved() const { return moved_; }

    void OnTriggerStay(eng::Collider* other) override;
    static void Reflect(eng::TypeBuilder<MoveTrigger>& t);

protected:
    void Start() override;
    void Update() override;

private:
    bool moved_ = false;  // the NPC has been sent (once)
};
