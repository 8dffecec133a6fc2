/*
 * Reads a test script and plays it against the running game. Parse splits the text into lines,
 * finds each command in ScriptCommands::kTable and lets its parse function check the arguments and
 * store the numbers in the Line, so a bad script is refused before anything runs. Run then calls
 * each line's run function in order; these feed input, step the game through Frame or Frames, or
 * compare and print what the game shows. The first function to return false ends the run, normally
 * after Fail has written the reason.
 */
#include "apps/game/ScriptDriver.h"

#include <charconv>
#include <cmath>
#include <ostream>
#include <sstream>

#include "engine/audio/AudioLayer.h"
#include "engine/audio/PlaylistController.h"
#include "engine/canvas/Image.h"
#include "engine/core/GameObject.h"
#include "engine/core/Interrupt.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/input/PointerEvents.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/loop/GameLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/ScriptHooks.h"

namespace game {

using Line = ScriptDriver::Line;

namespace {

// Splits a line at white space. A failure sets the error and gives nullopt, while a blank or
// comment line gives an empty list, so the caller must tell the two apart.
std::optional<std::vector<std::string>> Tokenize(const std::string& line, std::string* error) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        // A # starts a comment only where a token would begin; inside a word, as in a#b, it is an
        // ordinary character.
        if (i >= line.size() || line[i] == '#') break;
        std::string token;
        // Quotes count only at the start of a token. They let an argument hold spaces, and a pair
        // with nothing between them gives an empty argument, which still counts as one.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                // A backslash followed by n becomes a line break, and before any other character
                // it gives that character, which is how a quote or backslash gets into a quoted
                // text. At the very end of the line it is kept as it is, and the quote is then
                // reported as unclosed.
                if (c == '\\' && i < line.size()) {
                    char n = line[i++];
                    token += n == 'n' ? '\n' : n;
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    token += c;
                }
            }
            if (!closed) {
                *error = "unclosed quote";
                return std::nullopt;
            }
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) token += line[i++];
        }
        out.push_back(token);
    }
    return out;
}

// The whole text as a finite number.
bool ParseNumber(std::string_view s, double& v) {
    // The end pointer must reach the end of the text, so 12px is refused although it starts with a
    // number. from_chars also reads inf and nan, which the isfinite test turns away.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(v);
}

// A value too large for long long comes back as an error code, so it is refused and not wrapped.
bool ParseWhole(std::string_view s, long long& v) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size();
}

// A number that fits the float it runs as, inside [lo, hi].
bool ParseFloatIn(std::string_view s, float lo, float hi, float& out) {
    double v;
    // The range is tested on the double, before the cast, so rounding to float cannot bring a
    // value just outside the limits back in.
    if (!ParseNumber(s, v) || v < lo || v > hi) return false;
    out = static_cast<float>(v);
    return true;
}

// Calls f for each component of the object that implements the interface H, in component order.
template <class H, class F>
void ForHandlers(engine::GameObject* go, F f) {
    for (auto& c : go->components())
        if (auto h = dynamic_cast<H*>(c.get())) f(h);
}

// A line as it can be shown: bytes outside printable ASCII as \xNN, so a binary line cannot
// drive the terminal it is printed to.
std::string Printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // Reading the bytes as unsigned keeps the two table indexes within 0 to 15: the escape byte
    // 0x1b gives 1 and 11, shown as \x1b. Line breaks are escaped too, so a message stays on one
    // line.
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Every axis something in the game reads; a script setting another would move nothing.
constexpr const char* kAxes[] = {"Horizontal", "Vertical",  "Mouse X", "Mouse Y", "Mouse ScrollWheel",
                                 "LeftHorizontal", "LeftVertical", "TX", "TY"};

using Check = std::optional<std::string>;  // why the arguments do not fit, or nothing
// Success is the empty value here, so a Check that tests true is an error, the opposite of the
// bool that the run functions return.
const Check kFits;

}  // namespace

