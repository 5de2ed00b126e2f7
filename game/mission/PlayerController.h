#pragma once
// PlayerController: the two rigs of the chosen police character, on foot with a gun or on
// the motorbike.
//
//   creation   the chosen character's motorbike and police model, the minimap on the foot
//              rig, a random start point for all three
//   start      the screen fade, then (a frame later) the foot rig's HUD controls and the
//              health bar filled to the player's starting health
//   per frame  the foot rig rides along at the motorbike's "fpsPos" while the bike is out;
//              the health percentage under the bar
//   switching  PlayerSwitch toggles the rigs behind a fade and the change dialogue, which
//              stops time until its button (ChangeOK)
//
// The HUD asks `instance` which rig is out when the map closes; the player's vitals set the
// health bar on every hit.
#include <string>
#include <vector>

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/render/MinimapCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class LevelLoadFade;
class InputControl;
class Motorbike;

class PlayerController : public eng::Component {
public:
    static inline PlayerController* instance = nullptr;

    eng::Handle<eng::MinimapCamera> minimapPlayerScript;
    eng::Handle<eng::GameObject> fpsPlayer;
    std::vector<eng::Handle<eng::GameObject>> fpsPlayerObjects;
    std::vector<eng::Handle<eng::GameObject>> bikePlayer;  // by Constants::selectedCharacter
    eng::Handle<eng::GameObject> bikeCam;
    eng::Handle<eng::GameObject> fpsCamera;
    eng::Handle<eng::GameObject> levelLoadFadeObj;
    eng::Handle<eng::Slider> healthSlider;
    eng::Handle<eng::Text> healthPercentageText;
    std::vector<eng::Handle<eng::GameObject>> policeMen;  // by character; child 0 body, child 1 weapons
    bool isShootingMode = true;                           // true on foot, false on the motorbike
    std::vector<eng::Handle<eng::Transform>> playerPositions;
    eng::Handle<eng::GameObject> ChangeDialogue;
    eng::Handle<eng::GameObject> ReLoadDialogue;
    // Scene bindings: the HUD button that switches rigs and the dialogues' OK buttons.
    eng::Handle<eng::Button> switchButton;      // PlayerSwitch
    eng::Handle<eng::Button> changeOKButton;    // ChangeOK
    eng::Handle<eng::Button> reLoadOKButton;    // ReLoadOK

    PlayerController();

    void PlayerSwitch();
    void ShowChangeDialogue();
    void ChangeOK();
    void ReLoadOK();

    // The chosen character's motorbike (null when the scene has none for it).
    eng::GameObject* chosenBike() const;
    int startPoint() const { return r; }

    // value ÷ maximum × 100 to two decimals, halves to even, without trailing zeros, and "%".
    static std::string PercentText(float value, float maximum);

    // Messages named after the operations run them (scripts and HUD relays reach them).
    bool OnMessage(std::string_view message, const std::any& argument) override;
    static void Reflect(eng::TypeBuilder<PlayerController>& t);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    eng::Routine StartRoutine();
    void ShowRigControls(bool shooting);
    void PointMinimapAt(eng::GameObject* go);
    void SetAimingCrosshair(bool show);
    static void Show(const eng::Handle<eng::GameObject>& go, bool on);

    eng::Handle<LevelLoadFade> levelLoadFadeRef;
    eng::Handle<eng::GameObject> policeMan, policeManWeapons;
    eng::Handle<eng::Transform> bikeFpsPos_;  // the chosen bike's "fpsPos", found at creation
    eng::Handle<Motorbike> motorbike_;        // its drive, told when the rider gets on and off
    eng::Handle<InputControl> input_;         // the foot rig's controls (the switch key)
    int r = 0;
    float shownValue_ = -1.0f, shownMax_ = -1.0f;
};
