#include "apps/game/ScriptDriver.h"

#include <climits>
#include <cmath>
#include <ostream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/input/PointerEvents.h"
#include "engine/prefs/Prefs.h"
#include "engine/loop/GameLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/ScriptHooks.h"

namespace game {

namespace {
struct CommandShape {
    const char* name;
    int minArgs;
    int maxArgs;
};
const CommandShape kCommands[] = {
    {"wait", 1, 1},          {"frames", 1, 1},        {"click", 1, 1},        {"key", 1, 1},
    {"axis", 2, 2},          {"expect-scene", 1, 1},  {"expect-active", 1, 1}, {"expect-inactive", 1, 1},
    {"expect-text", 2, 2},   {"expect-pref", 2, 2},   {"print", 1, 2},        {"screenshot", 1, 1},
    {"click-at", 2, 2},      {"drag", 4, 5},          {"scroll", 1, 1},
};

std::optional<std::vector<std::string>> Tokenize(const std::string& line, std::string* error) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size() || line[i] == '#') break;
        std::string token;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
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

bool ParseNumber(const std::string& s, double& v) {
    try {
        size_t used = 0;
        v = std::stod(s, &used);
        return used == s.size() && std::isfinite(v);
    } catch (...) {
        return false;
    }
}

template <class H, class F>
void ForHandlers(engine::GameObject* go, F f) {
    for (auto& c : go->components())
        if (auto h = dynamic_cast<H*>(c.get())) f(h);
}
}  // namespace

std::optional<std::vector<ScriptDriver::Line>> ScriptDriver::Parse(const std::string& text, std::string* error) {
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        std::string tokError;
        auto tokens = Tokenize(raw, &tokError);
        auto bad = [&](const std::string& why) {
            *error = "script line " + std::to_string(number) + ": " + why + ": " + raw;
            return std::nullopt;
        };
        if (!tokens) return bad(tokError);
        if (tokens->empty()) continue;
        Line line{number, (*tokens)[0], {tokens->begin() + 1, tokens->end()}};
        const CommandShape* shape = nullptr;
        for (auto& c : kCommands)
            if (line.command == c.name) shape = &c;
        if (!shape) return bad("unknown command '" + line.command + "'");
        int n = static_cast<int>(line.args.size());
        if (n < shape->minArgs || n > shape->maxArgs) return bad("wrong number of arguments");
        double v;
        if ((line.command == "wait" || line.command == "frames") && (!ParseNumber(line.args[0], v) || v < 0))
            return bad("expected a non-negative number");
        if (line.command == "axis" && !ParseNumber(line.args[1], v)) return bad("expected a number");
        if (line.command == "click-at" && (!ParseNumber(line.args[0], v) || !ParseNumber(line.args[1], v)))
            return bad("expected two numbers");
        if (line.command == "drag" || line.command == "scroll")
            for (const std::string& arg : line.args)
                if (!ParseNumber(arg, v)) return bad("expected numbers");
        if (line.command == "key" && engine::KeyCodeFromName(line.args[0]) == engine::KeyCode::None)
            return bad("unknown key '" + line.args[0] + "'");
        if (line.command == "print" && line.args[0] != "scene" && line.args.size() != 2)
            return bad("print takes 'scene', 'pref KEY', 'text PATH' or 'active PATH'");
        lines.push_back(std::move(line));
    }
    return lines;
}

ScriptDriver::ScriptDriver(double fps, std::ostream& out, std::ostream& err)
    : fps_(fps > 0 ? fps : 60), out_(out), err_(err) {}

void ScriptDriver::Frame() {
    if (platform.beforeFrame) platform.beforeFrame();
    engine::GameLoop::Step(1.0 / fps_);
}

bool ScriptDriver::Fail(const Line& line, const std::string& message) {
    err_ << "script line " << line.number << " (" << line.command << "): " << message << "\n";
    return false;
}

