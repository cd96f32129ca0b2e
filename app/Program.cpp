#include "app/Program.h"

#include "app/ServicesSetup.h"

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/display/Display.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/BrowserPage.h"
#include "engine/platform/TouchKeyboard.h"
#include "engine/render/Renderer.h"
#include "engine/store/DataDir.h"
#include "engine/store/Prefs.h"
#include "engine/ui/BackKey.h"
#include "engine/ui/DrawUi.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiService.h"
#include "game/framework/RegisterFramework.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

namespace vornikapp {

namespace fs = std::filesystem;

namespace {

// The on-screen keyboard stands in as a text box over the bottom of the screen; typing goes into it,
// Enter confirms and Escape cancels.
void DrawKeyboard(engine::World& world, engine::Renderer& r) {
    auto* kb = world.FindService<engine::TouchKeyboard>();
    if (!kb || !kb->visible()) return;
    const float w = static_cast<float>(r.Width()), h = static_cast<float>(r.Height());
    const float boxH = h * 0.09f, margin = w * 0.04f;
    const engine::Rect box{margin, h - boxH - margin, w - 2 * margin, boxH};
    r.FillRect({0, box.y - margin, w, boxH + 2 * margin}, engine::Color{0.05f, 0.06f, 0.09f, 0.92f});
    r.FillRoundedRect(box, boxH * 0.2f, engine::Color{0.95f, 0.95f, 0.97f, 1});
    engine::TextStyle style;
    style.size = boxH * 0.42f;
    style.hAlign = engine::HAlign::Left;
    style.vAlign = engine::VAlign::Middle;
    const bool empty = kb->Text().empty();
    style.color = empty ? engine::Color{0.55f, 0.55f, 0.6f, 1} : engine::Color{0.1f, 0.1f, 0.12f, 1};
    std::string shown = empty                  ? kb->options().placeholder
                        : kb->options().secure ? std::string(kb->Text().size(), '*')
                                               : kb->Text();
    r.DrawText(shown + (empty ? "" : "|"), {box.x + margin, box.y, box.w - 2 * margin, box.h}, style);
}

}  // namespace

std::string FindContentDir(const std::string& flag, const char* argv0) {
    if (!flag.empty()) return flag;
    if (const char* env = std::getenv("VORNIK_CONTENT"); env && *env) return env;
    std::error_code ec;
    if (argv0) {
        const fs::path exe = fs::weakly_canonical(fs::path(argv0), ec).parent_path();
        for (const fs::path& candidate : {exe / "content", exe / ".." / "share" / "vornik" / "content"})
            if (fs::is_regular_file(candidate / "Scenes" / "Game.json", ec)) return candidate.string();
    }
    return VORNIK_DEFAULT_CONTENT_DIR;
}

Program::Program(Options options) : _options(std::move(options)) {}

Program::~Program() {
    Quit();
    // Services keep plain pointers to the renderer: take them back before it goes.
    if (_world) {
        _world->Service<engine::Display>().SetRenderer(nullptr);
        _world->Service<engine::UiService>().SetRenderer(nullptr);
    }
    _renderer.reset();
    _world.reset();
}

bool Program::Start() {
    _startedAt = std::chrono::steady_clock::now();
    const std::string dataDir = engine::ResolveDataDir(_options.dataDir);
    // Before the log: a second game on this folder must not touch anything of the first.
    std::string lockError;
    if (!_dataLock.Acquire(dataDir, lockError)) {
        std::cerr << "vornik: " << lockError << "\n";
        return false;
    }
    engine::LogLevel level = engine::LogLevel::Info;
    engine::Log::ParseLevel(_options.logLevel, level);
    engine::Log::Init(level, dataDir + "/vornik.log");

    _world = std::make_unique<engine::World>();
    engine::World& w = *_world;
    w.screen.width = _options.width;
    w.screen.height = _options.height;
    const uint64_t seed =
        _options.seed ? *_options.seed
                      : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    w.random().Seed(seed);
    engine::Log::Info("vornik {} starting (seed {}, data {})", VORNIK_VERSION, seed, dataDir);

    const engine::OpenResult opened = w.Service<engine::Prefs>().Open(engine::StorePath(dataDir));
    if (!opened.Ok()) {
        std::cerr << "vornik: cannot open the save store: " << opened.message << "\n";
        return false;
    }
    if (!opened.message.empty()) {
        engine::Log::Warn("{}", opened.message);
        if (!_options.driver) std::cerr << "vornik: " << opened.message << "\n";
    }

    w.SetContentRoot(_options.contentDir);
    SetUpServices(w, dataDir, _options.offline, _options.IsHeadless());
    // The event system exists before the scene, so input reaches the interface from the first frame.
    w.Service<engine::EventSystem>();
    w.Service<engine::Display>().AddLayer(
        engine::Display::kUiLayer, "ui",
        [](engine::World& world, engine::Renderer& r) { engine::DrawUi(world, r); });
    w.Service<engine::Display>().AddLayer(engine::Display::kOverlayLayer, "keyboard", DrawKeyboard);
    Vornik::RegisterGame(w.registry());

    // Headless runs keep an off-screen renderer too: layouts measure text with its fonts, and a
    // screenshot can be taken at any time. It draws only when a picture is asked for.
    if (!OpenRenderer(_options.IsHeadless())) return false;

    std::vector<std::string> errors;
    if (!engine::Templates::LoadScene(w, "Scenes/Game", errors)) {
        std::cerr << "vornik: the game scene has errors:\n";
        for (const auto& e : errors) std::cerr << "  " << e << "\n";
        return false;
    }
    _started = true;
    return true;
}

bool Program::OpenRenderer(bool headless) {
    if (_renderer && _renderer->IsOpen()) return true;
    _renderer = std::make_unique<engine::Renderer>();
    engine::RendererOptions ro;
    ro.width = _options.width;
    ro.height = _options.height;
    ro.headless = headless;
    if (!_renderer->Open(ro)) {
        const std::string& why = _renderer->openError();
        std::cerr << "vornik: cannot open the " << (headless ? "frame buffer" : "window") << ": "
                  << (why.empty() ? "see the log" : why) << "\n";
        if (_renderer->noDisplay())
            std::cerr
                << "vornik: to play without a window, run it with --headless and --seconds S (or --driver)\n";
        _renderer.reset();
        return false;
    }
    auto& display = _world->Service<engine::Display>();
    display.SetRenderer(_renderer.get());
    _world->Service<engine::UiService>().SetRenderer(_renderer.get());
    display.SetDrawEveryFrame(!headless);
    return true;
}

void Program::HandleWindowEvents() {
    if (!_renderer || _renderer->IsHeadless()) return;
    for (const engine::InputEvent& e : _renderer->PollEvents()) {
        switch (e.type) {
            case engine::InputEvent::Type::Quit:
                _quitRequested = true;
                break;
            case engine::InputEvent::Type::PointerDown:
                _world->Service<engine::EventSystem>().InjectPointer(engine::PointerAction::Down, e.position);
                break;
            case engine::InputEvent::Type::PointerMove:
                _world->Service<engine::EventSystem>().InjectPointer(engine::PointerAction::Move, e.position);
                break;
            case engine::InputEvent::Type::PointerUp:
                _world->Service<engine::EventSystem>().InjectPointer(engine::PointerAction::Up, e.position);
                break;
            case engine::InputEvent::Type::Text:
                _world->Service<engine::TouchKeyboard>().Type(e.text);
                break;
            case engine::InputEvent::Type::KeyPress: {
                auto& kb = _world->Service<engine::TouchKeyboard>();
                if (!kb.visible()) {
                    if (e.key == engine::Key::Escape) _world->Service<engine::BackKey>().Press();
                    break;
                }
                if (e.key == engine::Key::Enter)
                    kb.Confirm();
                else if (e.key == engine::Key::Escape)
                    kb.Cancel();
                else if (e.key == engine::Key::Backspace)
                    kb.Backspace();
                break;
            }
            case engine::InputEvent::Type::Pause:
                _world->Service<engine::AppLifecycle>().SetInBackground(true);
                break;
            case engine::InputEvent::Type::Resume:
                _world->Service<engine::AppLifecycle>().SetInBackground(false);
                break;
            default:
                break;  // pointer and keys reach the interface through its event system
        }
    }
}

void Program::Step(float realDt) {
    if (!_started || _quit) return;
    if (_renderer && !_renderer->IsHeadless()) {
        auto* kb = _world->FindService<engine::TouchKeyboard>();
        const bool typing = kb && kb->visible();
        if (typing != _textInput) _renderer->SetTextInput(_textInput = typing);
    }
    HandleWindowEvents();
    // In the background the game gets no frames, as a phone gives a backgrounded app none: the
    // fight and every timer wait, and the time away is measured by the clock on return.
    if (const auto* life = _world->FindService<engine::AppLifecycle>(); life && life->inBackground()) return;
    _world->Frame(realDt);
    // The log's time of this line, less the launch time, is the start-up a player waits through.
    if (++_frames == 1)
        engine::Log::Info("first frame {:.1f} ms after start",
                          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _startedAt)
                              .count());
    _realTime += realDt;
}

