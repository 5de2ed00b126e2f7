/*
 * Connects operations from the native bridge to panels. Awake installs a handler that passes the
 * operation name to AcceptOperate, which copies the matching template under this object; the
 * copy's FDScene or FDYScene then opens its panel in Start.
 */
#include "game/menu/JOperateFunction.h"

#include "engine/content/Content.h"
#include "engine/content/FieldCodecs.h"
#include "engine/core/Log.h"
#include "game/bridge/ClientIde.h"
#include "game/bridge/ClientIdeMessage.h"
#include "game/menu/FDPanel.h"
#include "game/menu/FDYPanel.h"
#include "game/ui/UIManager.h"

namespace {
// The handler registered with the receiver, so a later one replacing it is not undone.
eng::Handle<JOperateFunction>& Registered() {
    static eng::Handle<JOperateFunction> current;
    return current;
}
}  // namespace

void JOperateFunction::Awake() {
    eng::Handle<JOperateFunction> self(this);
    Registered() = self;
    // The handler holds a handle, so a call that comes after the component is gone does nothing.
    ClientIdeMessage::operateHandler = [self](const std::string& type) {
        if (JOperateFunction* f = self.get()) f->AcceptOperate(type);
    };
}

void JOperateFunction::OnDestroy() {
    // If A wakes, then B, and A is destroyed, the registered handle is B's, so A leaves B's
    // handler in place.
    if (Registered().get() == this) {
        Registered() = nullptr;
        ClientIdeMessage::operateHandler = nullptr;
    }
}

void JOperateFunction::AcceptOperate(const std::string& type) {
    eng::Log::Line("AcceptOperate: " + type);
    // An unknown operation is logged above and otherwise ignored, and Spawn skips a template that
    // is not set.
    if (type == JOperate::LBR) Spawn(LBR.get());
    else if (type == JOperate::RP) Spawn(RP.get());
}

void JOperateFunction::Spawn(eng::GameObject* original) {
    if (!original) return;
    eng::GameObject* copy = eng::Instantiate(original, transform());
    // Activated explicitly, so that a template kept inactive still yields a copy whose Start runs.
    if (copy) copy->SetActive(true);
}

void FDScene::Start() { UIManager::Instance().ShowPanel<FDPanel>(); }

void FDYScene::Start() { UIManager::Instance().ShowPanel<FDYPanel>(); }

void JOperateFunction::Reflect(eng::TypeBuilder<JOperateFunction>& t) {
    t.Field("LBR", &JOperateFunction::LBR).Field("RP", &JOperateFunction::RP);
}