engine::GameObject* ScriptDriver::FindByPath(const std::string& path) {
    std::string_view p = path;
    if (!p.empty() && p.front() == '/') p.remove_prefix(1);
    auto slash = p.find('/');
    std::string_view rootName = p.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : p.substr(slash + 1);
    for (engine::Scene* s : engine::World::Get().Scenes())
        for (engine::GameObject* root : s->GetRootGameObjects()) {
            if (root->name != rootName) continue;
            if (engine::Transform* t = root->transform()->Find(rest)) return t->gameObject();
        }
    return nullptr;
}

std::optional<std::string> ScriptDriver::PrefAsText(const std::string& key) {
    if (!engine::Prefs::HasKey(key)) return std::nullopt;
    const std::string none = "\x1f<none>";
    std::string s = engine::Prefs::GetString(key, none);
    if (s != none) return s;
    int i = engine::Prefs::GetInt(key, INT_MIN);
    if (i != INT_MIN) return std::to_string(i);
    float f = engine::Prefs::GetFloat(key, NAN);
    if (!std::isnan(f)) {
        std::ostringstream ss;
        ss << f;
        return ss.str();
    }
    return std::to_string(INT_MIN);
}

bool ScriptDriver::Execute(const Line& line) {
    const std::string& cmd = line.command;
    const auto& a = line.args;
    if (cmd == "wait") {
        double seconds = std::stod(a[0]);
        int frames = static_cast<int>(std::lround(seconds * fps_));
        for (int i = 0; i < frames; ++i) Frame();
        return true;
    }
    if (cmd == "frames") {
        int frames = static_cast<int>(std::stod(a[0]));
        for (int i = 0; i < frames; ++i) Frame();
        return true;
    }
    if (cmd == "key") {
        auto key = engine::KeyCodeFromName(a[0]);
        engine::Input::PressKey(key);
        Frame();
        engine::Input::ReleaseKey(key);
        Frame();
        return true;
    }
    if (cmd == "axis") {
        engine::Input::SetAxis(a[0], std::stof(a[1]));
        return true;
    }
    if (cmd == "click") {
        engine::GameObject* go = FindByPath(a[0]);
        if (!go) return Fail(line, "no object at " + a[0]);
        if (!go->activeInHierarchy()) return Fail(line, a[0] + " is not active");
        std::optional<engine::Vector2> point;
        if (engine::ScriptHooks::screenPoint) point = engine::ScriptHooks::screenPoint(go);
        if (point) {
            engine::Input::SetMousePosition(*point);
            engine::Input::SetMouseButton(0, true);
            Frame();
            engine::Input::SetMouseButton(0, false);
            Frame();
            return true;
        }
        // No event system on this object's screen: hand the press to its own handlers.
        engine::PointerEventData e;
        e.pointerId = -1;
        e.pointerPress = go;
        e.pointerEnter = go;
        e.eligibleForClick = true;
        e.clickCount = 1;
        engine::Ref<engine::GameObject> ref(go);
        ForHandlers<engine::IPointerDownHandler>(go, [&](auto* h) { h->OnPointerDown(e); });
        if (ref) ForHandlers<engine::IPointerUpHandler>(go, [&](auto* h) { h->OnPointerUp(e); });
        if (ref) ForHandlers<engine::IPointerClickHandler>(go, [&](auto* h) { h->OnPointerClick(e); });
        Frame();
        return true;
    }
    if (cmd == "click-at") {
        engine::Vector2 point(std::stof(a[0]), std::stof(a[1]));
        for (bool pressed : {true, false}) {
            if (platform.pointer) {
                platform.pointer(point, pressed);
            } else {
                engine::Input::SetMousePosition(point);
                engine::Input::SetMouseButton(0, pressed);
            }
            Frame();
        }
        return true;
    }
    if (cmd == "drag") {
        // Press, move in even steps, one frame each, and let go at the end.
        engine::Vector2 from(std::stof(a[0]), std::stof(a[1])), to(std::stof(a[2]), std::stof(a[3]));
        int steps = a.size() > 4 ? std::max(1, static_cast<int>(std::stod(a[4]))) : 10;
        auto press = [&](engine::Vector2 p, bool pressed) {
            if (platform.pointer) {
                platform.pointer(p, pressed);
            } else {
                engine::Input::SetMousePosition(p);
                engine::Input::SetMouseButton(0, pressed);
            }
            Frame();
        };
        press(from, true);
        for (int i = 1; i <= steps; ++i) {
            engine::Vector2 p = engine::Vector2::Lerp(from, to, static_cast<float>(i) / steps);
            if (platform.move) platform.move(p);
            else engine::Input::SetMousePosition(p);
            Frame();
        }
        press(to, false);
        return true;
    }
    if (cmd == "scroll") {
        engine::Vector2 delta(0, std::stof(a[0]));
        if (platform.wheel) platform.wheel(delta);
        else engine::Input::AddScroll(delta);
        Frame();
        return true;
    }
    if (cmd == "expect-scene") {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        std::string seen = s ? s->name : "(none)";
        if (seen != a[0]) return Fail(line, "expected scene " + a[0] + ", saw " + seen);
        return true;
    }
    if (cmd == "expect-active" || cmd == "expect-inactive") {
        bool want = cmd == "expect-active";
        engine::GameObject* go = FindByPath(a[0]);
        if (!go) return want ? Fail(line, "no object at " + a[0]) : true;
        if (go->activeInHierarchy() != want)
            return Fail(line, a[0] + (want ? " is inactive" : " is active"));
        return true;
    }
    if (cmd == "expect-text") {
        engine::GameObject* go = FindByPath(a[0]);
        if (!go) return Fail(line, "no object at " + a[0]);
        std::optional<std::string> text;
        if (engine::ScriptHooks::textOf) text = engine::ScriptHooks::textOf(go);
        if (!text) return Fail(line, a[0] + " shows no text");
        if (*text != a[1]) return Fail(line, "expected text \"" + a[1] + "\", saw \"" + *text + "\"");
        return true;
    }
    if (cmd == "expect-pref") {
        auto value = PrefAsText(a[0]);
        if (!value) return Fail(line, "no pref " + a[0]);
        double want, seen;
        bool same = *value == a[1] ||
                    (ParseNumber(a[1], want) && ParseNumber(*value, seen) && std::fabs(want - seen) < 1e-4);
        if (!same) return Fail(line, "expected " + a[0] + " = " + a[1] + ", saw " + *value);
        return true;
    }
    if (cmd == "print") {
        if (a[0] == "scene") {
            engine::Scene* s = engine::SceneManager::GetActiveScene();
            out_ << "scene " << (s ? s->name : "(none)") << "\n";
        } else if (a[0] == "pref") {
            auto v = PrefAsText(a[1]);
            out_ << "pref " << a[1] << " = " << (v ? *v : "(missing)") << "\n";
        } else if (a[0] == "text") {
            engine::GameObject* go = FindByPath(a[1]);
            std::optional<std::string> text;
            if (go && engine::ScriptHooks::textOf) text = engine::ScriptHooks::textOf(go);
            out_ << "text " << a[1] << " = " << (text ? "\"" + *text + "\"" : "(none)") << "\n";
        } else if (a[0] == "active") {
            engine::GameObject* go = FindByPath(a[1]);
            out_ << "active " << a[1] << " = " << (!go ? "(missing)" : go->activeInHierarchy() ? "yes" : "no") << "\n";
        } else {
            return Fail(line, "cannot print '" + a[0] + "'");
        }
        return true;
    }
    if (cmd == "screenshot") {
        if (!engine::ScriptHooks::screenshot) return Fail(line, "screenshots need a window (run without --headless)");
        if (!engine::ScriptHooks::screenshot(a[0])) return Fail(line, "could not write " + a[0]);
        out_ << "screenshot " << a[0] << "\n";
        return true;
    }
    return Fail(line, "unknown command");
}

int ScriptDriver::Run(const std::vector<Line>& lines) {
    for (auto& line : lines)
        if (!Execute(line)) return 1;
    return 0;
}

}  // namespace game