void Program::Quit() {
    if (!_started || _quit) return;
    _quit = true;
    _world->Quit();
    engine::KvStore& store = _world->Service<engine::Prefs>().store();
    store.ForceSave();
    if (store.FailedCommits() > 0) {
        const size_t unsaved = store.UnsavedCount();
        _saveFailure =
            fmt::format("vornik: the save store refused {} writes during this run ({}); {}",
                        store.FailedCommits(), store.LastWriteError(),
                        unsaved ? fmt::format("{} changed keys could not be saved and are lost", unsaved)
                                : std::string("everything was saved on a later try"));
        engine::Log::Error("{}", _saveFailure);
        std::cerr << _saveFailure << "\n";
    }
    engine::Log::Info("vornik stopped after {} frames", _frames);
}

bool Program::Screenshot(const std::string& path, std::string& error) {
    if (!_started) {
        error = "the game is not running";
        return false;
    }
    if (!_renderer && !OpenRenderer(true)) {
        error = "no renderer could be opened";
        return false;
    }
    return _world->Service<engine::Display>().Screenshot(path, error);
}

int Program::Run() {
    const bool headless = _options.IsHeadless();
    const int64_t frameLimit = _options.frames ? *_options.frames
                               : _options.seconds
                                   ? static_cast<int64_t>(*_options.seconds / kHeadlessStep + 0.5)
                                   : -1;
    if (headless && frameLimit < 0) {
        // A headless run without a limit would never end by itself.
        std::cerr << "vornik: --headless needs --frames or --seconds (or --driver)\n";
        return 2;
    }
    // One pass of the loop; false when the run is over.
    _lastFrame = std::chrono::steady_clock::now();
    auto frame = [this, headless, frameLimit]() {
        if (_quitRequested || (frameLimit >= 0 && _frames >= frameLimit)) return false;
        if (_stopFlag && *_stopFlag) {
            engine::Log::Info("stop requested by a signal: quitting");
            return false;
        }
        if (headless) {
            Step(kHeadlessStep);
            return true;
        }
        const auto now = std::chrono::steady_clock::now();
        const float dt = std::chrono::duration<float>(now - _lastFrame).count();
        _lastFrame = now;
        Step(dt);
        return true;
    };
    if (!headless && engine::BrowserPage::InBrowser()) {
        // The page paces the frames and keeps the game alive between them; this call does not
        // return. The hidden-page signal is where the game saves, as a page is closed, not quit.
        WatchPage();
        engine::BrowserPage::RunFrames([this, frame]() mutable {
            // A page on its way out (kept for the back button) may still get a frame: the game
            // stands still as it does in a window in the background.
            if (const auto* life = _world->FindService<engine::AppLifecycle>();
                life && life->inBackground()) {
                _lastFrame = std::chrono::steady_clock::now();
                return true;
            }
            if (frame()) return true;
            Finish();
            return false;
        });
        return 0;
    }
    while (frame()) {
        if (headless) continue;
        if (const auto* life = _world->FindService<engine::AppLifecycle>(); life && life->inBackground()) {
            // Nothing is drawn: wait for the window's news without spinning, and start the next
            // frame's delta afresh on return.
            std::this_thread::sleep_for(kBackgroundPoll);
            _lastFrame = std::chrono::steady_clock::now();
            continue;
        }
        _renderer->WaitForNextFrame();
    }
    return Finish();
}

