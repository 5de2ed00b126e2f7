// Spent shells come from the pool, lie for the time the weapon gives them and go back.
#include "PropsFixture.h"
#include "game/props/ShellEjection.h"

using namespace eng;

namespace {
class ShellTest : public PropsFixture {};
}  // namespace

TEST_F(ShellTest, ShellsArePooledRecycledAfterTheirTimeAndReused) {
    Floor();
    auto* proto = Block("Shell", {0, 1, 0}, {0.02f, 0.02f, 0.05f});
    proto->AddComponent<Rigidbody>();
    proto->AddComponent<ShellEjection>();
    ObjectPool* pool = Pool({{proto, 3}});
    Frames(1);
    std::vector<GameObject*> seen;
    // Shots come 0.1 s apart and shells last 0.5 s, so the three copies run out first: the fourth
    // shot, at 0.3 s, takes back the oldest shell before its time is up.
    for (int shot = 0; shot < 6; ++shot) {
        GameObject* s = pool->SpawnPooledObj(0, {0, 1.5f, 0}, Quaternion::identity());
        ASSERT_TRUE(s);
        s->GetComponent<ShellEjection>()->InitializeShell(0.5f);
        if (std::find(seen.begin(), seen.end(), s) == seen.end()) seen.push_back(s);
        Frames(6);  // automatic fire, 10 shots a second
    }
    EXPECT_EQ(seen.size(), 3u) << "six shots, three shells";
    EXPECT_EQ(LiveCopies(pool, 0), 3);
    // After the loop the shells are about 0.3, 0.2 and 0.1 s old. Another 0.55 s takes even the
    // youngest past its 0.5 s.
    Frames(int(0.55f / kFrame));
    EXPECT_EQ(LiveCopies(pool, 0), 0) << "each went back after its time";
    GameObject* again = pool->SpawnPooledObj(0, {0, 1.5f, 0}, Quaternion::identity());
    EXPECT_NE(std::find(seen.begin(), seen.end(), again), seen.end());
    EXPECT_FLOAT_EQ(again->GetComponent<ShellEjection>()->age(), 0.0f) << "a respawned shell starts afresh";
}
