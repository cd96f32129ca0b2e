#pragma once
#include <functional>
#include <string>

namespace engine {

// The web page the game runs in, when it runs in a browser. Everything that differs there from a
// desktop window goes through here: the browser owns the frame loop, the page can be hidden at any
// time (and then runs no more frames), saves live in the browser's storage, and a page asks the game
// questions through the driver protocol. Outside a browser InBrowser() is false and the rest does
// nothing, so callers need no build switches of their own.
class BrowserPage {
public:
    static bool InBrowser();

    // Calls `frame` on every animation frame of the page until it returns false. In a browser this
    // never returns: the page keeps the program alive, with the caller's stack, between frames.
    static void RunFrames(std::function<bool()> frame);

    // Called with true when the page is hidden or left (another tab, the phone's home screen, a
    // reload), with false when it is shown again. It runs inside the browser's event, at once: a
    // hidden page runs no frames, so this is the last chance to save. The save folder is written to
    // the browser's storage right after it returns.
    static void OnVisibilityChange(std::function<void(bool hidden)> handler);

    // Answers the page's driver requests (one JSON line in, one JSON line out). Unset, the page
    // gets an error reply.
    static void ServeRequests(std::function<std::string(const std::string& line)> handler);

    // Copies the save folder's changes to the browser's storage now. Writes are also copied on
    // their own, right after the event or frame that made them; this is for the moments that cannot
    // wait (the page going away).
    static void SyncStorage();
};

}  // namespace engine