// One row of the command table. parse may rely on the argument count lying between minArgs and
// maxArgs, and run may rely on parse having accepted the line and filled its number fields.
struct ScriptDriver::Command {
    const char* name;
    int minArgs;
    int maxArgs;
    Check (*parse)(Line& line);
    bool (*run)(ScriptDriver& driver, const Line& line);
};

// Every command once: its shape, its argument checks and what it does.
struct ScriptCommands {
    static constexpr float kMaxPixel = 16384;

    // For commands whose arguments are plain text, or are only looked at when the line runs; the
    // count has already been checked against the table.
    static Check NoArgs(Line&) { return kFits; }

    static Check WaitArgs(Line& l) {
        if (!ParseNumber(l.args[0], l.seconds) || l.seconds < 0 || l.seconds > ScriptDriver::kMaxWaitSeconds)
            return "expected a non-negative number of seconds up to " +
                   std::to_string(static_cast<int>(ScriptDriver::kMaxWaitSeconds));
        return kFits;
    }
    static bool Wait(ScriptDriver& d, const Line& l) {
        // Seconds become whole frames, rounded to the nearest: 0.5 at 60 frames a second is 30
        // frames, while 0.001 rounds to 0 and steps nothing. Frames returns false only on an
        // interrupt, hence the message.
        return d.Frames(std::llround(l.seconds * d.fps_)) || d.Fail(l, "stopped: the game is quitting");
    }

    static Check FramesArgs(Line& l) {
        if (!ParseWhole(l.args[0], l.frames) || l.frames < 0 || l.frames > ScriptDriver::kMaxFrames)
            return "expected a non-negative whole number of frames up to " + std::to_string(ScriptDriver::kMaxFrames);
        return kFits;
    }
    static bool Frames(ScriptDriver& d, const Line& l) {
        return d.Frames(l.frames) || d.Fail(l, "stopped: the game is quitting");
    }

    static Check KeyArgs(Line& l) {
        // A chord names its keys joined by "+": held down together, let go together.
        const std::string& text = l.args[0];
        // Each pass takes the name up to the next plus sign: for A+B the first pass finds the plus
        // at 1 and takes A, the second starts at 2, finds none, takes B and ends. A trailing plus
        // leaves an empty name to be looked up.
        for (std::size_t start = 0;;) {
            std::size_t plus = text.find('+', start);
            std::string name = text.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
            auto key = engine::KeyCodeFromName(name);
            if (key == engine::KeyCode::None) return "unknown key '" + name + "'";
            l.chord.push_back(static_cast<int>(key));
            if (plus == std::string::npos) break;
            start = plus + 1;
        }
        l.key = l.chord.back();
        return kFits;
    }
    static bool Key(ScriptDriver& d, const Line& l) {
        // The keys stay down for one full frame so that the game can see them, and the second
        // frame lets it see the release. Letting go in reverse order keeps the first key of a
        // chord held longest.
        for (int key : l.chord) engine::Input::PressKey(static_cast<engine::KeyCode>(key));
        d.Frame();
        for (auto it = l.chord.rbegin(); it != l.chord.rend(); ++it)
            engine::Input::ReleaseKey(static_cast<engine::KeyCode>(*it));
        d.Frame();
        return true;
    }

    static Check AxisArgs(Line& l) {
        if (!ParseFloatIn(l.args[1], -1, 1, l.x)) return "expected an axis value from -1 to 1";
        // The name must match exactly, including case. The error lists the known names, built from
        // the same array, so the two cannot drift apart.
        for (const char* axis : kAxes)
            if (l.args[0] == axis) return kFits;
        std::string known;
        for (const char* axis : kAxes) known += std::string(known.empty() ? "" : ", ") + axis;
        return "unknown axis '" + l.args[0] + "' (the game reads " + known + ")";
    }
    static bool Axis(ScriptDriver&, const Line& l) {
        // No frame is stepped here; several axes can be set by successive lines before a wait or
        // another stepping command runs the game with them.
        engine::Input::SetAxis(l.args[0], l.x);
        return true;
    }

