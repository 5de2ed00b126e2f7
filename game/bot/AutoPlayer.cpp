#include "game/bot/AutoPlayer.h"

#include <cstdio>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/mission/LevelController.h"
#include "game/mission/LostPanel.h"
#include "game/mission/WinPanel.h"
#include "game/player/FPSPlayer.h"
#include "game/state/BrawnManager.h"
#include "game/state/Constants.h"
#include "game/ui/UIManager.h"
#include "game/weapons/HeldWeapon.h"

using namespace eng;

namespace {
constexpr double kSightInterval = 0.25;     // seconds between looks for the enemy
constexpr double kCivilianPatience = 0.8;   // seconds a civilian may block the line before a sidestep
constexpr double kProgressInterval = 1.5;   // seconds between progress checks while walking
constexpr float kProgress = 0.3f;           // metres a walk must make in that time
constexpr double kDodgeTime = 0.6;          // seconds of a sidestep
constexpr double kDrawInterval = 1.0;       // seconds between asks for a weapon in empty hands
constexpr double kPanelInterval = 0.1;      // seconds between looks at the panel on top
}  // namespace

AutoPlayer& AutoPlayer::Get() {
    static AutoPlayer bot;
    return bot;
}

AutoPlayer::AutoPlayer() = default;

void AutoPlayer::Begin(int level, int loopSeconds, EnterMission enterMission) {
    Runtime::Get().Install(SystemSlot::Game, this);
    phase_ = Phase::Menus;
    level_ = level;
    loopSeconds_ = enterMission ? loopSeconds : 0;
    enterMission_ = enterMission;
    loopStart_ = Time::unscaledTime();
    played_ = lost_ = 0;
    mission_ = nullptr;
    senses_.Detach();
    ForgetMission();
    summary_ = Summary{};
    summary_.mission = level;
}

void AutoPlayer::OnReset() {
    phase_ = Phase::Off;
    senses_.Detach();
    mission_ = nullptr;
    controls_ = BotControls{};
    confirm_ = BotConfirm{};  // a fresh finger: its tap count is the run's
    ForgetMission();
}

// What the bot had in mind for the mission it played, all of it in that mission's time.
void AutoPlayer::ForgetMission() {
    nav_.Forget();
    confirm_.Forget();
    enemy_ = nullptr;
    aimUntil_ = 0.0;
    topPanel_ = nullptr;
    panelsAt_ = 0.0;
    fireFrom_ = -1.0;
    nextPull_ = 0.0;
    holdStillUntil_ = 0.0;
    nextDraw_ = 0.0;
    visible_ = false;
    sightAt_ = 0.0;
    civilianSince_ = -1.0;
    dodgeUntil_ = 0.0;
    progressAt_ = 0.0;
    walking_ = false;
}

const char* AutoPlayer::ResultName(Result r) {
    switch (r) {
        case Result::Playing: return "playing";
        case Result::Won: return "won";
        case Result::Lost: return "lost";
        case Result::NoBrawns: return "not started (no brawns left)";
        case Result::Unfinished: return "unfinished";
    }
    return "?";
}

std::string AutoPlayer::SummaryLine() const {
    char line[256];
    std::snprintf(line, sizeof line, "autoplay: mission %d %s in %.2f s: kills %d, shots %d, hits %d, damage taken %.0f",
                  summary_.mission, ResultName(summary_.result), summary_.missionTime, summary_.kills, summary_.shots,
                  summary_.hits, static_cast<double>(summary_.damageTaken));
    return line;
}

void AutoPlayer::Finish(Result result) {
    controls_.Release();
    summary_.result = result;
    if (mission_) {
        summary_.missionTime = Time::time() - missionStart_;
        summary_.kills = Constants::killCounter;
    }
    phase_ = Phase::Done;
    std::printf("%s\n", SummaryLine().c_str());
    std::fflush(stdout);
    if (result == Result::Unfinished || NextInLoop(result)) return;
    Runtime::Get().RequestQuit(result == Result::Won && lost_ == 0 ? 0 : 1);
}

