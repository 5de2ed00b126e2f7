/*
 * Passes game commands to the installed host and carries its answers back to a named game object.
 * Call records and forwards at once, while Answer only queues; the per-frame system later drains
 * that queue through DeliverDue. The host, the receiver name and the system share one static
 * state, whose first use also installs the system in the runtime.
 */
#include "engine/host/NativeHost.h"

#include "engine/core/Excerpt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace eng {
namespace {
// Answers nothing; the game runs without adverts or channel information.
class SilentHost : public NativeHost {
protected:
    void OnCall(const std::string& method, const std::string& parameter) override {
        Log::Line("native host: " + method + "(" + parameter + ") has no host to answer it");
    }
};

struct HostSystem : System {
    // OnFrame runs first, so an answer it queues with no delay still goes out in this same frame.
    void BeginFrame() override {
        NativeHost::Current().OnFrame();
        NativeHost::Current().DeliverDue();
    }
};

struct HostState {
    std::unique_ptr<NativeHost> host = std::make_unique<SilentHost>();
    std::string receiver;  // named by the game
    HostSystem system;
    bool registered = false;
};
HostState& S() {
    static HostState s;
    if (!s.registered) {
        // Set before Install, so a call that comes back here during installation does not install
        // the system twice.
        s.registered = true;
        Runtime::Get().Install(SystemSlot::Host, &s.system);
    }
    return s;
}
}  // namespace

void NativeHost::Call(const std::string& method, const std::string& parameter) {
    // Recorded before OnCall, so the host already finds the command in commands() while handling
    // it.
    commands_.push_back({method, parameter});
    OnCall(method, parameter);
}

void NativeHost::Answer(std::string method, std::string argument, int delayFrames) {
    pending_.push_back({std::move(method), std::move(argument), delayFrames < 0 ? 0 : delayFrames});
}

void NativeHost::DeliverDue() {
    // Answers queued while delivering wait for the next frame.
    std::vector<Pending> due;
    std::vector<Pending> later;
    for (auto& p : pending_) {
        // An answer queued with a delay of 2 is counted down by two passes and delivered by the
        // third.
        if (p.framesLeft <= 0) due.push_back(std::move(p));
        else { --p.framesLeft; later.push_back(std::move(p)); }
    }
    pending_ = std::move(later);
    for (auto& p : due) {
        // Looked up again for each answer, since the previous message may have changed which
        // objects exist. Without a receiver the answer is logged and dropped, not kept for later.
        GameObject* receiver = GameObject::Find(S().receiver);
        if (!receiver) {
            Log::Line("native host: no receiver '" + S().receiver + "' for " + Excerpt(p.method));
            continue;
        }
        if (!receiver->SendMessage(p.method, std::string(p.argument)))
            Log::Line("native host: the receiver has no method " + Excerpt(p.method));
    }
}

NativeHost& NativeHost::Current() { return *S().host; }
// Null brings back the silent host. Queued answers and recorded commands belong to the host object
// and go with the old one.
void NativeHost::Use(std::unique_ptr<NativeHost> host) { S().host = host ? std::move(host) : std::make_unique<SilentHost>(); }
void NativeHost::SetReceiverName(std::string name) { S().receiver = std::move(name); }
const std::string& NativeHost::ReceiverName() { return S().receiver; }

}  // namespace eng