    // Clicks an object by its path. With a screen point the click goes through the mouse input, so
    // whatever lies on top at that point may receive it; otherwise the object's own handlers are
    // called directly.
    static bool Click(ScriptDriver& d, const Line& l) {
        const std::string& path = l.args[0];
        engine::GameObject* go = ScriptDriver::FindByPath(path);
        if (!go) return d.Fail(l, "no object at " + path);
        if (!go->activeInHierarchy()) return d.Fail(l, path + " is not active");
        std::optional<engine::Vector2> point;
        if (engine::ScriptHooks::screenPoint) point = engine::ScriptHooks::screenPoint(go);
        if (point) {
            engine::Input::SetMousePosition(*point);
            // Press and release need a frame each; setting both before a single step would leave
            // the game no frame with the button down.
            engine::Input::SetMouseButton(0, true);
            d.Frame();
            engine::Input::SetMouseButton(0, false);
            d.Frame();
            return true;
        }
        // No event system on this object's screen: hand the press to its own handlers.
        engine::PointerEventData e;
        e.pointerId = -1;
        e.pointerPress = go;
        e.pointerEnter = go;
        e.eligibleForClick = true;
        e.clickCount = 1;
        // A handler may destroy the object, so the reference is tested again before the next group
        // of handlers is looked up on it.
        engine::Ref<engine::GameObject> ref(go);
        ForHandlers<engine::IPointerDownHandler>(go, [&](auto* h) { h->OnPointerDown(e); });
        if (ref) ForHandlers<engine::IPointerUpHandler>(go, [&](auto* h) { h->OnPointerUp(e); });
        if (ref) ForHandlers<engine::IPointerClickHandler>(go, [&](auto* h) { h->OnPointerClick(e); });
        d.Frame();
        return true;
    }

    static Check ClickAtArgs(Line& l) {
        if (!ParseFloatIn(l.args[0], 0, kMaxPixel, l.x) || !ParseFloatIn(l.args[1], 0, kMaxPixel, l.y))
            return "expected two pixel coordinates from 0 to " + std::to_string(static_cast<int>(kMaxPixel));
        return kFits;
    }
    static bool ClickAt(ScriptDriver& d, const Line& l) {
        engine::Vector2 point(l.x, l.y);
        // Two calls to Pointer, so a click takes two frames, one with the button down and one
        // after it is released.
        for (bool pressed : {true, false}) Pointer(d, point, pressed);
        return true;
    }

    // Press at or move the pointer to a point, through the window when there is one.
    static void Pointer(ScriptDriver& d, engine::Vector2 p, bool pressed) {
        if (ScriptDriver::platform.pointer) {
            ScriptDriver::platform.pointer(p, pressed);
        } else {
            engine::Input::SetMousePosition(p);
            engine::Input::SetMouseButton(0, pressed);
        }
        // The frame belongs to the helper, so callers must not step another one for the same press
        // or release.
        d.Frame();
    }

