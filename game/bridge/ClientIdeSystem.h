/*
 * Gives the game one name, Control, for its host commands and lets the argument types choose the
 * route. The class has only static methods and no state; waiting callbacks live in
 * ClientIdeMessage. The callback aliases differ in their argument, so a lambda's parameter type
 * decides which overload takes it. A lambda with an auto parameter can fit several and is then
 * ambiguous.
 */
#pragma once
// Sends named commands to the native host. Every call logs, parks its callback with the
// receiver (before sending, so an immediate answer still finds it) and sends.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/bridge/ChannelObj.h"

namespace eng {
// A declaration is enough, since a shared_ptr to an incomplete type may be named and passed
// around.
struct Sprite;
}

using VideoCallback = std::function<void(bool)>;
using PictureCallback = std::function<void(std::shared_ptr<eng::Sprite>)>;
using ChannelCallback = std::function<void(const ChannelObj&)>;
using PathsCallback = std::function<void(const std::vector<std::string>&)>;
using TextCallback = std::function<void(const std::string&)>;

class ClientIdeSystem {
public:
    static void Control(const std::string& name);
    static void Control(const std::string& name, bool test);
    static void Control(const std::string& name, const std::string& parameter);
    // Needed because a string literal converts to bool by a built-in conversion, which beats the
    // one to std::string: without this overload Control(name, "x") would pick the test flag. The
    // pointer must not be null.
    static void Control(const std::string& name, const char* parameter) { Control(name, std::string(parameter)); }
    static void Control(const std::string& name, const std::string& parameter, bool test);
    static void Control(const std::string& name, int index);
    static void Control(const std::string& name, const std::string& parameter, VideoCallback callback);
    static void Control(const std::string& name, const std::string& parameter, bool test, VideoCallback callback);
    static void Control(const std::string& name, const std::string& parameter, PictureCallback callback);
    static void Control(const std::string& name, int parameter, PictureCallback callback);
    static void Control(const std::string& name, ChannelCallback callback);
    static void Control(const std::string& name, const std::string& parameter, ChannelCallback callback);
    static void Control(const std::string& name, PathsCallback callback);
    static void Control(const std::string& name, TextCallback callback);

    // Invokes the host method named `name` with the one text argument.
    static void ClientCell(const std::string& name, const std::string& parameter);

private:
    static void IS_CLIENT(const std::string& name, const std::string& parameter, VideoCallback callback);
    static void IS_CLIENT_IMG(const std::string& name, const std::string& parameter, PictureCallback callback);
    static void IS_CLIENT_CHANNEL(const std::string& name, const std::string& parameter, ChannelCallback callback);
    static void IS_AB_PATH(const std::string& name, PathsCallback callback);
    static void Is_RPK_YSVAL(const std::string& name, TextCallback callback);
};
