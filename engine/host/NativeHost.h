#pragma once
// The seam to the phone app's native layer. The game calls host methods by name with one
// text argument; the host answers later by naming a method of the receiver object, also
// with one text argument. Answers are delivered on the main thread between frames
// (before the frame's Update), to every component of the receiver object.
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct HostCommand {
    std::string method;
    std::string parameter;
};

class NativeHost {
public:
    virtual ~NativeHost() = default;

    // A command from the game; every command is kept in commands() for tools and tests.
    void Call(const std::string& method, const std::string& parameter);
    const std::vector<HostCommand>& commands() const { return commands_; }

    // Queues an answer for the receiver; it is delivered at the start of a later frame
    // (delayFrames 0 = the next frame).
    void Answer(std::string method, std::string argument, int delayFrames = 0);

    // The installed host (a logging host that never answers until one is installed).
    static NativeHost& Current();
    static void Use(std::unique_ptr<NativeHost> host);

    // Name of the object whose components receive the answers (the game names it; none
    // until then, and answers are logged as undeliverable).
    static void SetReceiverName(std::string name);
    static const std::string& ReceiverName();

    // Called once a frame before answers are delivered (overlays count down here).
    virtual void OnFrame() {}
    // Delivers the answers that are due; the host system calls this each frame.
    void DeliverDue();

protected:
    virtual void OnCall(const std::string& method, const std::string& parameter) = 0;

private:
    struct Pending {
        std::string method, argument;
        int framesLeft;
    };
    std::vector<HostCommand> commands_;
    std::vector<Pending> pending_;
};

}  // namespace eng
