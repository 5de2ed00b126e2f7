/*
 * Keeps a walking rig and a motorbike in step and swaps the player between them. Awake picks the
 * bike and the police model by Constants::selectedCharacter and puts them with the foot rig at one
 * random start point; Start wires the buttons and launches a routine that hides the bike again
 * after a short wait. From then on PlayerSwitch reads the bike's active flag to choose the
 * direction of the swap, and Update carries the foot rig along with a ridden bike and refreshes
 * the health text. The time scale is shared state: the change dialogue sets it to 0 and the OK
 * handlers set it to 1.
 */
#include "game/mission/PlayerController.h"

#include <cmath>
#include <cstdio>

#include "engine/content/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/bridge/AdShow.h"
#include "game/mission/GameUIController.h"
#include "game/player/CameraControl.h"
#include "game/player/FPSPlayer.h"
#include "game/scenes/LevelLoadFade.h"
#include "game/state/Constants.h"
#include "game/input/InputControl.h"
#include "game/vehicles/ChaseCamera.h"
#include "game/vehicles/Motorbike.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/WeaponBehavior.h"

using namespace eng;

namespace {
constexpr float kSwitchFade = 1.5f;
constexpr const char* kRiderPlace = "fpsPos";
constexpr const char* kCameraTarget = "CameraTarget";

// A lookup that gives null instead of reading outside the list. With three entries, indexes 0 to 2
// reach the list, while -1 and 3 give null, so callers test the pointer and not the index.
template <class T>
T* At(const std::vector<Handle<T>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].get() : nullptr;
}
}  // namespace

void PlayerController::Reflect(TypeBuilder<PlayerController>& t) {
    t.Field("minimapPlayerScript", &PlayerController::minimapPlayerScript)
        .Field("fpsPlayer", &PlayerController::fpsPlayer)
        .Field("fpsPlayerObjects", &PlayerController::fpsPlayerObjects)
        .Field("bikePlayer", &PlayerController::bikePlayer)
        .Field("bikeCam", &PlayerController::bikeCam)
        .Field("fpsCamera", &PlayerController::fpsCamera)
        .Field("levelLoadFadeObj", &PlayerController::levelLoadFadeObj)
        .Field("healthSlider", &PlayerController::healthSlider)
        .Field("healthPercentageText", &PlayerController::healthPercentageText)
        .Field("policeMen", &PlayerController::policeMen)
        .Field("isShootingMode", &PlayerController::isShootingMode)
        .Field("playerPositions", &PlayerController::playerPositions)
        .Field("ChangeDialogue", &PlayerController::ChangeDialogue)
        .Field("ReLoadDialogue", &PlayerController::ReLoadDialogue)
        .Field("switchButton", &PlayerController::switchButton)
        .Field("changeOKButton", &PlayerController::changeOKButton)
        .Field("reLoadOKButton", &PlayerController::reLoadOKButton);
}

PlayerController::PlayerController() { SetPhases(Phase::Update); }