// In a loop with time left: the next mission's scene is asked for and the bot waits for it.
bool AutoPlayer::NextInLoop(Result result) {
    if (loopSeconds_ < 1 || (result != Result::Won && result != Result::Lost)) return false;
    ++played_;
    if (result == Result::Lost) ++lost_;
    double elapsed = Time::unscaledTime() - loopStart_;
    if (elapsed >= loopSeconds_) {
        std::printf("autoplay: loop of %d missions in %.0f s: won %d, lost %d\n", played_, elapsed, played_ - lost_,
                    lost_);
        std::fflush(stdout);
        return false;
    }
    // The outcome panel outlives its scene; it goes as its own buttons would take it away.
    UIManager::Instance().HidePanel<WinPanel>();
    UIManager::Instance().HidePanel<LostPanel>();
    int next = summary_.mission % LevelController::kMissions + 1;
    enterMission_(next);
    level_ = next;
    summary_ = Summary{};
    summary_.mission = next;
    senses_.Detach();
    ForgetMission();
    phase_ = Phase::Menus;  // mission_ still names the finished one until its scene goes
    return true;
}

void AutoPlayer::Abandon() {
    if (phase_ == Phase::Menus || phase_ == Phase::Mission) Finish(Result::Unfinished);
}

void AutoPlayer::BeginFrame() {
    if (phase_ != Phase::Menus && phase_ != Phase::Mission) return;
    controls_.NextFrame();
    // A running mission controller is the mission; it goes when its scene does.
    if (phase_ == Phase::Mission && !mission_) {
        senses_.Detach();
        phase_ = Phase::Menus;
    }
    if (phase_ == Phase::Menus) {
        if (LevelController::instance && LevelController::instance != mission_.get() && senses_.Attach()) {
            phase_ = Phase::Mission;
            mission_ = LevelController::instance;
            summary_.mission = Constants::level + 1;
            missionStart_ = Time::time();
            lastHealth_ = senses_.player()->hitPoints;
            lastHitTime_ = senses_.player()->hitTime;
            ForgetMission();
        } else {
            if (!mission_) Menus(Time::unscaledTime());  // else the last mission's scene is still going
            return;
        }
    }
    Mission();
}

// The panel on top, looked up a few times a second (unscaled seconds `now`), not every frame.
BasePanel* AutoPlayer::TopPanel(double now) {
    if (now >= panelsAt_) {
        topPanel_ = UIManager::Instance().TopPanel();
        panelsAt_ = now + kPanelInterval;
    }
    return topPanel_.get();
}

void AutoPlayer::Menus(double now) {
    int level = level_ > 0 ? level_ : Mathf::Clamp(BrawnManager::Instance().Levels(), 1, LevelController::kMissions);
    BotConfirm::Choice choice = BotConfirm::NextMenuTap(TopPanel(now), level);
    if (choice.step == BotConfirm::Step::NoBrawns) {
        summary_.mission = level;
        Finish(Result::NoBrawns);
    } else if (choice.step == BotConfirm::Step::Tap) {
        confirm_.TapWhenReady(choice.target, now);
    }
}

// What the bot notes of the player every mission frame: hit markers and lost health.
void AutoPlayer::Watch() {
    const FPSPlayer* p = senses_.player();
    if (p->hitTime != lastHitTime_) {
        lastHitTime_ = p->hitTime;
        ++summary_.hits;
    }
    if (p->hitPoints < lastHealth_) summary_.damageTaken += lastHealth_ - p->hitPoints;
    lastHealth_ = p->hitPoints;
}

void AutoPlayer::Mission() {
    if (!senses_.attached()) {
        // The rig went away with its scene (a restart): find the new one.
        controls_.Release();
        if (!senses_.Attach()) return;
    }
    Watch();
    const double now = Time::unscaledTime();
    BasePanel* top = TopPanel(now);
    if (dynamic_cast<WinPanel*>(top)) return Finish(Result::Won);
    if (dynamic_cast<LostPanel*>(top)) return Finish(Result::Lost);

    if (GameObject* button = BotConfirm::NextMissionTap(top)) {
        controls_.Release();
        confirm_.TapWhenReady(button, now);
        return;
    }
    // An NPC shooting at it from in sight comes first, else the target's nearest enemy.
    const BotEnemy* enemy = nullptr;
    if (Time::timeScale() > 0.0f) {
        enemy = senses_.Threat(Time::time(), kSightInterval);
        if (!enemy) enemy = senses_.NearestEnemy();
    }
    if (!enemy) {
        controls_.Release();
        return;
    }
    Fight(*enemy, Time::time());
}

