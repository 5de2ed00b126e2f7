#pragma once
// The registry of open panels. Panels are found or built from "UI/<TypeName>" under the
// one root canvas ("UI/Canvas", kept across scene loads); closing a panel destroys it,
// so every opening after a close builds a fresh one.
#include <map>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ui/BasePanel.h"

class UIManager {
public:
    static UIManager& Instance();

    eng::Handle<eng::Transform> canvasTrans;
    std::map<std::string, eng::Handle<BasePanel>> panelDic;

    template <class T> T* ShowPanel();
    template <class T> T* GetPanel();
    template <class T> void HidePanel();

    // By type name, for tools and scripts: the registered panel, or null.
    BasePanel* FindPanel(const std::string& key);
    // The same without making the root canvas when there is none yet.
    static BasePanel* FindRegistered(const std::string& key);
    // The panel the player sees on top: the last active registered panel under the canvas
    // that is not on its way out. Null when there is none.
    BasePanel* TopPanel();
    // Escape / Back: the top panel's Cancel, when it takes the menu keys.
    bool CancelTopPanel();
    // One close button per screen: the top panel's shows, those of the panels under it
    // are veiled (faded out and let through, not switched off, so their own timing is
    // kept). Panels call it when they show and when they start hiding.
    void VeilLowerCloseButtons();

    // ShowPanel by type name, for callers that have no header for the panel (tools, tests).
    BasePanel* ShowPanelByName(const std::string& key);
    // Forgets the canvas and every panel without closing them (tests, after the world is gone).
    static void Reset();

private:
    UIManager() = default;
    static UIManager& Storage();
    void EnsureCanvas();
    BasePanel* Create(const std::string& key, bool toLast);
};

template <class T> T* UIManager::ShowPanel() {
    std::string key = eng::TypeName<T>();
    BasePanel* panel = FindPanel(key);
    if (panel) {
        eng::Log::Line("显示");
    } else {
        panel = Create(key, false);
        if (!panel) return nullptr;
    }
    T* typed = dynamic_cast<T*>(panel);
    if (!typed) return nullptr;
    typed->ShowPanel();
    return typed;
}

template <class T> T* UIManager::GetPanel() {
    std::string key = eng::TypeName<T>();
    if (BasePanel* panel = FindPanel(key)) return dynamic_cast<T*>(panel);
    BasePanel* panel = Create(key, true);
    if (!panel) return nullptr;
    panel->gameObject()->SetActive(false);
    return dynamic_cast<T*>(panel);
}

template <class T> void UIManager::HidePanel() {
    std::string key = eng::TypeName<T>();
    BasePanel* panel = FindPanel(key);
    if (!panel) return;
    eng::Handle<BasePanel> handle(panel);
    panel->HidePanel([this, key, handle] {
        eng::Log::Line("删除面板");
        if (BasePanel* p = handle.get()) eng::Destroy(p->gameObject());
        // Only this panel's entry goes: a fresh panel of the type may have replaced it.
        auto it = panelDic.find(key);
        if (it != panelDic.end() && (it->second == handle || !it->second)) panelDic.erase(it);
    });
}
