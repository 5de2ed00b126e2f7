// Spawners and wave mode: the spawn cap and interval, the warm-up and its announcements,
// the cycle of waves, the remaining count; and the followers' answer to a move command.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Text.h"
#include "game/npc/NPCSpawner.h"
#include "game/npc/WaveManager.h"
#include "game/player/WarmupText.h"
#include "game/player/WaveText.h"
#include "game/state/GameMode.h"
#include "tests/game/npc/NpcFixture.h"

using namespace eng;

namespace {
// Builds spawners, or a whole wave mode, from code and follows them through game time: warm-up,
// release, kills and the next wave. Waves creates the player, his read-outs and an inactive
// manager with its spawners, and activates the manager last; Wave supplies the table for one wave.
// Kills go through ApplyDamage, so the remaining count is reached the way it is in play, and
// clearing a wave starts the next warm-up. The tests share one short clip and one soldier
// template, both made in SetUp after the base fixture is ready.
class WaveTest : public NpcFixture {
protected:
    void SetUp() override {
        NpcFixture::SetUp();
        // 4800 samples in one channel at 48000 per second last a tenth of a second.
        clip_ = std::make_unique<AudioClip>("Test/Stinger", std::vector<float>(4800, 0.5f), 1, 48000);
        soldier = Template("Soldier");
    }
    void TearDown() override {
        // The base goes first because scene objects were given the raw clip_.get() pointer;
        // releasing the clip before them would leave it dangling.
        NpcFixture::TearDown();
        clip_.reset();
    }

    NPCSpawner* Spawner(Vector3 at) {
        GameObject* go = GameObject::Create("Spawner");
        go->transform()->SetPosition(at);
        auto* s = go->AddComponent<NPCSpawner>();
        s->NPCPrefab = soldier;
        return s;
    }

    template <class T>
    T* ReadOut(const char* name) {
        GameObject* go = GameObject::Create(name);
        // The Text is added first, so it is already on the object when the read-out component
        // arrives.
        go->AddComponent<Text>();
        return go->AddComponent<T>();
    }

    // Wave mode: the player with the four read-outs, one spawner per wave column.
    WaveManager* Waves(std::vector<MultiDimensionalInt> waves, int spawners = 1, float warmup = 2.0f) {
        // Chosen before the player is made, since his read-outs are hidden in other game types.
        Prefs::SetInt(GameMode::kGameTypeKey, GameMode::kWaveGameType);
        MakePlayer({0, 0, -15});
        vitals->waveUiObj = ReadOut<WaveText>("Wave");
        vitals->waveUiObjShadow = ReadOut<WaveText>("Wave Shadow");
        vitals->warmupUiObj = ReadOut<WarmupText>("Warmup");
        vitals->warmupUiObjShadow = ReadOut<WarmupText>("Warmup Shadow");
        GameObject* go = GameObject::Create("Wave Manager");
        // Kept inactive until the spawners, waves, warm-up time and clips are all filled in, so
        // the manager never starts on half a setup.
        go->SetActive(false);
        auto* m = go->AddComponent<WaveManager>();
        for (int i = 0; i < spawners; ++i) {
            NPCSpawner* s = Spawner({4.0f * i, 0, 5});
            // The link runs both ways, and the spawner's place in NpcSpawners is also its column
            // in each wave.
            s->WaveManager = m;
            m->NpcSpawners.emplace_back(s);
        }
        m->waves = std::move(waves);
        m->warmupTime = warmup;
        m->waveStartFx = clip_.get();
        m->waveEndFx = clip_.get();
        go->SetActive(true);
        return m;
    }
    // Each list holds one entry, so a wave made here covers spawner 0 only. The test with two
    // spawners relies on that.
    MultiDimensionalInt Wave(int count, int load = 3, float delay = 0.5f) {
        return {{count}, {load}, {delay}, {soldier}};
    }

    // Frames until `s` seconds of game time have passed (slow motion stretches them).
    static void GameSeconds(float s) {
        // Waits on the game clock instead of counting frames, because slow motion makes each frame
        // worth less game time. The small tolerance keeps rounding from adding a frame.
        const float end = Now() + s;
        while (Now() < end - 1e-4f) Frames(1);
    }

