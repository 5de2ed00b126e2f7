/*
 * Registers the scenario verb "host" with two functions: check validates the words of a step, and
 * perform applies them to the running ScriptedHost. Both return an empty string for success and
 * otherwise the text of the error. The video, channel and image forms only set fields that later
 * answers read, while send answers at once.
 */
#include "game/bridge/HostVerbs.h"

#include "engine/host/NativeHost.h"
#include "engine/host/ScenarioRunner.h"
#include "game/bridge/ScriptedHost.h"

using eng::ScenarioRunner;

void AddBridgeScenarioVerbs() {
    auto check = [](const std::vector<std::string>& a) -> std::string {
        if (a.size() < 2) return "host needs video, channel, image or send";
        if (a[1] == "video")
            return a.size() == 3 && (a[2] == "success" || a[2] == "fail" || a[2] == "silent") ? "" : "host video success|fail|silent";
        if (a[1] == "channel") return a.size() >= 3 ? "" : "host channel <json>";
        if (a[1] == "image") return a.size() == 4 ? "" : "host image <n> none|builtin|<png path>";
        if (a[1] == "send") return a.size() >= 3 ? "" : "host send <message> <argument>";
        return "unknown host verb '" + a[1] + "'";
    };
    auto perform = [](const ScenarioRunner::Step& s) -> std::string {
        auto* host = dynamic_cast<ScriptedHost*>(&eng::NativeHost::Current());
        if (!host) return "the host of this run takes no scripted answers";
        // Indexes without testing the size, so it relies on check having accepted the step; "host
        // image 3 none" gives a[2] "3" and a[3] "none".
        const auto& a = s.args;
        if (a[1] == "video")
            host->video = a[2] == "success" ? ScriptedHost::Video::Success
                        : a[2] == "fail"    ? ScriptedHost::Video::Fail
                                            : ScriptedHost::Video::Silent;
        else if (a[1] == "channel") host->channel = s.RestAfter(2);
        else if (a[1] == "image") host->images[a[2]] = a[3];
        else if (a[1] == "send") host->Answer(a[2], s.RestAfter(3));
        return "";
    };
    ScenarioRunner::AddVerb("host", check, perform);
}
