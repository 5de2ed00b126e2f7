#pragma once
// Native advert views: a card and an icon the host's advert data is shown on.
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "game/bridge/OvlNaviteAdData.h"

class ADCanvasInfo : public eng::Component {
public:
    eng::Handle<eng::GameObject> View;
    OvlNaviteAdData data;  // what is on the card now

    void showNativeAD(const OvlNaviteAdData& ad);
    void Close();
    static void Reflect(eng::TypeBuilder<ADCanvasInfo>& t);
};

class ADCanvasIconInfo : public eng::Component {
public:
    eng::Handle<eng::GameObject> View;
    OvlNaviteAdData data;
    bool iconShown = true;

    void showNativeAD(const OvlNaviteAdData& ad);
    void setIconShow(bool show);
    void Close();
    static void Reflect(eng::TypeBuilder<ADCanvasIconInfo>& t);
};
