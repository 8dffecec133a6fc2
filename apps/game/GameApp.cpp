/*
 * Turns the command line into options and runs the game from start to exit code. RunGame reads the
 * script first, then sets up folders, random seed, preferences and scene list, opens a window and
 * sound when it can, loads the first scene and steps the game loop. The loops here watch the stop
 * flag set by the signal handler and the game's own quit request. Once a scene has run, shutdown
 * goes in order: quit broadcast, loop reset, sound, window, preferences. Exit codes are 2 for a
 * failed start, 128 plus the signal number when stopped by one, otherwise 0 or the script's code.
 */
#include "apps/game/GameApp.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "apps/game/FrameStats.h"
#include "apps/game/SaveNotices.h"
#include "apps/game/ScriptDriver.h"
#include "apps/game/SdlAudio.h"
#include "apps/game/Window.h"
#include "engine/core/Interrupt.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/device/Device.h"
#include "engine/device/Folders.h"
#include "engine/device/Screen.h"
#include "engine/device/Settings.h"
#include "engine/prefs/Prefs.h"
#include "engine/loop/GameLoop.h"
#include "engine/core/FrameHooks.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "driving/hud/CarParkUICtrl.h"
#include "driving/level/CarParkGameRule.h"
#include "garage/coins/RewardResponses.h"
#include "world/debug/DebugEntry.h"

namespace game {

namespace {
// Holds the number of the signal that asked for a stop, 0 while there is none. A signal handler
// may write this type.
volatile std::sig_atomic_t g_stop = 0;
// Keeps the number, not just a yes, because the exit code is built from it.
void OnSignal(int sig) {
    g_stop = sig;
    engine::Interrupt::Request();
}

// Splits at the first 'x': "1280x720" gives 1280 and 720. Text that std::stoi cannot read or fit
// throws and counts as a failure. The numbers land in w and h before the range check, so the
// caller must not use them after false.
bool ParseSize(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    try {
        w = std::stoi(s.substr(0, x));
        h = std::stoi(s.substr(x + 1));
    } catch (...) {
        return false;
    }
    return w > 0 && h > 0 && w <= 16384 && h <= 16384;
}
}  // namespace

std::string SaveProblemText(engine::Prefs::OpenProblem problem) {
    const std::string lost = " Progress made now will not be kept.";
    switch (problem) {
        case engine::Prefs::OpenProblem::None: return {};
        case engine::Prefs::OpenProblem::Locked: return "Another copy of the game is using this save." + lost;
        case engine::Prefs::OpenProblem::Denied: return "The game has no permission to use its save." + lost;
        case engine::Prefs::OpenProblem::ReadOnly: return "The save folder is read-only." + lost;
        case engine::Prefs::OpenProblem::NotFolder: return "The save folder is a file, not a folder." + lost;
        case engine::Prefs::OpenProblem::Full: return "The disk is full." + lost;
        case engine::Prefs::OpenProblem::Damaged:
        case engine::Prefs::OpenProblem::Other: break;
    }
    return "The save cannot be opened." + lost;
}

const char* Usage() {
    return "usage: game [--headless | --window] [--data DIR] [--save DIR] [--seed N] [--fps N]\n"
           "            [--frames N] [--script FILE] [--scene NAME] [--size WxH] [--mute] [--frame-stats]\n";
}

// Walks the arguments once; an option overwrites the default of its field, so a repeated option
// keeps its last value. Numbers that the std parsers refuse throw, and the catch turns that into a
// message with the option and its text.
std::optional<GameOptions> ParseOptions(int argc, char** argv, std::string* error) {
    GameOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves i past the value, so the loop does not read it as an option. The next argument is
        // taken as it stands: "--data --mute" names a folder called "--mute".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                *error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        try {
            if (arg == "--headless") o.headless = true;
            else if (arg == "--window") o.window = true;
            else if (arg == "--mute") o.mute = true;
            else if (arg == "--frame-stats") o.frameStats = true;
            else if (arg == "--data") { if (!value(v)) return std::nullopt; o.dataDir = v; }
            else if (arg == "--save") { if (!value(v)) return std::nullopt; o.saveDir = v; }
            else if (arg == "--script") { if (!value(v)) return std::nullopt; o.script = v; }
            else if (arg == "--scene") { if (!value(v)) return std::nullopt; o.scene = v; }
            else if (arg == "--seed") { if (!value(v)) return std::nullopt; o.seed = static_cast<unsigned>(std::stoul(v)); }
            else if (arg == "--fps") {
                if (!value(v)) return std::nullopt;
                o.fps = std::stod(v);
                // Written as a negated range so that "nan", which std::stod accepts and which
                // fails any such comparison, is refused too. The frame step divides by this
                // number.
                if (!(o.fps > 0 && o.fps <= 1000)) { *error = "--fps must be between 0 and 1000"; return std::nullopt; }
            } else if (arg == "--frames") {
                if (!value(v)) return std::nullopt;
                o.frames = std::stol(v);
                if (o.frames < 0) { *error = "--frames must not be negative"; return std::nullopt; }
            } else if (arg == "--size") {
                if (!value(v)) return std::nullopt;
                if (!ParseSize(v, o.width, o.height)) { *error = "--size takes WxH, e.g. 1280x720"; return std::nullopt; }
            } else if (arg == "--help" || arg == "-h") {
                *error = "";
                // Asking for help also ends in nullopt; the empty message tells it from a mistake.
                return std::nullopt;
            } else {
                *error = "unknown option " + arg;
                return std::nullopt;
            }
        } catch (const std::exception&) {
            *error = "bad value for " + arg + ": " + v;
            return std::nullopt;
        }
    }
    return o;
}

