/*
 * Points descriptor 2 at an unnamed temporary file while keeping a duplicate of the old
 * descriptor, so that Release can put the old one back and then read the file from its start.
 */
#include "engine/platform/StderrCapture.h"

#include <unistd.h>

#include <cstdio>

namespace eng {

StderrCapture::StderrCapture() {
    std::fflush(stderr);
    std::FILE* f = std::tmpfile();
    if (!f) return;
    saved_ = ::dup(STDERR_FILENO);
    if (saved_ < 0 || ::dup2(::fileno(f), STDERR_FILENO) < 0) {
        if (saved_ >= 0) ::close(saved_);
        saved_ = -1;
        std::fclose(f);
        return;
    }
    file_ = f;
}

std::string StderrCapture::Release() {
    if (!file_) return {};
    auto* f = static_cast<std::FILE*>(file_);
    // Text still buffered in stdio must reach the temporary file before descriptor 2 is switched
    // back.
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
    std::string text;
    std::rewind(f);
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    std::fclose(f);
    file_ = nullptr;
    return text;
}

StderrCapture::~StderrCapture() { Release(); }

}  // namespace eng
