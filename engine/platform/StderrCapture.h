#pragma once
// Holds back what a library writes straight to the process's stderr (file descriptor 2)
// while one call runs, e.g. the sound library's complaints while the audio device is
// probed on a machine without a sound card. The caller decides afterwards whether the
// text matters (Release) or not (the destructor drops it).
#include <string>

namespace eng {

class StderrCapture {
public:
    StderrCapture();   // from here on, stderr goes to a temporary file
    ~StderrCapture();  // restores stderr; anything not released is dropped
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Restores stderr and returns what was written meanwhile (empty when the capture
    // could not be set up, in which case nothing was held back).
    std::string Release();

private:
    int saved_ = -1;
    void* file_ = nullptr;  // std::FILE*
};

}  // namespace eng
