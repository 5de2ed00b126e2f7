#pragma once
// The bot that plays a mission (--autoplay). It lives for the process as a game system
// and decides once a frame, at the start of the frame, before the player reads its
// controls: on the hub it taps its way to the level; in a mission it confirms whatever
// dialogue waits, else walks the navigation mesh to the nearest armed NPC shooting at the
// player from in sight, or else the nearest live enemy of the active target, turns the view onto it and pulls the trigger when the line of fire holds the
// enemy and no civilian. It drives the player only through the named controls
// (BotControls) and taps (BotConfirm); it reads the world to decide (BotSenses). When the
// outcome panel opens it prints one summary line and asks the app to quit: 0 after a
// win, 1 after a loss.
//
// Its choices that a person would vary (how long it reads a dialogue, how fast it reacts,
// where on the body it aims) come from eng::Random, so a seed replays a run exactly.
#include <string>

#include "engine/core/Runtime.h"
#include "game/bot/BotAim.h"
#include "game/bot/BotConfirm.h"
#include "game/bot/BotControls.h"
#include "game/bot/BotNavigate.h"
#include "game/bot/BotSenses.h"
#include "game/mission/LevelController.h"
#include "game/ui/BasePanel.h"

class AutoPlayer : public eng::System {
public:
    enum class Result { Playing, Won, Lost, NoBrawns, Unfinished };

    struct Summary {
        int mission = 0;           // 1-based
        Result result = Result::Playing;
        double missionTime = 0.0;  // game seconds from the mission's start to its outcome panel
        int kills = 0;
        int shots = 0;             // trigger pulls
        int hits = 0;              // hit markers the player's shots earned
        float damageTaken = 0.0f;
    };

    struct Tuning {
        float standOff = 6.0f;      // metres from the enemy at which the bot stops walking
        float range = 80.0f;        // farthest enemy it fires at
        float pullInterval = 0.1f;  // seconds between trigger pulls
        float minReaction = 0.15f, maxReaction = 0.35f;  // from a clear line to the first pull
        float aimSpread = 0.5f;     // of the body's half width, where on the body it aims
        float aimHold = 1.0f;       // seconds it keeps one aim point on the body
        float closeIn = 1.5f;       // metres it walks up to an enemy it cannot see
        float steadyAim = 1.0f;     // degrees the view may still have to turn when it fires
        float holdAfterPull = 0.15f;  // seconds the view holds still after a pull
    };
    Tuning tuning;

    static AutoPlayer& Get();

    // Starts playing. `level` 0: from the hub through the level select to the highest
    // unlocked level; 1..10: that mission, which the app has entered itself.
    // With `loopSeconds`, after each mission's outcome it enters the next mission through
    // `enterMission` (after the tenth the first) until that many game seconds have passed
    // since Begin, printing each mission's line and at the end one for the loop; it exits 0
    // when it won them all.
    using EnterMission = void (*)(int level);
    void Begin(int level, int loopSeconds = 0, EnterMission enterMission = nullptr);
    bool active() const { return phase_ != Phase::Off; }
    bool finished() const { return phase_ == Phase::Done; }
    // Ends a run that stopped before its mission did (a frame limit): the summary says
    // "unfinished". Nothing happens when the bot already finished or never began.
    void Abandon();

    const Summary& summary() const { return summary_; }
    int taps() const { return confirm_.taps(); }
    std::string SummaryLine() const;
    int missionsPlayed() const { return played_; }
    int missionsLost() const { return lost_; }
    static const char* ResultName(Result r);

    // ---- System
    void BeginFrame() override;
    void OnReset() override;

private:
    enum class Phase { Off, Menus, Mission, Done };
    AutoPlayer();
    void Menus(double now);
    void Mission();
    void Fight(const BotEnemy& enemy, double now);
    eng::Vector2 Walk(const BotEnemy& enemy, eng::Vector3 eye, float yaw, eng::Vector3 aimPoint, bool civilianInLine,
                      double now);
    void Dodge(double now, bool jump);
    void Watch();
    BasePanel* TopPanel(double now);
    void Finish(Result result);
    void ForgetMission();
    bool NextInLoop(Result result);

    Phase phase_ = Phase::Off;
    int level_ = 0;
    int loopSeconds_ = 0;
    EnterMission enterMission_ = nullptr;
    double loopStart_ = 0.0;
    int played_ = 0, lost_ = 0;           // missions of the loop so far
    Summary summary_;
    BotControls controls_;
    BotConfirm confirm_;
    BotAim aim_;
    BotNavigate nav_;
    BotSenses senses_;
    eng::Handle<LevelController> mission_;
    double missionStart_ = 0.0;
    float lastHealth_ = 0.0f;
    float lastHitTime_ = 0.0f;
    eng::Handle<eng::GameObject> enemy_;  // the enemy aimed at
    eng::Vector3 aimOffset_;
    double aimUntil_ = 0.0;
    double fireFrom_ = -1.0;              // the reaction to a clear line ends here
    double nextPull_ = 0.0;
    double holdStillUntil_ = 0.0;         // the view holds still after a pull until then
    double nextDraw_ = 0.0;               // the next ask for a weapon in empty hands
    bool visible_ = false;                // the enemy was in sight at the last look
    double sightAt_ = 0.0;                // the next look
    double civilianSince_ = -1.0;         // a civilian has stood in the line since then
    double dodgeUntil_ = 0.0;             // a sidestep lasts until then
    float dodgeSide_ = 1.0f;
    eng::Vector3 progressFrom_;           // where the last progress check found the player
    double progressAt_ = 0.0;             // the next progress check
    bool walking_ = false;                // it wanted to walk since the last check
    eng::Handle<BasePanel> topPanel_;     // the panel on top at the last look
    double panelsAt_ = 0.0;               // the next look at the panels
};
