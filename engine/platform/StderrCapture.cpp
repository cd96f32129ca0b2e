/*
 * Redirects the process's stderr descriptor into a temporary file until Finish restores it and
 * returns the text.
 */
#include "engine/platform/StderrCapture.h"

#include <unistd.h>

namespace engine {

StderrCapture::StderrCapture() {
    // Output buffered earlier must reach the real stderr, not the capture.
    std::fflush(stderr);
    _scratch = std::tmpfile();
    if (!_scratch) return;
    _saved = dup(STDERR_FILENO);
    // On failure both members are reset, which makes Finish return an empty string.
    if (_saved < 0 || dup2(fileno(_scratch), STDERR_FILENO) < 0) {
        if (_saved >= 0) close(_saved);
        _saved = -1;
        std::fclose(_scratch);
        _scratch = nullptr;
    }
}

StderrCapture::~StderrCapture() {
    Finish();
}

std::string StderrCapture::Finish() {
    // Also covers a repeated call, such as the destructor's after an explicit Finish.
    if (_saved < 0 || !_scratch) return {};
    // Pushes the last buffered output into the scratch file before the descriptor is switched
    // back.
    std::fflush(stderr);
    dup2(_saved, STDERR_FILENO);
    close(_saved);
    _saved = -1;
    std::string text;
    std::rewind(_scratch);
    char buffer[512];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, _scratch)) > 0) text.append(buffer, n);
    std::fclose(_scratch);
    _scratch = nullptr;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

}  // namespace engine
