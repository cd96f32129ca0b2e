#include "engine/platform/BrowserPage.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace {

std::function<bool()> gFrame;
std::function<void(bool)> gVisibility;
std::function<std::string(const std::string&)> gRequests;
std::string gReply;  // kept until the next request: the page reads it after the call returns

}  // namespace

#ifdef __EMSCRIPTEN__

// The page's script (BrowserPage.js) calls these by name.
extern "C" {

EMSCRIPTEN_KEEPALIVE void vornik_page_visibility(int hidden) {
    if (gVisibility) gVisibility(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE const char* vornik_page_request(const char* line) {
    gReply = gRequests
                 ? gRequests(line ? line : "")
                 : std::string(R"({"ok":false,"code":"notAvailable","error":"the game is not running"})");
    return gReply.c_str();
}

}  // extern "C"

EM_JS(void, vornik_sync_storage, (), {
    if (Module.vornikPage) Module.vornikPage.syncStorage();
});

// What one frame cost the program, for the page's frame figures (the browser's own drawing comes on
// top).
EM_JS(void, vornik_frame_cost, (double ms), {
    if (Module.vornikPage) Module.vornikPage.frameCost(ms);
});

EM_JS(void, vornik_first_frame, (), {
    if (Module.vornikPage) Module.vornikPage.firstFrame();
});

bool BrowserPage::InBrowser() {
    return true;
}

void BrowserPage::RunFrames(std::function<bool()> frame) {
    gFrame = std::move(frame);
    // A rate of 0 follows the page's animation frames; the simulated infinite loop leaves the
    // caller's stack in place, so objects it owns live on between frames.
    emscripten_set_main_loop(
        [] {
            static bool first = true;
            const double start = emscripten_get_now();
            if (!gFrame()) {
                emscripten_cancel_main_loop();
                return;
            }
            vornik_frame_cost(emscripten_get_now() - start);
            if (first) vornik_first_frame();
            first = false;
        },
        0, true);
}

void BrowserPage::SyncStorage() {
    vornik_sync_storage();
}

#else

bool BrowserPage::InBrowser() {
    return false;
}

void BrowserPage::RunFrames(std::function<bool()> frame) {
    while (frame()) {
    }
}

void BrowserPage::SyncStorage() {}

#endif

void BrowserPage::OnVisibilityChange(std::function<void(bool hidden)> handler) {
    gVisibility = std::move(handler);
}

void BrowserPage::ServeRequests(std::function<std::string(const std::string& line)> handler) {
    gRequests = std::move(handler);
}

}  // namespace engine
