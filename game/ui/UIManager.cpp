/*
 * Keeps at most one registered panel per type name and builds missing ones from templates under a
 * root canvas that outlives scene loads. Instance makes sure the canvas exists, FindPanel looks a
 * panel up, and Create instantiates and registers one when the lookup fails. Sibling order under
 * the canvas decides which panel is on top, and that choice drives both the menu keys and the
 * veiling of close buttons. Code that must not create the canvas as a side effect goes through
 * Storage instead of Instance.
 */
#include "game/ui/UIManager.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusNavigator.h"

using namespace eng;

UIManager& UIManager::Storage() {
    static UIManager instance;
    return instance;
}

UIManager& UIManager::Instance() {
    UIManager& ui = Storage();
    ui.EnsureCanvas();
    return ui;
}

void UIManager::Reset() {
    Storage().panelDic.clear();
    Storage().canvasTrans = nullptr;
}

BasePanel* UIManager::FindRegistered(const std::string& key) { return Storage().FindPanel(key); }

void UIManager::EnsureCanvas() {
    // The handle turns null once the canvas is destroyed. Its panels went with it, so the registry
    // is emptied before a new canvas is built.
    if (canvasTrans) return;
    // Made on first use; made again only if something destroyed it (a reset between tests).
    panelDic.clear();
    GameObject* canvas = Instantiate(Resources::Load("UI/Canvas"));
    if (!canvas) {
        Log::Error("UIManager: the root canvas UI/Canvas is missing; panels go to a bare object");
        canvas = GameObject::Create("Canvas");
    }
    DontDestroyOnLoad(canvas);
    canvasTrans = canvas->transform();
    // Menus without a pointer: the canvas's navigator works the top panel's buttons.
    if (auto* keys = canvas->GetComponent<FocusNavigator>()) {
        // Both callbacks use Storage, so polling for keys cannot build a canvas.
        keys->enabledWhen = [] {
            BasePanel* top = Storage().TopPanel();
            return top && top->TakesMenuKeys();
        };
        keys->onCancel = [] { Storage().CancelTopPanel(); };
    }
}

// Walks the children from last to first, since later siblings draw over earlier ones. The registry
// check passes over a panel whose entry now points to a newer one of the same type.
BasePanel* UIManager::TopPanel() {
    if (!canvasTrans) return nullptr;
    for (int i = canvasTrans->childCount() - 1; i >= 0; --i) {
        GameObject* go = canvasTrans->GetChild(i)->gameObject();
        if (!go->activeInHierarchy() || go->IsDestroying()) continue;
        auto* panel = go->GetComponent<BasePanel>();
        if (!panel || panel->Hiding()) continue;
        auto it = panelDic.find(TypeNameOf(*panel));
        if (it != panelDic.end() && it->second.get() == panel) return panel;
    }
    return nullptr;
}

void UIManager::VeilLowerCloseButtons() {
    BasePanel* top = TopPanel();
    for (auto& [key, handle] : panelDic) {
        BasePanel* panel = handle.get();
        Button* close = panel ? panel->CloseButton() : nullptr;
        if (!close) continue;
        const bool veiled = panel != top;
        auto* group = close->gameObject()->GetComponent<CanvasGroup>();
        // A button that was never veiled needs no group, so one is added only at the first veiling
        // and reused afterwards.
        if (!group && !veiled) continue;
        if (!group) group = close->gameObject()->AddComponent<CanvasGroup>();
        group->alpha = veiled ? 0.0f : 1.0f;
        group->blocksRaycasts = !veiled;
    }
}

bool UIManager::CancelTopPanel() {
    BasePanel* top = TopPanel();
    // False tells the caller that no panel took the key: there is none, it declines menu keys, or
    // its Cancel refused.
    return top && top->TakesMenuKeys() && top->Cancel();
}

BasePanel* UIManager::FindPanel(const std::string& key) {
    auto it = panelDic.find(key);
    if (it == panelDic.end()) return nullptr;
    if (!it->second) {
        // Destroyed by something other than HidePanel: forget it rather than hand it out.
        panelDic.erase(it);
        return nullptr;
    }
    return it->second.get();
}

BasePanel* UIManager::Create(const std::string& key, bool toLast) {
    EnsureCanvas();
    auto prefab = Resources::Load("UI/" + key);
    if (!prefab) {
        Log::Error("UIManager: there is no panel template UI/" + key);
        return nullptr;
    }
    GameObject* go = Instantiate(prefab, canvasTrans.get());
    if (!go) return nullptr;
    // Last sibling means drawn on top and found first by TopPanel.
    if (toLast) go->transform()->SetAsLastSibling();
    BasePanel* panel = nullptr;
    // The exact type name must equal the key, because TopPanel later looks the panel up by that
    // name. A template without such a component is destroyed again and stays unregistered.
    for (const auto& c : go->components())
        if (auto* p = dynamic_cast<BasePanel*>(c.get()); p && TypeNameOf(*p) == key) panel = p;
    if (!panel) {
        Log::Error("UIManager: the template UI/" + key + " has no " + key + " component");
        Destroy(go);
        return nullptr;
    }
    panelDic[key] = panel;
    return panel;
}

BasePanel* UIManager::ShowPanelByName(const std::string& key) {
    BasePanel* panel = FindPanel(key);
    if (panel) {
        Log::Line("显示");
    } else {
        panel = Create(key, false);
        if (!panel) return nullptr;
    }
    // Runs for found and new panels alike, so a registered but inactive panel is shown again
    // without a rebuild.
    panel->ShowPanel();
    return panel;
}
