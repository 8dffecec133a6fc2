#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "engine/prefs/Prefs.h"

namespace game {

struct GameOptions {
    bool headless = false;
    bool window = false;
    bool mute = false;
    bool frameStats = false;  // print frame times at the end
    std::filesystem::path dataDir = "data";
    std::filesystem::path saveDir;  // empty: the XDG data folder
    std::optional<unsigned> seed;
    double fps = 60;
    long frames = -1;  // -1: until the game quits
    std::filesystem::path script;
    std::string scene;  // empty: the first scene of the build list
    int width = 1280;
    int height = 720;
};

// Reads the command line; nullopt (with a message in *error) when it is wrong.
std::optional<GameOptions> ParseOptions(int argc, char** argv, std::string* error);
const char* Usage();

// The seed of this run's random draws: the one given; none for a scripted or counted run, which
// replays alike; a fresh one for a player's session, so drawn layouts differ between sessions.
std::optional<unsigned> SessionSeed(const GameOptions& options);

// What the player is told when the save cannot be kept this run; empty for None.
std::string SaveProblemText(engine::Prefs::OpenProblem problem);

// Runs the game; returns the process exit code.
int RunGame(const GameOptions& options);

}  // namespace game
