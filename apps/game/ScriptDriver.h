#pragma once
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"

namespace engine {
class GameObject;
}

namespace game {

// Drives the running game from a script of player actions and checks:
//   wait 2.5 | frames 10 | click Canvas/Play | key Escape | axis Horizontal 1
//   expect-scene Garage | expect-active Canvas/Win | expect-text Canvas/HUD/Time "Time: 00:50"
//   expect-pref UserData_money 175 | print pref KEY | print scene | print text PATH | screenshot out.png
//   print position PATH | print rotation PATH | print scale PATH | print velocity PATH (world
//   position, Euler angles, local scale, rigid-body velocity: "x y z") | print screen PATH (where it
//   is seen on the screen: "x y")
//   click-at 640 360 (press and release the primary button at a screen pixel, origin bottom-left)
//   drag 600 360 700 360 [steps] (press, move over steps frames, release) | scroll -1 (wheel steps, + away)
class ScriptDriver {
public:
    // What a window adds: its events handed over before every frame, and pointer presses that
    // travel through the window system like a real mouse. Unset, presses go to Input directly.
    struct Platform {
        std::function<void()> beforeFrame;
        std::function<void(engine::Vector2 screenPoint, bool pressed)> pointer;
        std::function<void(engine::Vector2 screenPoint)> move;
        std::function<void(engine::Vector2 steps)> wheel;
    };
    static inline Platform platform;

    struct Command;
    struct Line {
        int number = 0;
        std::string command;
        std::vector<std::string> args;
        // The arguments as the command runs with them, checked when the script is parsed.
        const Command* spec = nullptr;
        double seconds = 0;    // wait
        long long frames = 0;  // frames
        float x = 0, y = 0;    // axis value; click-at point; drag start; scroll steps
        float x2 = 0, y2 = 0;  // drag end (drag steps in frames)
        int key = 0;           // key, as an engine::KeyCode
        std::vector<int> chord{};  // keys held together ("LeftControl+LeftShift+D"), in order
    };

    // The longest run a script line may ask for, and the largest script file.
    static constexpr double kMaxWaitSeconds = 3600;
    static constexpr long long kMaxFrames = 1000000;
    static constexpr std::size_t kMaxScriptBytes = 1 << 20;

    // Parses the whole script first; a bad line is an error naming it.
    static std::optional<std::vector<Line>> Parse(const std::string& text, std::string* error);

    ScriptDriver(double fps, std::ostream& out, std::ostream& err);
    // Runs every line; the exit code: 0 when all checks held, 1 at the first failed check.
    int Run(const std::vector<Line>& lines);

    // Objects by path from a scene root, inactive ones included.
    static engine::GameObject* FindByPath(const std::string& path);
    // A preference as text, whatever its type; empty when missing.
    static std::optional<std::string> PrefAsText(const std::string& key);

private:
    friend struct ScriptCommands;
    bool Execute(const Line& line);
    void Frame();
    // False when the game was asked to quit on the way.
    bool Frames(long long count);
    bool Fail(const Line& line, const std::string& message);

    double fps_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace game
