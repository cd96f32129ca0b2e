#pragma once
#include "app/CommandLine.h"
#include "engine/store/DataDir.h"

#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class World;
class Renderer;
}  // namespace engine

namespace vornikapp {

// The running game: the world with the player's store, the content and the scene, stepped headless
// with a fixed step or in a window in real time.
class Program {
public:
    // The real step of headless runs: a run with the same seed and inputs repeats exactly.
    static constexpr float kHeadlessStep = 1.0f / 60.0f;
    // How often a window in the background looks for the news that it is back.
    static constexpr std::chrono::milliseconds kBackgroundPoll{50};

    explicit Program(Options options);
    ~Program();

    // Opens logs, the store, the content and the scene. False with a message printed when the game
    // cannot start (a broken scene, a store that cannot be opened).
    bool Start();
    // One frame of `realDt` seconds (headless: kHeadlessStep); none while the application is in the
    // background (engine::AppLifecycle), only the window's news.
    void Step(float realDt);
    // Quit hooks (the game saves), then the scene is torn down. Safe to call twice.
    void Quit();

    // Runs until the frame/second limit, a quit request or the window closing; returns the exit code.
    int Run();

    engine::World& world() { return *_world; }
    const Options& options() const { return _options; }
    bool quitRequested() const { return _quitRequested; }
    void RequestQuit() { _quitRequested = true; }
    // A flag set from outside (a signal handler) that asks Run to quit as if the window closed,
    // so the game saves on the way out.
    void WatchStopFlag(const volatile std::sig_atomic_t* flag) { _stopFlag = flag; }
    int64_t framesRun() const { return _frames; }
    // After Quit: whether the save store refused any write during the run (the game went on from
    // memory), and the one line that said so on standard error.
    bool saveFailed() const { return !_saveFailure.empty(); }
    const std::string& saveFailure() const { return _saveFailure; }
    double realTimeRun() const { return _realTime; }

    // Runs the game as its window does for `seconds` of wall time: each frame steps by the real
    // time since the one before and, when `paced`, waits for the window's pace (unpaced, frames
    // follow each other as fast as they are made, which shows the headroom). Returns the length of
    // each frame (start to next start) in seconds; empty when there is no window.
    std::vector<double> RunRealTime(double seconds, bool paced);

    // A PNG of the current frame; opens a headless renderer on first use when there is no window.
    bool Screenshot(const std::string& path, std::string& error);

private:
    bool OpenRenderer(bool headless);
    // The end of Run: the screenshot asked for, then Quit. Returns the exit code.
    int Finish();
    // In a browser: the page hidden or shown pauses and resumes the game.
    void WatchPage();
    void HandleWindowEvents();

    Options _options;
    // First member, so it is let go last: the world's teardown still writes the save.
    engine::DataDirLock _dataLock;
    std::unique_ptr<engine::World> _world;
    std::unique_ptr<engine::Renderer> _renderer;
    bool _started = false;
    bool _quit = false;
    bool _quitRequested = false;
    const volatile std::sig_atomic_t* _stopFlag = nullptr;
    bool _textInput = false;
    int64_t _frames = 0;
    // When the last windowed frame began; the next frame's delta is measured from it.
    std::chrono::steady_clock::time_point _lastFrame{};
    std::chrono::steady_clock::time_point _startedAt{};
    double _realTime = 0;
    std::string _saveFailure;
};

// Where the content folder is: --content, $VORNIK_CONTENT, next to the program, or the source tree.
std::string FindContentDir(const std::string& flag, const char* argv0);

}  // namespace vornikapp
