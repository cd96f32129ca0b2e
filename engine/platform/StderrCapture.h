#pragma once
#include <cstdio>
#include <string>

namespace engine {

// Keeps what the system libraries print on the standard error stream while they start (the sound
// library's complaints on a machine without a sound card, the display library's probing) out of the
// player's terminal: from construction to Finish, whatever reaches the stream goes to a scratch file
// instead, and Finish hands it back for the log. The game's own messages are written after Finish.
// Main thread only; nothing of ours may log in between.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Puts the stream back and returns what was caught (empty when nothing was, or the capture could
    // not be set up, in which case the text went to the stream as usual).
    std::string Finish();

private:
    int _saved = -1;
    std::FILE* _scratch = nullptr;
};

}  // namespace engine