    static Check DragArgs(Line& l) {
        if (!ParseFloatIn(l.args[0], 0, kMaxPixel, l.x) || !ParseFloatIn(l.args[1], 0, kMaxPixel, l.y) ||
            !ParseFloatIn(l.args[2], 0, kMaxPixel, l.x2) || !ParseFloatIn(l.args[3], 0, kMaxPixel, l.y2))
            return "expected four pixel coordinates from 0 to " + std::to_string(static_cast<int>(kMaxPixel));
        // The default must be in place before the optional fifth argument is read, which
        // overwrites it when given.
        l.frames = 10;
        if (l.args.size() > 4 && (!ParseWhole(l.args[4], l.frames) || l.frames < 1 || l.frames > 1000))
            return "expected a whole number of steps from 1 to 1000";
        return kFits;
    }
    // Press, move in even steps, one frame each, and let go at the end.
    static bool Drag(ScriptDriver& d, const Line& l) {
        engine::Vector2 from(l.x, l.y), to(l.x2, l.y2);
        Pointer(d, from, true);
        // Counting from 1 makes the last step land exactly on the target: from x 0 to 100 in 10
        // steps the pointer visits 10, 20 and so on to 100. With the press and the release such a
        // drag takes 12 frames.
        for (long long i = 1; i <= l.frames; ++i) {
            engine::Vector2 p = engine::Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(l.frames));
            if (ScriptDriver::platform.move) ScriptDriver::platform.move(p);
            else engine::Input::SetMousePosition(p);
            d.Frame();
        }
        Pointer(d, to, false);
        return true;
    }

    static Check ScrollArgs(Line& l) {
        if (!ParseFloatIn(l.args[0], -1000, 1000, l.y)) return "expected wheel steps from -1000 to 1000";
        return kFits;
    }
    static bool Scroll(ScriptDriver& d, const Line& l) {
        // Only the vertical wheel is driven; the parsed steps were stored in y.
        engine::Vector2 delta(0, l.y);
        if (ScriptDriver::platform.wheel) ScriptDriver::platform.wheel(delta);
        else engine::Input::AddScroll(delta);
        d.Frame();
        return true;
    }

    // The placeholder keeps expect-scene and print working when no scene is active, and then shows
    // up in their output.
    static std::string ActiveSceneName() {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        return s ? s->name : "(none)";
    }
    static bool ExpectScene(ScriptDriver& d, const Line& l) {
        std::string seen = ActiveSceneName();
        return seen == l.args[0] || d.Fail(l, "expected scene " + l.args[0] + ", saw " + seen);
    }

    static bool ExpectActivity(ScriptDriver& d, const Line& l, bool want) {
        engine::GameObject* go = ScriptDriver::FindByPath(l.args[0]);
        // A missing object satisfies expect-inactive but fails expect-active, so a mistyped path
        // passes the former unnoticed.
        if (!go) return want ? d.Fail(l, "no object at " + l.args[0]) : true;
        if (go->activeInHierarchy() != want) return d.Fail(l, l.args[0] + (want ? " is inactive" : " is active"));
        return true;
    }
    static bool ExpectActive(ScriptDriver& d, const Line& l) { return ExpectActivity(d, l, true); }
    static bool ExpectInactive(ScriptDriver& d, const Line& l) { return ExpectActivity(d, l, false); }

    // Empty both when the object is missing and when no text hook is installed; ExpectText looks
    // the object up first to give the missing one its own message.
    static std::optional<std::string> TextAt(const std::string& path) {
        engine::GameObject* go = ScriptDriver::FindByPath(path);
        if (!go || !engine::ScriptHooks::textOf) return std::nullopt;
        return engine::ScriptHooks::textOf(go);
    }
    static bool ExpectText(ScriptDriver& d, const Line& l) {
        if (!ScriptDriver::FindByPath(l.args[0])) return d.Fail(l, "no object at " + l.args[0]);
        auto text = TextAt(l.args[0]);
        if (!text) return d.Fail(l, l.args[0] + " shows no text");
        if (*text != l.args[1]) return d.Fail(l, "expected text \"" + l.args[1] + "\", saw \"" + *text + "\"");
        return true;
    }

    // A filled image (a stat bar) at that fill amount, to a thousandth.
    static bool ExpectFill(ScriptDriver& d, const Line& l) {
        engine::GameObject* go = ScriptDriver::FindByPath(l.args[0]);
        if (!go) return d.Fail(l, "no object at " + l.args[0]);
        auto* image = go->GetComponent<engine::Image>();
        if (!image) return d.Fail(l, l.args[0] + " has no image");
        double want = 0;
        // Unlike the numbers of most other commands, this one is read when the line runs, so a bad
        // value stops the script here and not in Parse.
        if (!ParseNumber(l.args[1], want)) return d.Fail(l, "not a number: " + l.args[1]);
        if (std::fabs(image->fillAmount() - want) < 1e-3) return true;
        return d.Fail(l, "expected fill " + l.args[1] + ", saw " + std::to_string(image->fillAmount()));
    }

    static bool ExpectPref(ScriptDriver& d, const Line& l) {
        auto value = ScriptDriver::PrefAsText(l.args[0]);
        if (!value) return d.Fail(l, "no pref " + l.args[0]);
        double want, seen;
        // Equal text passes at once. Otherwise both sides must be numbers less than 0.0001 apart,
        // so 0.50 in the script matches a stored 0.5, while a text value has to match exactly.
        bool same = *value == l.args[1] ||
                    (ParseNumber(l.args[1], want) && ParseNumber(*value, seen) && std::fabs(want - seen) < 1e-4);
        return same || d.Fail(l, "expected " + l.args[0] + " = " + l.args[1] + ", saw " + *value);
    }

    // The playlist a player hears: playing, and under a music volume above 0; "off" when none.
    static std::string MusicHeard() {
        using engine::PlaylistController;
        // Music that plays at volume 0 counts as off, so a test sees what can be heard and not
        // merely what is running.
        if (!PlaylistController::IsPlaying() || engine::AudioLayer::MusicVolume() <= 0) return "off";
        return PlaylistController::CurrentPlaylistName();
    }
    static bool ExpectMusic(ScriptDriver& d, const Line& l) {
        std::string heard = MusicHeard();
        return heard == l.args[0] || d.Fail(l, "expected music " + l.args[0] + ", heard " + heard);
    }

    static Check PrintArgs(Line& l) {
        const std::string& what = l.args[0];
        // The table allows one or two arguments for print as a whole; which of them a given word
        // takes is settled here. A new word needs an entry here as well as a branch in Print.
        if ((what == "scene" || what == "draw-calls" || what == "music") && l.args.size() == 1) return kFits;
        if ((what == "pref" || what == "text" || what == "active" || what == "position" || what == "velocity" ||
             what == "rotation" || what == "scale" || what == "screen") &&
            l.args.size() == 2)
            return kFits;
        return "print takes 'scene', 'draw-calls', 'music', 'pref KEY', 'text PATH', 'active PATH', 'position PATH', "
               "'rotation PATH', 'scale PATH', 'velocity PATH' or 'screen PATH'";
    }
    // Reports and does not judge: a missing object or pref is printed as such and the script goes
    // on, where the expect commands would stop it.
    static bool Print(ScriptDriver& d, const Line& l) {
        const std::string& what = l.args[0];
        if (what == "scene") {
            d.out_ << "scene " << ActiveSceneName() << "\n";
        } else if (what == "music") {
            d.out_ << "music " << MusicHeard() << "\n";
        } else if (what == "draw-calls") {
            d.out_ << "draw-calls " << engine::Graphics::lastDrawCalls() << "\n";
        } else if (what == "pref") {
            auto v = ScriptDriver::PrefAsText(l.args[1]);
            d.out_ << "pref " << l.args[1] << " = " << (v ? *v : "(missing)") << "\n";
        } else if (what == "text") {
            auto text = TextAt(l.args[1]);
            d.out_ << "text " << l.args[1] << " = " << (text ? "\"" + *text + "\"" : "(none)") << "\n";
        } else if (what == "position" || what == "rotation" || what == "scale" || what == "velocity") {
            // World position, Euler angles or the rigid body's velocity: three numbers, for a test to read.
            engine::GameObject* go = ScriptDriver::FindByPath(l.args[1]);
            auto* body = go ? go->GetComponent<engine::Rigidbody>() : nullptr;
            d.out_ << what << " " << l.args[1] << " = ";
            // A body is required only for velocity; the other three read the transform, so objects
            // without physics work too.
            if (!go || (what == "velocity" && !body)) {
                d.out_ << (go ? "(no body)" : "(missing)") << "\n";
            } else {
                // Scale is the local one, relative to the parent, unlike the position.
                engine::Vector3 v = what == "position"   ? go->transform()->position()
                                    : what == "rotation" ? go->transform()->eulerAngles()
                                    : what == "scale"    ? go->transform()->localScale()
                                                         : body->velocity();
                d.out_ << v.x << " " << v.y << " " << v.z << "\n";
            }
        } else if (what == "screen") {
            // Where the object is seen, in pixels from the bottom left: a canvas element's middle,
            // anything else through the main camera.
            engine::GameObject* go = ScriptDriver::FindByPath(l.args[1]);
            std::optional<engine::Vector2> p;
            if (go && engine::ScriptHooks::screenPoint) p = engine::ScriptHooks::screenPoint(go);
            engine::Camera* camera = engine::Camera::main();
            // The camera is asked only when the hook gave no point, so a canvas element keeps its
            // own position on the screen.
            if (go && !p && camera) {
                engine::Vector3 s = camera->WorldToScreenPoint(go->transform()->position());
                p = engine::Vector2(s.x, s.y);
            }
            d.out_ << "screen " << l.args[1] << " = ";
            if (p) d.out_ << p->x << " " << p->y << "\n";
            else d.out_ << (go ? "(not seen)" : "(missing)") << "\n";
        } else {
            // PrintArgs has refused all other words, so only active can arrive here.
            engine::GameObject* go = ScriptDriver::FindByPath(l.args[1]);
            d.out_ << "active " << l.args[1] << " = " << (!go ? "(missing)" : go->activeInHierarchy() ? "yes" : "no")
                   << "\n";
        }
        return true;
    }

    static bool Screenshot(ScriptDriver& d, const Line& l) {
        // The hook is empty when nothing can take pictures, and calling an empty function would
        // throw.
        if (!engine::ScriptHooks::screenshot) return d.Fail(l, "screenshots need a window (run without --headless)");
        if (!engine::ScriptHooks::screenshot(l.args[0])) return d.Fail(l, "could not write " + l.args[0]);
        d.out_ << "screenshot " << l.args[0] << "\n";
        return true;
    }

    // Each row holds the name, the least and greatest argument count, the check and the action.
    // Lines keep pointers into this table, which stay valid because it has static storage.
    static constexpr ScriptDriver::Command kTable[] = {
        {"wait", 1, 1, WaitArgs, Wait},
        {"frames", 1, 1, FramesArgs, Frames},
        {"click", 1, 1, NoArgs, Click},
        {"key", 1, 1, KeyArgs, Key},
        {"axis", 2, 2, AxisArgs, Axis},
        {"click-at", 2, 2, ClickAtArgs, ClickAt},
        {"drag", 4, 5, DragArgs, Drag},
        {"scroll", 1, 1, ScrollArgs, Scroll},
        {"expect-scene", 1, 1, NoArgs, ExpectScene},
        {"expect-active", 1, 1, NoArgs, ExpectActive},
        {"expect-inactive", 1, 1, NoArgs, ExpectInactive},
        {"expect-text", 2, 2, NoArgs, ExpectText},
        {"expect-pref", 2, 2, NoArgs, ExpectPref},
        {"expect-fill", 2, 2, NoArgs, ExpectFill},
        {"expect-music", 1, 1, NoArgs, ExpectMusic},
        {"print", 1, 2, PrintArgs, Print},
        {"screenshot", 1, 1, NoArgs, Screenshot},
    };
};