std::vector<double> Program::RunRealTime(double seconds, bool paced) {
    std::vector<double> lengths;
    if (!_started || _quit || !_renderer || _renderer->IsHeadless()) return lengths;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto frameStart = start;
    _lastFrame = start;
    while (!_quitRequested && std::chrono::duration<double>(frameStart - start).count() < seconds) {
        const auto now = Clock::now();
        const float dt = std::chrono::duration<float>(now - _lastFrame).count();
        _lastFrame = now;
        Step(dt);
        if (paced) _renderer->WaitForNextFrame();
        const auto next = Clock::now();
        lengths.push_back(std::chrono::duration<double>(next - frameStart).count());
        frameStart = next;
    }
    return lengths;
}

int Program::Finish() {
    int code = 0;
    if (!_options.screenshot.empty()) {
        std::string error;
        if (!Screenshot(_options.screenshot, error)) {
            std::cerr << "vornik: screenshot failed: " << error << "\n";
            code = 1;
        }
    }
    Quit();
    return saveFailed() ? 1 : code;
}

void Program::WatchPage() {
    engine::BrowserPage::OnVisibilityChange([this](bool hidden) {
        if (!_started || _quit) return;
        // Going to the background is the save signal and stops the game's clock; coming back is
        // where the game decides on its welcome back.
        _world->Service<engine::AppLifecycle>().SetInBackground(hidden);
        if (hidden) {
            _world->Service<engine::Prefs>().store().ForceSave();
        } else {
            // The time away was counted on return: the next frame starts its delta afresh.
            _lastFrame = std::chrono::steady_clock::now();
        }
    });
}

}  // namespace vornikapp
