/*
 * Owns the window and forwards the app loop's calls to it.
 */
#include "engine/platform/SdlApp.h"

namespace eng {

SdlApp::SdlApp() = default;
SdlApp::~SdlApp() { Shutdown(); }

bool SdlApp::Init(const std::string& title, int width, int height, std::string* error) {
    // A repeated call keeps the open window and ignores the new title and size.
    if (window_) return true;
    window_ = Window::Open(title, width, height, true, error);
    return window_ != nullptr;
}

bool SdlApp::PumpEvents(const std::function<void(const InputEvent&)>& fn) {
    return window_ && window_->PollEvents(fn);
}

void SdlApp::Present() {
    if (window_) window_->Swap();
}

Vector2 SdlApp::size() const {
    return window_ ? Vector2{float(window_->Width()), float(window_->Height())} : Vector2{};
}

// Does nothing without a window, so the destructor may follow an explicit Shutdown.
void SdlApp::Shutdown() { window_.reset(); }

}  // namespace eng
