// The volumes that drive NPCs: a monster trigger wakes its NPCs when the player walks in,
// a move trigger sends its NPC on and shows the next leg.
#include <gtest/gtest.h>

#include "game/npc/NpcTriggers.h"
#include "tests/game/npc/NpcFixture.h"

using namespace eng;

namespace {
// Builds trigger volumes beside a player and NPCs, runs frames and reads back what the volumes
// changed. Volume assembles a trigger box around the component under test, and WalkTo puts the
// player inside one. The ambush test checks its NPCs before and after that step, while the move
// test has the player standing in the first leg from the start, so activating the leg is enough to
// set the guide going.
class NpcTriggerTest : public NpcFixture {
protected:
    template <class T>
    T* Volume(const std::string& name, Vector3 at, bool active = true) {
        GameObject* go = GameObject::Create(name);
        // Inactive while it is assembled, so T goes live with its box already in place. A caller
        // that passes active = false can fill in the links first too, as the first leg does.
        go->SetActive(false);
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize({3, 3, 3});
        box->SetIsTrigger(true);
        T* t = go->AddComponent<T>();
        go->SetActive(active);
        return t;
    }
    void WalkTo(Vector3 feet) {
        // The centre sits 1 above the feet: WalkTo({0, 0, -5}) gives (0, 1, -5), inside the Ambush
        // box, which spans z -6.5 to -3.5.
        player->transform()->SetPosition(feet + Vector3{0, 1, 0});
        Frames(3);
    }
};

TEST_F(NpcTriggerTest, MonsterTriggerWakesItsNpcsWhenThePlayerWalksIn) {
    MakePlayer({0, 0, -15});
    AI* a = MakeNpc("A", {5, 0, 5});
    AI* b = MakeNpc("B", {-5, 0, 5});
    auto* trigger = Volume<MonsterTrigger>("Ambush", {0, 1.5f, -5});
    trigger->npcsToTrigger = {a->gameObject(), b->gameObject()};
    // Reads false once the trigger is destroyed, where the raw pointer would dangle.
    Handle<MonsterTrigger> alive = trigger;
    Frames(2);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_FALSE(b->gameObject()->activeSelf());
    WalkTo({0, 0, -5});
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_TRUE(b->gameObject()->activeSelf());
    EXPECT_FALSE(alive) << "a trigger fires once";
}

TEST_F(NpcTriggerTest, MoveTriggerSendsItsNpcOnAndShowsTheNextLeg) {
    MakePlayer({0, 0, -15});
    AI* guide = MakeNpc("Guide", {0, 0, -10}, 0.0f, [](AI& ai, NPCAttack&) { ai.factionNum = 1; });
    GameObject* goal = GameObject::Create("Goal");
    goal->transform()->SetPosition({0, 0, 0});
    auto* second = Volume<MoveTrigger>("Leg2", {0, 1.5f, 0});
    second->isStartingTrigger = false;
    auto* first = Volume<MoveTrigger>("Leg1", {0, 1.5f, -15}, false);
    first->isStartingTrigger = true;
    first->npcToMove = guide;
    first->movePosition = goal->transform();
    first->runToGoal = true;
    first->nextMoveTrigger = second->gameObject();
    first->gameObject()->SetActive(true);
    Frames(2);
    EXPECT_TRUE(first->gameObject()->activeSelf()) << "the starting leg shows";
    EXPECT_FALSE(second->gameObject()->activeSelf()) << "later legs wait";
    Frames(10);  // the player stands in the first leg
    EXPECT_TRUE(first->moved());
    EXPECT_EQ(guide->startPosition, (Vector3{0, 0, 0}));
    EXPECT_TRUE(guide->orderedMove) << "runs to the goal";
    EXPECT_TRUE(second->gameObject()->activeSelf());
    // The guide has 10 units to cover, from z = -10 to 0.
    Seconds(6.0f);
    EXPECT_LT(Vector3::Distance(guide->transform()->position(), goal->transform()->position()), 2.5f);
    EXPECT_FALSE(first->gameObject()->activeSelf()) << "done once the guide is there";
}
}  // namespace
