#include "game/ui/LanguageManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/ui/LanguageTextComponent.h"

Language LanguageManager::FromSystemLanguage(eng::SystemLanguage system) {
    return system == eng::SystemLanguage::Chinese ? Language::Chinese : Language::English;
}

Language LanguageManager::DetectLanguage() { return FromSystemLanguage(eng::CurrentSystemLanguage()); }

void LanguageManager::ResetForTests() {
    isLoad = false;
    mLanguage = Language::English;
}

void LanguageManager::Awake() {
    // One manager per run: a later scene's copy goes at once and the choice stays.
    if (isLoad) {
        eng::Destroy(gameObject());
        return;
    }
    isLoad = true;
    eng::DontDestroyOnLoad(gameObject());
    mLanguage = DetectLanguage();
    // Awake runs while the scene is being built, so the scene being loaded gets it too.
    sceneLoadedToken_ = eng::SceneManager::AddSceneLoaded([](const eng::Scene&) { ChangLanguge(); });
    ChangLanguge();
}

void LanguageManager::OnDestroy() {
    if (sceneLoadedToken_) eng::SceneManager::RemoveSceneLoaded(sceneLoadedToken_);
    sceneLoadedToken_ = 0;
}

void LanguageManager::ChangLanguge() {
    eng::Log::Line(std::string("=======================") + (mLanguage == Language::Chinese ? "Chinese" : "English"));
    for (auto* c : eng::FindObjectsOfType<LanguageImageComponent>(true)) c->ChangLanguage(mLanguage);
    for (auto* c : eng::FindObjectsOfType<LanguageTextComponent>(true)) c->ChangLanguage(mLanguage);
    for (auto* c : eng::FindObjectsOfType<LanguageTextMeshComponent>(true)) c->ChangLanguage(mLanguage);
}
