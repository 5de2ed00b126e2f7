#pragma once
// The loading screens: wait for the host's background picture, fill the bar in two
// steps, then run the caller's action. StartPanel ends by loading "Menu".
#include <functional>

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/BasePanel.h"

class LoadingPanelBase : public BasePanel {
public:
    eng::Handle<eng::Slider> slider;
    eng::Handle<eng::UIImage> bgImg;
    eng::Handle<eng::UIImage> fillImg;
    eng::Handle<eng::Text> loadText;
    float loadSpeed = 1.0f;

    static void Reflect(eng::TypeBuilder<LoadingPanelBase>& t);

protected:
    // Background black, bar hidden at 0, caption and fill transparent white.
    void ResetLook();
    // Asks the host for picture `which`; a non-empty picture starts the bar.
    void RequestPicture(int which);
    // The bar sequence; ends in Completed().
    eng::Routine LoadRoutine();
    virtual void Completed() = 0;
};

class LoadPanel : public LoadingPanelBase {
public:
    void Init() override {}
    void ShowPanel() override;
    void GoMain(std::function<void()> action);

    static void Reflect(eng::TypeBuilder<LoadPanel>& t) { t.Base<LoadingPanelBase>(); }

protected:
    void Completed() override;

private:
    std::function<void()> action_;
};
