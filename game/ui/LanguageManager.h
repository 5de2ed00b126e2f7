#pragma once
// The one language of the run, chosen from the device language by the first manager,
// and re-applied to every language component after each scene load.
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/platform/SystemLanguage.h"

enum class Language { English = 0, Chinese = 1 };

class LanguageManager : public eng::Component {
public:
    static inline Language mLanguage = Language::English;
    static inline bool isLoad = false;

    // Re-applies mLanguage to every image, text and 3D-text language component.
    static void ChangLanguge();
    // Chinese for any Chinese system language (simplified or traditional), else English.
    static Language FromSystemLanguage(eng::SystemLanguage system);
    static Language DetectLanguage();
    // Forgets the run's choice (tests start a fresh "run").
    static void ResetForTests();

    static void Reflect(eng::TypeBuilder<LanguageManager>&) {}

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int sceneLoadedToken_ = 0;
};