void AutoPlayer::Fight(const BotEnemy& enemy, double now) {
    Transform* eye = senses_.eye();
    if (enemy.object.get() != enemy_.get() || now >= aimUntil_) {
        if (enemy.object.get() != enemy_.get()) fireFrom_ = -1.0;
        enemy_ = enemy.object;
        aimOffset_ = Random::insideUnitSphere() * tuning.aimSpread;
        aimUntil_ = now + tuning.aimHold;
    }
    float radius = 0.0f;
    Vector3 aimPoint = BotSenses::AimPoint(enemy, &radius) + aimOffset_ * radius;
    float error = 0.0f;
    Vector2 look = aim_.Turn(*senses_.look(), eye->position(), aimPoint, Time::deltaTime(), &error);
    // The view holds still a moment after each pull: the gun may fire a frame or two
    // later, and its shot must leave along the line that was checked.
    controls_.Look(now < holdStillUntil_ ? Vector2{} : look);
    LineOfFire line = BotSenses::Check(eye->position(), senses_.ShotDirection(), enemy, tuning.range, senses_.Spread(),
                                       senses_.Reach());
    controls_.Move(Walk(enemy, eye->position(), eye->eulerAngles().y, aimPoint, line.civilianInLine, now));
    // Only a settled view fires: while it turns, the shot leaves along another line than
    // the one just checked.
    bool clear = line.onEnemy && !line.civilianInLine && error <= tuning.steadyAim;
    if (!clear) fireFrom_ = -1.0;
    else if (fireFrom_ < 0.0) fireFrom_ = now + Random::Range(tuning.minReaction, tuning.maxReaction);

    // A pull is one frame down and at least one up, so single-shot weapons fire too.
    if (controls_.firing()) {
        controls_.Fire(false);
        return;
    }
    // Empty hands with a weapon to draw: draw it (once a second, while it comes up).
    if (senses_.EmptyHanded()) {
        if (now >= nextDraw_) {
            controls_.NextWeapon();
            nextDraw_ = now + kDrawInterval;
        }
        return;
    }
    const HeldWeapon* weapon = senses_.weapon();
    bool ready = !weapon || (!weapon->IsReloading() && !weapon->InFiringInterval());
    // An empty magazine with cartridges in reserve: reload rather than click.
    if (const WeaponBehavior* gun = senses_.gun();
        gun && gun->doReload && gun->bulletsLeft < 1 && gun->ammo > 0 && !weapon->IsReloading()) {
        controls_.Reload();
        return;
    }
    if (clear && now >= fireFrom_ && now >= nextPull_ && ready) {
        controls_.Fire(true);
        ++summary_.shots;
        nextPull_ = now + tuning.pullInterval;
        holdStillUntil_ = now + tuning.holdAfterPull;
    }
}

// Toward the enemy along the mesh: to the stand-off while it is in sight, closer while it
// is not. A civilian who keeps blocking the line, or a walk that goes nowhere (a corner,
// a kerb), gets a sidestep to one side (with a jump when stuck) and a new path.
Vector2 AutoPlayer::Walk(const BotEnemy& enemy, Vector3 eye, float yaw, Vector3 aimPoint, bool civilianInLine,
                         double now) {
    Vector3 at = senses_.position();
    if (now >= sightAt_) {
        visible_ = BotSenses::InSight(eye, aimPoint, enemy);
        sightAt_ = now + kSightInterval;
    }
    if (!civilianInLine) civilianSince_ = -1.0;
    else if (civilianSince_ < 0.0) civilianSince_ = now;
    else if (now - civilianSince_ > kCivilianPatience && now >= dodgeUntil_) Dodge(now, false);
    if (now >= progressAt_) {
        if (walking_ && (at - progressFrom_).magnitude() < kProgress) Dodge(now, true);
        progressFrom_ = at;
        progressAt_ = now + kProgressInterval;
        walking_ = false;
    }
    if (now < dodgeUntil_) return {dodgeSide_, 0.0f};
    float stop = visible_ ? tuning.standOff : tuning.closeIn;
    Vector2 move = nav_.Steer(at, yaw, enemy.object->transform()->position(), stop, now);
    walking_ = walking_ || move.magnitude() > 0.5f;
    return move;
}

void AutoPlayer::Dodge(double now, bool jump) {
    dodgeSide_ = Random::value() < 0.5f ? -1.0f : 1.0f;
    dodgeUntil_ = now + kDodgeTime;
    civilianSince_ = -1.0;
    if (jump) controls_.Jump();
    nav_.Forget();
}