// Gives the checked lines, or nullopt with the error set at the first bad one, so a script with a
// mistake in its last line does not run at all.
std::optional<std::vector<Line>> ScriptDriver::Parse(const std::string& text, std::string* error) {
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so the number matches what an editor
        // shows.
        ++number;
        std::string tokError;
        auto tokens = Tokenize(raw, &tokError);
        // Adds the raw line to the reason, and escapes the two together because both can carry
        // bytes from the script.
        auto bad = [&](const std::string& why) {
            *error = Printable("script line " + std::to_string(number) + ": " + why + ": " + raw);
            return std::nullopt;
        };
        if (!tokens) return bad(tokError);
        if (tokens->empty()) continue;
        Line line{number, (*tokens)[0], {tokens->begin() + 1, tokens->end()}};
        for (auto& c : ScriptCommands::kTable)
            if (line.command == c.name) line.spec = &c;
        if (!line.spec) return bad("unknown command '" + line.command + "'");
        int n = static_cast<int>(line.args.size());
        // Must come before the check function below, which reads its arguments by index without
        // testing how many there are.
        if (n < line.spec->minArgs || n > line.spec->maxArgs) return bad("wrong number of arguments");
        // A true result is an error here. The call also fills the line's numbers, so the line is
        // stored only afterwards.
        if (Check why = line.spec->parse(line)) return bad(*why);
        lines.push_back(std::move(line));
    }
    return lines;
}