    std::string Warmup() const { return vitals->warmupUiObj->GetComponent<Text>()->text; }
    std::string WaveLine() const { return vitals->waveUiObj->GetComponent<Text>()->text; }

    static void KillAll(NPCSpawner* s) {
        // Loops over a copy, since a death can take its entry out of s->Npcs. The handles let an
        // NPC destroyed on the way be skipped.
        std::vector<Handle<AI>> living = s->Npcs;
        for (auto& npc : living)
            if (npc) npc->GetComponent<CharacterDamage>()->ApplyDamage(500, {0, 0, 1}, {}, nullptr, true, false);
    }

    std::unique_ptr<AudioClip> clip_;
    GameObject* soldier = nullptr;
};

TEST_F(WaveTest, ASpawnerKeepsToItsCapAndInterval) {
    MakePlayer({0, 0, -15});
    NPCSpawner* none = Spawner({-5, 0, 5});
    none->maxActiveNpcs = 0;
    NPCSpawner* two = Spawner({5, 0, 5});
    two->maxActiveNpcs = 2;
    // With unlimited spawning off, the count of 5 set below becomes the total for this spawner.
    two->unlimitedSpawning = false;
    two->NpcsToSpawn = 5;
    two->spawnDelay = 1.0f;
    Frames(2);
    EXPECT_EQ(two->Npcs.size(), 1u) << "the first comes at once";
    ASSERT_TRUE(two->NPCInstance);
    EXPECT_TRUE(two->NPCInstance->GetComponent<AI>()->spawned);
    EXPECT_EQ(two->NPCInstance->GetComponent<AI>()->NPCSpawnerComponent.get(), two);
    // Just short of the one-second interval; the 0.2 that follows carries the clock past it.
    Seconds(0.9f);
    EXPECT_EQ(two->Npcs.size(), 1u) << "not before the interval";
    Seconds(0.2f);
    EXPECT_EQ(two->Npcs.size(), 2u);
    // Three more intervals go by, but both places are taken, so the total stays at 2.
    Seconds(3.0f);
    EXPECT_EQ(two->Npcs.size(), 2u) << "never more than two alive";
    EXPECT_EQ(two->spawnedNpcAmt, 2);

    // Killing both lets one come at once and the next an interval later, up to five in all.
    for (int round = 0; round < 3; ++round) {
        KillAll(two);
        Frames(2);
        EXPECT_LE(two->Npcs.size(), 2u);
        Seconds(1.2f);
    }
    Seconds(3.0f);
    EXPECT_EQ(two->spawnedNpcAmt, 5) << "a count of five";
    EXPECT_TRUE(none->Npcs.empty());
    EXPECT_EQ(none->spawnedNpcAmt, 0) << "a cap of 0 never spawns";
}

TEST_F(WaveTest, FirstWaveCountsDownAtOnceWithoutWaveComplete) {
    WaveManager* m = Waves({Wave(2), Wave(1)});
    Frames(2);
    EXPECT_EQ(m->waveNumber, 1);
    EXPECT_EQ(m->NpcsToSpawn, 2);
    EXPECT_FALSE(vitals->warmupUiObj->waveComplete);
    // Two frames have already taken a little off the 2 seconds, and rounding still shows 2.
    EXPECT_EQ(Warmup(), "Warmup Time : 2");
    EXPECT_LT(m->countDown, 2.0f) << "the countdown runs from the first frame";
    EXPECT_EQ(WaveLine(), "Wave 1 - Remaining : 2");
    EXPECT_TRUE(m->NpcSpawners[0]->pauseSpawning);
    EXPECT_TRUE(m->NpcSpawners[0]->Npcs.empty()) << "nothing spawns during the warm-up";
    // Goes 0.1 past the warm-up of 2 seconds, enough for the release and the first spawn.
    Seconds(2.1f);
    EXPECT_FALSE(m->NpcSpawners[0]->pauseSpawning);
    EXPECT_EQ(Warmup(), "INCOMING WAVE");
    EXPECT_FALSE(m->NpcSpawners[0]->Npcs.empty());
    EXPECT_TRUE(m->NpcSpawners[0]->NPCInstance->GetComponent<AI>()->huntPlayer) << "wave NPCs hunt";
}

TEST_F(WaveTest, RemainingCountFallsByOnePerKillAndTheCycleRestarts) {
    // A delay of 0 lets all three soldiers appear within the half second that remains after the
    // one-second warm-up.
    WaveManager* m = Waves({Wave(3, 3, 0.0f), Wave(1)}, 1, 1.0f);
    Seconds(1.5f);
    NPCSpawner* s = m->NpcSpawners[0].get();
    ASSERT_EQ(s->Npcs.size(), 3u);
    EXPECT_EQ(vitals->waveUiObj->waveGui2, 3);
    for (int remaining = 2; remaining >= 1; --remaining) {
        // The front entry is looked up again in each round, after the frames below have let the
        // previous death be counted.
        s->Npcs.front()->GetComponent<CharacterDamage>()->ApplyDamage(500, {0, 0, 1}, {}, nullptr, true, false);
        Frames(2);  // two frames hold at least one physics step
        EXPECT_EQ(vitals->waveUiObj->waveGui2, remaining);
        EXPECT_EQ(vitals->waveUiObjShadow->waveGui2, remaining);
    }
    // One soldier is still alive, so the slow motion checked further down can only come with the
    // last kill.
    EXPECT_FALSE(vitals->bulletTimeActive);
    KillAll(s);
    Frames(1);
    EXPECT_EQ(m->waveNumber, 2);
    EXPECT_TRUE(vitals->warmupUiObj->waveComplete);
    EXPECT_EQ(Warmup(), "WAVE COMPLETE");
    EXPECT_TRUE(vitals->bulletTimeActive) << "the end stinger comes with a second of slow motion";
    EXPECT_EQ(WaveLine(), "Wave 2 - Remaining : 1");

    // The last kill started slow motion, so the wait has to be in game time; 2.9 stays just inside
    // the three-second hold.
    GameSeconds(2.9f);
    EXPECT_TRUE(vitals->warmupUiObj->waveComplete) << "held for three seconds";
    // Still exactly the full warm-up, which shows that not a single frame has been taken off it.
    EXPECT_EQ(m->countDown, 1.0f) << "with the countdown held";
    GameSeconds(0.2f);
    EXPECT_FALSE(vitals->warmupUiObj->waveComplete);
    EXPECT_EQ(Warmup(), "Warmup Time : 1");
    // About 4.6 seconds after the kill, past the 3 of the hold and the 1 of the warm-up, so the
    // second wave is out.
    GameSeconds(1.5f);
    ASSERT_EQ(s->Npcs.size(), 1u) << "a wave cleared during its release is followed by the next";
    while (vitals->bulletTimeActive) Frames(1);
    // The loop above let the earlier slow motion run out, so bulletTimeActive below belongs to
    // this kill.
    KillAll(s);
    Frames(1);
    EXPECT_EQ(m->waveNumber, 1) << "after the last wave the first comes again";
    EXPECT_EQ(Warmup(), "WAVE COMPLETE");
    EXPECT_TRUE(vitals->bulletTimeActive);
    EXPECT_EQ(m->NpcsToSpawn, 3);
}

TEST_F(WaveTest, ReadOutTexts) {
    struct Case {
        float seconds;
        bool begins, complete;
        const char* text;
    } cases[] = {{2.5f, false, false, "Warmup Time : 2"}, {3.5f, false, false, "Warmup Time : 4"},
                 {29.6f, false, false, "Warmup Time : 30"}, {-0.4f, false, false, "Warmup Time : 0"},
                 {-1.0f, true, false, "INCOMING WAVE"},     {30.0f, true, true, "WAVE COMPLETE"}};
    // One string serves all the cases, so Format has to replace the old text and not append to it.
    std::string out;
    for (const Case& c : cases) {
        // Halves round to the even number: 2.5 shows 2 and 3.5 shows 4. -0.4 shows 0 without a
        // minus sign, and when both flags are set, complete wins over begins.
        WarmupText::Format(c.seconds, c.begins, c.complete, out);
        EXPECT_EQ(out, c.text) << c.seconds;
    }
    WaveText::Format(3, 12, out);
    EXPECT_EQ(out, "Wave 3 - Remaining : 12");
}

TEST_F(WaveTest, TheReleaseFadesAndTheReadOutsShowOnlyInWaveMode) {
    WaveManager* m = Waves({Wave(1)}, 1, 0.5f);
    Frames(1);
    EXPECT_TRUE(vitals->waveUiObj->gameObject()->activeSelf());
    // About 2.85 seconds after the release the label is still drawn; 1.1 seconds later its alpha
    // has run down to 0 and it is switched off.
    Seconds(0.5f + 2.75f + 0.1f);
    Text* label = vitals->warmupUiObj->GetComponent<Text>();
    EXPECT_TRUE(label->enabled()) << "fading";
    Seconds(1.1f);
    EXPECT_FALSE(label->enabled()) << "faded out";
    EXPECT_LE(m->tempColor.a, 0.0f);

    Prefs::SetInt(GameMode::kGameTypeKey, 0);
    FPSPlayer* other = GameObject::Create("Other player")->AddComponent<FPSPlayer>();
    other->removePrefabRoot = false;
    other->waveUiObj = ReadOut<WaveText>("Wave 2");
    Frames(1);
    EXPECT_FALSE(other->waveUiObj->gameObject()->activeSelf()) << "hidden outside game type 2";
}

TEST_F(WaveTest, AnAllZeroWaveNeverCompletes) {
    WaveManager* m = Waves({Wave(0), Wave(1)}, 1, 0.5f);
    // Far beyond the 0.5 warm-up: with nothing spawned there is no kill to finish the wave, so its
    // number stays at 1.
    Seconds(10.0f);
    EXPECT_EQ(m->waveNumber, 1);
    EXPECT_EQ(m->NpcSpawners[0]->spawnedNpcAmt, 0);
    EXPECT_EQ(WaveLine(), "Wave 1 - Remaining : 0");
}

TEST_F(WaveTest, AWaveWithoutAnEntryForASpawnerMakesNothingThere) {
    // Two spawners against a wave with one column, so the total counts only spawner 0's soldier.
    WaveManager* m = Waves({Wave(1)}, 2, 0.5f);
    Seconds(1.5f);
    EXPECT_EQ(m->NpcsToSpawn, 1);
    EXPECT_EQ(m->NpcSpawners[0]->spawnedNpcAmt, 1);
    EXPECT_EQ(m->NpcSpawners[1]->spawnedNpcAmt, 0);
    // The message counts waves from 1 and spawners from 0, so spawner 1 is the second one.
    EXPECT_TRUE(Log::Contains("WaveManager: wave 1 has no entry for spawner 1"));
}

TEST_F(WaveTest, DeathsOutsideTheWaveDoNotCount) {
    WaveManager* m = Waves({Wave(2)}, 1, 0.5f);
    Seconds(1.5f);
    // Made outside any spawner, so its death must leave the wave's count alone.
    CharacterDamage* stranger = Armed("Stranger", {8, 0, 0}, false);
    Hit(stranger, 500);
    Frames(1);
    EXPECT_EQ(m->killedNpcs, 0);
    m->SetEnabled(false);
    m->NpcSpawners[0]->Npcs.front()->GetComponent<CharacterDamage>()->ApplyDamage(500, {0, 0, 1}, {}, nullptr,
                                                                                   true, false);
    Frames(1);
    EXPECT_EQ(m->killedNpcs, 0) << "a disabled manager counts nothing";
}

TEST_F(WaveTest, OneFollowerAnswersAMoveCommand) {
    MakePlayer({0, 0, -5});
    std::vector<AI*> followers;
    for (int i = 0; i < 3; ++i)
        followers.push_back(MakeNpc("Follower", {2.0f * i, 0, 0}, 0.0f, [&](AI& ai, NPCAttack&) {
            ai.factionNum = 1;
            ai.followPlayer = true;
            // Both fields get the same clip, so a reply sounds whichever of them is picked.
            ai.moveToFx1 = ai.moveToFx2 = clip_.get();
        }));
    Frames(2);
    Mixer& mixer = AudioSystem::Get().mixer();
    const int before = mixer.activeVoiceCount();
    registry->MoveFolowingNpcs({5, 0, 5});
    // All three followers have a clip to play, yet the number of voices may rise by just one,
    // while the order itself reaches every follower.
    EXPECT_EQ(mixer.activeVoiceCount(), before + 1);
    for (AI* f : followers) EXPECT_FALSE(f->followPlayer);
}
}  // namespace
