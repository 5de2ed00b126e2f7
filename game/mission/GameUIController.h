#pragma once
// The mission screen's controller: objective texts, the full-screen map, pausing, and the
// end of a mission, turned into the win or lose panel 1.5 s later. The HUD objects are
// scene data; the buttons the scene binds to operations are listed after them.
#include <string>

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class GameUIController : public eng::Component {
public:
    static inline GameUIController* instance = nullptr;

    eng::Handle<eng::GameObject> bikeControls;
    eng::Handle<eng::GameObject> shootingControls;
    eng::Handle<eng::GameObject> objectiveDialogue;
    eng::Handle<eng::Text> objectiveText;
    eng::Handle<eng::GameObject> loadingScreen;
    eng::Handle<eng::GameObject> missionCompleteDialogue;
    eng::Handle<eng::GameObject> missionFailedDialogue;
    eng::Handle<eng::Text> missionFailedReasonText;
    eng::Handle<eng::GameObject> pausedDialogue;
    eng::Handle<eng::GameObject> gunChangeButton;
    eng::Handle<eng::GameObject> bigmapCam;
    eng::Handle<eng::GameObject> cancelMapButton;
    eng::Handle<eng::GameObject> circleMiniMap;
    eng::Handle<eng::GameObject> mapSprite;
    eng::Handle<eng::GameObject> crossHair;

    // Scene bindings: which button runs which operation.
    eng::Handle<eng::Button> openMapButton;            // OpenMap
    eng::Handle<eng::Button> objectiveCloseButton;     // CloseObjectiveDialogue
    eng::Handle<eng::Button> pausedResumeButton;       // Resume
    eng::Handle<eng::Button> pausedRestartButton;      // Restart
    eng::Handle<eng::Button> pausedHomeButton;         // Home

    GameUIController();

    void OpenMap();
    void CloseMap();
    void GunChangeButtonAnim(bool isplay);
    void ShowObjectives(const std::string& obj);
    void CloseObjectiveDialogue();
    void MissionComplete();
    void MissionFailed(const std::string& reason);
    eng::Routine waitforShowDialogue(std::string status);
    void Restart();
    void Next();
    eng::Routine LoadNext();
    void Home();
    void Resume();
    void GamePaused();
    void RateUs() {}

    // Messages named after the operations above run them (MissionFailed takes its reason
    // as a text argument), so tools and scripts reach them with SendMessage.
    bool OnMessage(std::string_view message, const std::any& argument) override;

    static void Reflect(eng::TypeBuilder<GameUIController>& t);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    eng::Tween gunChangePulse_;
};