// A rate of zero or below falls back to 60, which keeps the division in Frame valid.
ScriptDriver::ScriptDriver(double fps, std::ostream& out, std::ostream& err)
    : fps_(fps > 0 ? fps : 60), out_(out), err_(err) {}

// Advances the game by a fixed 1/fps seconds whatever the real time taken, so at 60 each step is
// one sixtieth of a second. The platform hook runs first, ahead of the step.
void ScriptDriver::Frame() {
    if (platform.beforeFrame) platform.beforeFrame();
    engine::GameLoop::Step(1.0 / fps_);
}

bool ScriptDriver::Frames(long long count) {
    for (long long i = 0; i < count; ++i) {
        // Asked before each frame, so a long wait ends soon after an interrupt. A count of 0 never
        // asks and succeeds. Commands that call Frame directly, such as key and drag, do not look
        // at it.
        if (engine::Interrupt::Requested()) return false;
        Frame();
    }
    return true;
}

// Returns false so that a command can report and stop in one expression, as in `return same ||
// d.Fail(...)`. The message may quote script or game text, so it is escaped before printing.
bool ScriptDriver::Fail(const Line& line, const std::string& message) {
    err_ << "script line " << line.number << " (" << line.command << "): " << Printable(message) << "\n";
    return false;
}

engine::GameObject* ScriptDriver::FindByPath(const std::string& path) {
    return engine::GameObject::FindByPath(path, true);
}

