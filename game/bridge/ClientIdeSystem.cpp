/*
 * Funnels the Control overloads into five private routes, one per kind of callback, which all end
 * in ClientCell. An overload only prepares arguments: it adds the test prefix, writes a number as
 * text or fills in an empty parameter. The route then stores the callback in the matching member
 * of ClientIdeMessage, where the host's later answer picks it up. Picture and channel requests
 * queue up, while video, path and text requests have one slot per kind, where a new request
 * replaces the old callback.
 */
#include "game/bridge/ClientIdeSystem.h"

#include "engine/core/Log.h"
#include "engine/host/NativeHost.h"
#include "game/bridge/ClientIdeMessage.h"

using eng::Log;

namespace {
// With test set, "ADShowVideo" becomes "TestADShowVideo", the spelling of ClientIde::TestVideo
// that IS_CLIENT checks for.
std::string Tested(const std::string& name, bool test) { return test ? "Test" + name : name; }

// May return null, so callers test it before parking; the command itself is sent either way.
ClientIdeMessage* Receiver(const std::string& name) {
    ClientIdeMessage* r = ClientIdeMessage::Instance.get();
    // The receiver lives for the whole run; without one the answer has nobody to serve.
    if (!r) Log::Line("ClientIdeSystem: no receiver for the answer to " + name + "; its callback is dropped");
    return r;
}
}  // namespace

void ClientIdeSystem::Control(const std::string& name) { IS_CLIENT(name, "", nullptr); }
void ClientIdeSystem::Control(const std::string& name, bool test) { IS_CLIENT(Tested(name, test), "", nullptr); }
void ClientIdeSystem::Control(const std::string& name, const std::string& parameter) { IS_CLIENT(name, parameter, nullptr); }
void ClientIdeSystem::Control(const std::string& name, const std::string& parameter, bool test) {
    IS_CLIENT(Tested(name, test), parameter, nullptr);
}
void ClientIdeSystem::Control(const std::string& name, int index) { IS_CLIENT(name, std::to_string(index), nullptr); }
void ClientIdeSystem::Control(const std::string& name, const std::string& parameter, VideoCallback callback) {
    IS_CLIENT(name, parameter, std::move(callback));
}
void ClientIdeSystem::Control(const std::string& name, const std::string& parameter, bool test, VideoCallback callback) {
    IS_CLIENT(Tested(name, test), parameter, std::move(callback));
}
void ClientIdeSystem::Control(const std::string& name, const std::string& parameter, PictureCallback callback) {
    IS_CLIENT_IMG(name, parameter, std::move(callback));
}
void ClientIdeSystem::Control(const std::string& name, int parameter, PictureCallback callback) {
    IS_CLIENT_IMG(name, std::to_string(parameter), std::move(callback));
}
void ClientIdeSystem::Control(const std::string& name, ChannelCallback callback) {
    IS_CLIENT_CHANNEL(name, "", std::move(callback));
}
void ClientIdeSystem::Control(const std::string& name, const std::string& parameter, ChannelCallback callback) {
    IS_CLIENT_CHANNEL(name, parameter, std::move(callback));
}
void ClientIdeSystem::Control(const std::string& name, PathsCallback callback) { IS_AB_PATH(name, std::move(callback)); }
void ClientIdeSystem::Control(const std::string& name, TextCallback callback) { Is_RPK_YSVAL(name, std::move(callback)); }

void ClientIdeSystem::IS_CLIENT(const std::string& name, const std::string& parameter, VideoCallback callback) {
    Log::Line("<color=#005aff> ============== Cell: " + name + " , parame: " + parameter + " ============ </color>");
    // Only the two video commands touch Action. Other commands share this route, so showing a
    // toast while a video runs leaves the video's callback in place.
    if (name == ClientIde::Video || name == ClientIde::TestVideo) {
        if (auto* r = Receiver(name)) r->Action = std::move(callback);
    }
    ClientCell(name, parameter);
}

void ClientIdeSystem::IS_CLIENT_IMG(const std::string& name, const std::string& parameter, PictureCallback callback) {
    Log::Line("<color=#fbff11> ============== Cell: " + name + " , parame: " + parameter + " ============ </color>");
    // Answers are matched to callbacks by order, not by the picture number they carry, so the host
    // has to answer in the order of the requests.
    if (auto* r = Receiver(name)) r->ActionIMG.push_back(std::move(callback));
    ClientCell(name, parameter);
}

void ClientIdeSystem::IS_CLIENT_CHANNEL(const std::string& name, const std::string& parameter, ChannelCallback callback) {
    Log::Line("<color=#fbff00> ============== Cell: " + name + " , parame: " + parameter + " ============ </color>");
    // An empty callback is queued too; callChannel pops it and skips the call, which keeps later
    // answers lined up with their requests.
    if (auto* r = Receiver(name)) r->ActionCh.push_back(std::move(callback));
    ClientCell(name, parameter);
}

void ClientIdeSystem::IS_AB_PATH(const std::string& name, PathsCallback callback) {
    Log::Line("<color=#fbff00> ============== Cell: " + name + " , parame:  ============ </color>");
    if (auto* r = Receiver(name)) r->ActionAb = std::move(callback);
    ClientCell(name, "");
}

void ClientIdeSystem::Is_RPK_YSVAL(const std::string& name, TextCallback callback) {
    Log::Line("<color=#fbff00> ============== Cell: " + name + " , parame: 隐私政策内容 ============ </color>");
    // A second request before the answer leaves only the newer callback to be served.
    if (auto* r = Receiver(name)) r->ActionString = std::move(callback);
    ClientCell(name, "");
}

void ClientIdeSystem::ClientCell(const std::string& name, const std::string& parameter) {
    eng::NativeHost::Current().Call(name, parameter);
}