std::optional<unsigned> SessionSeed(const GameOptions& o) {
    // Tests whether a seed was given, not its value: --seed 0 counts.
    if (o.seed) return o.seed;
    if (!o.script.empty() || o.frames >= 0) return std::nullopt;
    return std::random_device{}();
}

int RunGame(const GameOptions& o) {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    // Read the script before anything starts: a bad line should not cost a game start.
    std::optional<std::vector<ScriptDriver::Line>> script;
    if (!o.script.empty()) {
        std::string text, error;
        if (!engine::ReadTextFile(o.script, text, &error, ScriptDriver::kMaxScriptBytes)) {
            std::cerr << "script: " << error << "\n";
            return 2;
        }
        script = ScriptDriver::Parse(text, &error);
        if (!script) {
            std::cerr << o.script.string() << ": " << error << "\n";
            return 2;
        }
    }

    engine::Device::Configure({o.dataDir, o.saveDir, {}});
    engine::Screen::SetSize(o.width, o.height);
    if (auto seed = SessionSeed(o)) engine::Random::InitState(*seed);
    std::optional<engine::Prefs::OpenProblem> saveProblem;
    if (!engine::Prefs::Open(engine::Folders::Save() / "prefs.db")) {
        engine::Log::Warning("preferences could not be opened; progress will not be kept this run");
        // Asked before the in-memory store opens, while the last attempt is still the failed one.
        // The player is told once a scene is up.
        saveProblem = engine::Prefs::LastOpenProblem();
        engine::Prefs::OpenInMemory();
    }
    engine::Resources::SetRoot(o.dataDir / "Resources");
    engine::ObjectBuilder::SetObjectLimit(
        engine::Settings::GetInt("maxObjectsPerLoad", engine::ObjectBuilder::kDefaultObjectLimit));
    if (!engine::SceneManager::Configure(o.dataDir) || engine::SceneManager::BuildList().empty()) {
        // A signal can cut the loading short; the exit then reports the signal, not a missing
        // scene list.
        if (g_stop) return 128 + g_stop;
        std::cerr << "no scenes to run in " << (o.dataDir / "build.json") << "\n";
        return 2;
    }
    // A window with a display (or when asked for); --headless always wins.
    std::unique_ptr<GameWindow> window;
    bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (!o.headless && (o.window || display)) {
        window = GameWindow::Open({o.width, o.height, o.fps, engine::Application::productName()});
        if (!window) engine::Log::Warning("running headless");
    }
    // Sound comes with the window; headless runs stay silent.
    std::unique_ptr<SdlAudio> audio;
    if (window && !o.mute) audio = SdlAudio::Open();
    FrameStats headlessStats;
    // One frame with a fixed time step, 1/60 s at the default rate, however long the frame really
    // took. A window keeps its own frame times, so headlessStats is filled just without one.
    auto step = [&] {
        if (window) {
            window->PumpEvents();
            engine::GameLoop::Step(1.0 / o.fps);
            return;
        }
        if (o.frameStats) headlessStats.Begin();
        engine::GameLoop::Step(1.0 / o.fps);
        if (o.frameStats) headlessStats.End();
    };
    // --scene starts in any scene of the build list instead of the first.
    const auto& list = engine::SceneManager::BuildList();
    if (!o.scene.empty() && std::find(list.begin(), list.end(), o.scene) == list.end()) {
        std::cerr << "no scene named " << o.scene << " in the build list\n";
        return 2;
    }
    // The win panel's doubling pays the level HUD's coin tally; the two sides meet only here.
    RewardMoneyScript::levelCoinTally = [] {
        // Outside a level there may be no rules or no HUD; the tally is then 0.
        CarParkGameRule* rules = CarParkGameRule::instance.get();
        return rules && rules->uiCtrl ? rules->uiCtrl->nowGameGetMoney : 0;
    };
    // An empty build list has ended the run earlier, so list[0] exists.
    if (!engine::SceneManager::LoadSceneNow(o.scene.empty() ? list[0] : o.scene)) {
        if (g_stop) return 128 + g_stop;
        std::cerr << "the first scene could not be loaded\n";
        return 2;
    }
    // The debugging screens open only on their key chords (or --scene).
    engine::FrameHooks::AddHook(engine::FramePhase::AfterUpdate, DebugEntry::CheckChord);
    // The player has to know before playing that nothing will be kept, not only the log.
    if (saveProblem) SaveNotices::OpenFailed(*saveProblem);
    engine::FrameHooks::AddHook(engine::FramePhase::AfterUpdate, SaveNotices::Check);

    int code = 0;
    if (script) {
        ScriptDriver driver(o.fps, std::cout, std::cerr);
        code = driver.Run(*script);
    }
    // With both a script and a frame count, the counted frames run after the script ends. A count
    // of 0 runs none. A script alone goes straight on to the shutdown.
    if (o.frames >= 0) {
        for (long i = 0; i < o.frames && !g_stop && !engine::Application::isQuitRequested(); ++i) step();
    } else if (!script && window) {
        // The window paces its own frames.
        while (!g_stop && !engine::Application::isQuitRequested()) step();
    } else if (!script) {
        engine::Log::Info("running headless; Ctrl-C to stop");
        // Paced to the wall clock so an endless headless run does not spin a core.
        auto next = std::chrono::steady_clock::now();
        auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / o.fps));
        while (!g_stop && !engine::Application::isQuitRequested()) {
            step();
            // The target moves on from the last target, not from the current time, so one late
            // frame is caught up. At 60 fps targets lie 16.7 ms apart: after a first frame of 20
            // ms there is no sleep, and the second still waits until 33.3 ms.
            next += period;
            std::this_thread::sleep_until(next);
        }
    }
    if (o.frameStats) {
        if (window) window->stats().Print(std::cout, window->drawableWidth(), window->drawableHeight(), "window");
        else headlessStats.Print(std::cout, engine::Screen::width(), engine::Screen::height(), "headless");
        std::cout.flush();  // out before the shutdown: a reader may time the frames by it
    }

    // Components hear of the quit while the world and the preferences are still open. ResetAll
    // follows, then sound and window go, and the preferences close last.
    engine::World::Get().Broadcast([](engine::Component* c) { c->OnApplicationQuit(); });
    engine::GameLoop::ResetAll();
    audio.reset();
    window.reset();
    engine::Prefs::Close();
    // Stopped by a signal: the shell's way of saying so.
    return g_stop ? 128 + g_stop : code;
}

}  // namespace game