// An unset handle is skipped, so optional scene bindings can stay empty without a test at each
// call.
void PlayerController::Show(const Handle<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

GameObject* PlayerController::chosenBike() const { return At(bikePlayer, Constants::selectedCharacter); }

// ---- creation -------------------------------------------------------------------------------

void PlayerController::Awake() {
    // The controller that woke last holds `instance`. OnDestroy clears it only when it still names
    // the one being destroyed, so a newer controller is not wiped out by an older one going away.
    instance = this;
    const int chosen = Constants::selectedCharacter;

    // The whole list goes off before the chosen bike goes on, so whatever state the scene was
    // saved in, one bike at most is out.
    for (const auto& bike : bikePlayer) Show(bike, false);
    GameObject* bike = chosenBike();
    if (bike) {
        bike->SetActive(true);
        bikeFpsPos_ = bike->transform()->Find(kRiderPlace);
        motorbike_ = bike->GetComponent<Motorbike>();
        if (!bikeFpsPos_) Log::Line("PlayerController: the motorbike has no fpsPos; the rider stays where it is");
        if (ChaseCamera* chase = bikeCam ? bikeCam->GetComponent<ChaseCamera>() : nullptr) {
            Transform* target = bike->transform()->Find(kCameraTarget);
            chase->target = target ? target : bike->transform();
        }
    } else {
        Log::Line("PlayerController: no motorbike for character " + std::to_string(chosen));
    }

    if (GameObject* model = At(policeMen, chosen)) {
        model->SetActive(true);
        Transform* t = model->transform();
        // A model with fewer than two children leaves one or both handles empty, and PlayerSwitch
        // then has nothing to hide for them.
        if (t->childCount() > 0) policeMan = t->GetChild(0)->gameObject();
        if (t->childCount() > 1) policeManWeapons = t->GetChild(1)->gameObject();
    } else {
        Log::Line("PlayerController: no police model for character " + std::to_string(chosen));
    }

    PointMinimapAt(fpsPlayer.get());

    // With an empty list At returns null whatever `r` is, and the rigs keep the places the scene
    // gave them.
    r = Random::Range(0, static_cast<int>(playerPositions.size()));
    if (Transform* start = At(playerPositions, r)) {
        Vector3 p = start->position();
        Quaternion q = start->rotation();
        if (fpsPlayer) fpsPlayer->transform()->SetPositionAndRotation(p, q);
        // The model is posed before it is parented below, so it stands exactly at the foot rig
        // when the two are joined.
        if (GameObject* model = At(policeMen, chosen)) model->transform()->SetPositionAndRotation(p, q);
        if (bike) bike->transform()->SetPositionAndRotation(p, q);
    }
    // The officer's body walks with the foot rig from here on.
    if (GameObject* model = At(policeMen, chosen); model && fpsPlayer)
        model->transform()->SetParent(fpsPlayer->transform(), true);
    if (fpsPlayer) input_ = fpsPlayer->GetComponent<InputControl>();
    isShootingMode = true;
}

void PlayerController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// ---- start ----------------------------------------------------------------------------------

void PlayerController::Start() {
    if (switchButton) switchButton->onClick.AddListener([this] { PlayerSwitch(); });
    if (changeOKButton) changeOKButton->onClick.AddListener([this] { ChangeOK(); });
    if (reLoadOKButton) reLoadOKButton->onClick.AddListener([this] { ReLoadOK(); });
    StartCoroutine(StartRoutine());
}

Routine PlayerController::StartRoutine() {
    if (levelLoadFadeObj) {
        levelLoadFadeRef = levelLoadFadeObj->GetComponent<LevelLoadFade>();
        if (levelLoadFadeRef) {
            levelLoadFadeRef->LevelLoadFadeobj = levelLoadFadeObj;
            levelLoadFadeRef->fadeImage = levelLoadFadeObj->GetComponent<UIImage>();
        }
    }
    // The steps below depend on this pause: reading hitPoints sooner could size the health bar
    // from a value the vitals have not set yet.
    co_await WaitForSeconds{0.0f};
    ShowRigControls(true);
    // The bike has been on since Awake. It must be off before the first switch, because
    // PlayerSwitch takes an active bike to mean that the player is riding and wants to get off.
    if (GameObject* bike = chosenBike()) bike->SetActive(false);
    Show(bikeCam, false);
    // By now the player's vitals have taken the character's starting health.
    FPSPlayer* vitals = fpsPlayer ? fpsPlayer->GetComponent<FPSPlayer>() : nullptr;
    if (healthSlider && vitals) {
        healthSlider->SetMaxValue(vitals->hitPoints);
        healthSlider->SetValueWithoutNotify(healthSlider->maxValue());
    }
}

// ---- per frame ------------------------------------------------------------------------------

void PlayerController::Update() {
    // The keyboard's and gamepad's switch key does what the HUD's switch button does.
    if (input_ && input_->switchRigPress && Time::timeScale() > 0.0f) PlayerSwitch();
    // Only while riding: the bike rig is also on between its creation and the start
    // routine, when the foot rig must stay at its start point.
    GameObject* bike = chosenBike();
    // Only the position follows the bike. The foot rig's rotation is set afresh when the rider
    // steps off.
    if (!isShootingMode && bike && bike->activeSelf() && bikeFpsPos_ && fpsPlayer)
        fpsPlayer->transform()->SetPosition(bikeFpsPos_->position());

    if (!healthSlider || !healthPercentageText) return;
    float value = healthSlider->value(), maximum = healthSlider->maxValue();
    // The text is rebuilt only when one of the two numbers changes. Both remembered values begin
    // at -1, so even a bar at 0 of 0 is written once.
    if (value == shownValue_ && maximum == shownMax_) return;
    shownValue_ = value;
    shownMax_ = maximum;
    healthPercentageText->text = PercentText(value, maximum);
}

// For 1 of 3 the percent is 33.333..., the hundredths round to 3333 and the text is "33.33%". For
// 50 of 100 the buffer holds "50.00", which is trimmed to "50." and then to "50%".
std::string PlayerController::PercentText(float value, float maximum) {
    // An empty bar (no maximum yet) reads 0% rather than a division by zero.
    double percent = maximum > 0.0f ? static_cast<double>(value) / static_cast<double>(maximum) * 100.0 : 0.0;
    // nearbyint rounds to nearest with halves to even (the default rounding mode).
    double hundredths = std::nearbyint(percent * 100.0);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f", hundredths / 100.0);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // The decimal point also ends the loop above, so "100.00" stops at "100." and does not shrink
    // to "1".
    if (!s.empty() && s.back() == '.') s.pop_back();
    // A tiny negative value rounds to a negative zero: -0.001 of 100 prints as "-0.00" and is
    // trimmed to "-0".
    if (s == "-0") s = "0";
    return s + "%";
}

// ---- switching ------------------------------------------------------------------------------

void PlayerController::ShowRigControls(bool shooting) {
    GameUIController* hud = GameUIController::instance;
    if (!hud) return;
    Show(hud->bikeControls, !shooting);
    Show(hud->shootingControls, shooting);
}

// A null object leaves the minimap on the target it had.
void PlayerController::PointMinimapAt(GameObject* go) {
    if (minimapPlayerScript && go) minimapPlayerScript->target = go->transform();
}

// Goes from the main camera to its weapon object and on to the weapon in hand. A missing link ends
// the walk with nothing changed.
void PlayerController::SetAimingCrosshair(bool show) {
    // The weapon in hand (none with empty hands) shows or hides its aiming crosshair.
    CameraControl* camera = CameraControl::Main();
    PlayerWeapons* weapons = camera && camera->weaponObj ? camera->weaponObj->GetComponent<PlayerWeapons>() : nullptr;
    if (auto* weapon = weapons ? dynamic_cast<WeaponBehavior*>(weapons->CurrentWeapon()) : nullptr)
        weapon->showAimingCrosshair = show;
}

// The bike's active flag, not isShootingMode, decides the direction. The whole swap happens within
// this call, after the dialogue has stopped time, and Update ignores the switch key until an OK
// handler starts time again.
void PlayerController::PlayerSwitch() {
    GameObject* bike = chosenBike();
    if (!bike) {
        // A character without a motorbike in the scene stays on foot.
        Log::Line("PlayerController: no motorbike to switch to");
        return;
    }
    if (levelLoadFadeRef) levelLoadFadeRef->FadeAndLoadLevel(Color::black(), kSwitchFade, true);
    ShowChangeDialogue();
    if (bike->activeSelf()) {
        Log::Line("Gun");
        isShootingMode = true;
        // PrepareStepOff comes before the rider is placed and Dismount after, both while the bike
        // is still active; the bike goes off only when they are done.
        if (motorbike_) motorbike_->PrepareStepOff();
        if (fpsPlayer) {
            Transform* t = fpsPlayer->transform();
            // The rig is detached first, so the pose set below does not hang on a parent.
            t->SetParent(nullptr);
            Vector3 place = bikeFpsPos_ ? bikeFpsPos_->position() : bike->transform()->position();
            // The bike's heading only: a rider gets off upright, whatever the bike's lean.
            Vector3 heading = bike->transform()->forward();
            heading.y = 0.0f;
            // A bike pointing almost straight up or down leaves next to nothing once its height is
            // removed. Below a squared length of 1e-4 (a length of 0.01) there is no usable
            // direction, and the foot rig keeps its own rotation.
            Quaternion facing = heading.sqrMagnitude() > 1e-4f ? Quaternion::LookRotation(heading.normalized())
                                                               : t->rotation();
            t->SetPositionAndRotation(place, facing);
        }
        for (const auto& go : fpsPlayerObjects) Show(go, true);
        Show(bikeCam, false);
        if (motorbike_) motorbike_->Dismount();
        bike->SetActive(false);
        ShowRigControls(true);
        PointMinimapAt(fpsPlayer.get());
        SetAimingCrosshair(true);
        Show(policeMan, true);
        Show(policeManWeapons, true);
    } else {
        Log::Line("Moto");
        isShootingMode = false;
        // The crosshair is hidden while the foot rig's objects are still on; on the way back it is
        // shown only after they are on again.
        SetAimingCrosshair(false);
        if (fpsPlayer) {
            Transform* t = fpsPlayer->transform();
            // The bike comes to the player: it takes the foot rig's pose before it is activated,
            // so it does not appear at the place where it was last left.
            bike->transform()->SetPositionAndRotation(t->position(), t->rotation());
        }
        Show(bikeCam, true);
        for (const auto& go : fpsPlayerObjects) Show(go, false);
        // Keeps the rig's root on even if the list just hidden contains it, since Update moves it
        // with the bike and reads the switch key from its InputControl.
        if (fpsPlayer) fpsPlayer->SetActive(true);
        bike->SetActive(true);
        if (motorbike_) motorbike_->Mount(fpsPlayer.get());
        ShowRigControls(false);
        PointMinimapAt(bike);
        Show(policeMan, false);
        Show(policeManWeapons, false);
    }
}

void PlayerController::ShowChangeDialogue() {
    Show(ChangeDialogue, true);
    Time::SetTimeScale(0.0f);
}

void PlayerController::ChangeOK() {
    AdShow::AdInGame();
    Show(ChangeDialogue, false);
    Time::SetTimeScale(1.0f);
}

void PlayerController::ReLoadOK() {
    Show(ReLoadDialogue, false);
    Time::SetTimeScale(1.0f);
}

// Looks the name up in a table of member functions, with exact spelling and case. The argument is
// ignored, and false tells the sender that the name is not one of these operations.
bool PlayerController::OnMessage(std::string_view message, const std::any&) {
    static const std::pair<std::string_view, void (PlayerController::*)()> kOperations[] = {
        {"PlayerSwitch", &PlayerController::PlayerSwitch},
        {"ShowChangeDialogue", &PlayerController::ShowChangeDialogue},
        {"ChangeOK", &PlayerController::ChangeOK},
        {"ReLoadOK", &PlayerController::ReLoadOK},
    };
    for (const auto& [name, op] : kOperations)
        if (message == name) {
            (this->*op)();
            return true;
        }
    return false;
}
