/*
 * Models the screen as a size, a density and two orientations: the one in force and the one asked
 * for. Size and current orientation are kept in step from both sides: a new size may change the
 * orientation through MatchShape, and a new orientation may swap width and height through TurnTo.
 * Device reports arrive through FollowDevice and count only while auto-rotation is requested.
 */
#include "engine/device/Screen.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

struct State {
    int width = 1280;
    int height = 720;
    float dpi = 96.0f;
    bool fullScreen = false;
    ScreenOrientation current = ScreenOrientation::LandscapeLeft;
    ScreenOrientation requested = ScreenOrientation::AutoRotation;
};

State& S() {
    static State state;
    return state;
}

bool IsLandscape(ScreenOrientation o) {
    return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}

bool IsPortrait(ScreenOrientation o) {
    return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
}

// Values that are not one of the four fixed orientations are never permitted, so FollowDevice
// cannot turn to them.
bool Permitted(ScreenOrientation o) {
    switch (o) {
        case ScreenOrientation::Portrait: return Screen::autorotateToPortrait;
        case ScreenOrientation::PortraitUpsideDown: return Screen::autorotateToPortraitUpsideDown;
        case ScreenOrientation::LandscapeLeft: return Screen::autorotateToLandscapeLeft;
        case ScreenOrientation::LandscapeRight: return Screen::autorotateToLandscapeRight;
        default: return false;
    }
}

// Keeps the orientation when it still fits the shape, so a landscape-right screen
// that is resized stays landscape-right.
void MatchShape() {
    State& s = S();
    // A square counts as landscape, here and in TurnTo.
    bool landscape = s.width >= s.height;
    if (landscape && !IsLandscape(s.current)) s.current = ScreenOrientation::LandscapeLeft;
    if (!landscape && !IsPortrait(s.current)) s.current = ScreenOrientation::Portrait;
}

void TurnTo(ScreenOrientation o) {
    State& s = S();
    bool landscape = s.width >= s.height;
    // Swaps only when the shape disagrees: 1280 x 720 turned to Portrait becomes 720 x 1280, and
    // turning on to PortraitUpsideDown leaves the size alone. A square has nothing to swap.
    if ((IsLandscape(o) && !landscape) || (IsPortrait(o) && landscape && s.width != s.height))
        std::swap(s.width, s.height);
    s.current = o;
}

}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
float Screen::dpi() { return S().dpi; }
bool Screen::fullScreen() { return S().fullScreen; }

void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("Screen.SetSize: refused " + std::to_string(width) + " x " + std::to_string(height));
        return;
    }
    S().width = width;
    S().height = height;
    MatchShape();
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    // Checked here as well as in SetSize, so that a refused size does not change the full-screen
    // flag.
    if (width <= 0 || height <= 0) {
        Log::Warning("Screen.SetResolution: refused " + std::to_string(width) + " x " + std::to_string(height));
        return;
    }
    S().fullScreen = fullScreen;
    SetSize(width, height);
}

void Screen::SetDpi(float dpi) {
    // NaN compares false with everything, so the sign test alone would let it through.
    if (!std::isfinite(dpi) || dpi <= 0) {
        Log::Warning("Screen.SetDpi: refused a non-positive dpi");
        return;
    }
    S().dpi = dpi;
}

ScreenOrientation Screen::orientation() { return S().current; }
ScreenOrientation Screen::requestedOrientation() { return S().requested; }

void Screen::SetOrientation(ScreenOrientation orientation) {
    if (orientation == ScreenOrientation::Unknown) {
        Log::Warning("Screen.SetOrientation: Unknown is not an orientation to ask for");
        return;
    }
    // AutoRotation is only recorded; the screen keeps its present orientation until the next
    // permitted device report. A fixed orientation applies at once, whatever the autorotate
    // switches say.
    S().requested = orientation;
    if (orientation != ScreenOrientation::AutoRotation) TurnTo(orientation);
}

void Screen::FollowDevice(ScreenOrientation deviceFacing) {
    if (S().requested == ScreenOrientation::AutoRotation && Permitted(deviceFacing)) TurnTo(deviceFacing);
}

void Screen::Reset() {
    S() = State{};
    // These switches and the sleep timeout are kept outside State, so replacing it does not
    // restore them.
    autorotateToPortrait = true;
    autorotateToPortraitUpsideDown = true;
    autorotateToLandscapeLeft = true;
    autorotateToLandscapeRight = true;
    sleepTimeout = SleepTimeout::SystemSetting;
}

}  // namespace engine
