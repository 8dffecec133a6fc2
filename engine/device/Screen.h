#pragma once

namespace engine {

enum class ScreenOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// Values of Screen::sleepTimeout besides a number of seconds.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

// The screen the game draws to. The window backend (and tests) report its size; the
// orientation follows the shape: wider than high is landscape. Main thread only.
class Screen {
public:
    Screen() = delete;

    static int width();
    static int height();
    static float dpi();
    static bool fullScreen();

    // The size the platform gives; non-positive sizes are refused.
    static void SetSize(int width, int height);
    // A size the game asks for; the window backend applies it.
    static void SetResolution(int width, int height, bool fullScreen = false);
    static void SetDpi(float dpi);

    // The current orientation: LandscapeLeft or LandscapeRight when width >= height,
    // Portrait or PortraitUpsideDown otherwise.
    static ScreenOrientation orientation();
    // A fixed orientation turns the screen to it (swapping width and height when the shape
    // changes); AutoRotation lets it follow the device within the autorotate permissions.
    static void SetOrientation(ScreenOrientation orientation);
    // What the game last asked for (AutoRotation at start).
    static ScreenOrientation requestedOrientation();

    static inline bool autorotateToPortrait = true;
    static inline bool autorotateToPortraitUpsideDown = true;
    static inline bool autorotateToLandscapeLeft = true;
    static inline bool autorotateToLandscapeRight = true;
    // Seconds without input before the display may sleep, or a SleepTimeout value.
    static inline int sleepTimeout = SleepTimeout::SystemSetting;

    // The device turned: under AutoRotation the screen follows to permitted orientations.
    static void FollowDevice(ScreenOrientation deviceFacing);

    // 1280 x 720 at 96 dpi, landscape, every permission on (tests).
    static void Reset();
};

}  // namespace engine