// Empty for a key without a stored type, which callers report as missing and not as an empty text.
std::optional<std::string> ScriptDriver::PrefAsText(const std::string& key) {
    auto type = engine::Prefs::TypeOf(key);
    if (!type) return std::nullopt;
    switch (*type) {
        case engine::Prefs::Type::String:
            return engine::Prefs::GetString(key);
        case engine::Prefs::Type::Int:
            return std::to_string(engine::Prefs::GetInt(key));
        case engine::Prefs::Type::Float: {
            // The stream prints up to six significant digits and drops trailing zeros, so 0.5
            // reads as 0.5, where std::to_string would give 0.500000.
            std::ostringstream ss;
            ss << engine::Prefs::GetFloat(key);
            return ss.str();
        }
    }
    return std::nullopt;
}

bool ScriptDriver::Execute(const Line& line) {
    // Covers a Line that was built without Parse and so has no table entry.
    if (!line.spec) return Fail(line, "unknown command");
    return line.spec->run(*this, line);
}

// The result suits a process exit code: 0 when all lines passed, also for an empty script, and 1
// at the first failure, after which the remaining lines do not run.
int ScriptDriver::Run(const std::vector<Line>& lines) {
    for (auto& line : lines)
        if (!Execute(line)) return 1;
    return 0;
}

}  // namespace game
