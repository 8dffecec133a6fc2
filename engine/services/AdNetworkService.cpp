/*
 * Plays the part of an ad network inside the engine: loads end after a set delay by configured
 * fill flags, and shown ads are panels built from canvas objects. Requests change one shared state
 * record and queue load entries; a per-frame hook ends the loads that are due and runs the
 * rewarded countdown. Outcomes are not reported from inside the call that caused them: they go
 * into an event queue, which the AdNetworkEvents component empties in its Update. Init has to come
 * before interstitial or banner loads, which otherwise queue a failure event. Reset drops the
 * whole record, including configuration, listeners and undelivered events.
 */
#include "engine/services/AdNetworkService.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasScaler.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/device/Settings.h"
#include "engine/core/FrameHooks.h"
#include "engine/time/Time.h"

namespace engine {

using json = nlohmann::json;

ENGINE_COMPONENT(AdNetworkEvents)

namespace {

// Error codes the stand-in reports beside the configured no-fill code.
constexpr int kNotReadyCode = 520;
// Reported by interstitial and banner loads asked for before Init.
constexpr int kNotInitializedCode = 508;

// One load under way. It ends once unscaled time reaches due, or earlier when CompleteLoads or
// FailLoads ends it by hand.
struct PendingLoad {
    AdKind kind;
    double due = 0;
    int ticket = 0;  // a banner load replaced by a newer one ends silently
};

// What was last asked for the banner, kept apart from its panel: size and position are read when
// the panel is built, which may be long after LoadBanner. The ticket is that of the newest
// request; a PendingLoad with another number is stale.
struct BannerState {
    bool loaded = false;
    bool hidden = false;  // hide asked for: a loading banner stays off screen when it arrives
    AdBannerSize size = AdBannerSize::Smart;
    AdBannerPosition position = AdBannerPosition::Top;
    int ticket = 0;
};

// Everything the service remembers between calls. The arrays are indexed by AdKind cast to int, so
// the kinds must stay within 0 to 2. An empty config means the settings have not been read yet,
// and ticker 0 means that no frame hook is registered.
struct ServiceState {
    std::optional<AdNetworkService::Config> config;
    bool initialized = false;
    bool adaptersDebug = false;
    bool clientCallbacks = false;
    std::string userId;
    std::vector<std::string> units;
    std::vector<PendingLoad> loads;
    std::deque<std::function<void()>> queue;
    AdNetworkService::Events events;
    BannerState banner;
    bool interstitialReady = false;
    bool rewardedAvailable = false;
    bool interstitialShowing = false;
    bool rewardedShowing = false;
    // True once the current video has given its reward; it stops both the countdown and a second
    // payout.
    bool rewardedPaid = false;
    double rewardedLeft = 0;
    int shows[3] = {0, 0, 0};
    int loadsMade[3] = {0, 0, 0};
    // Each panel refers to the root canvas object, so destroying that one object takes its
    // children along.
    Ref<GameObject> bannerPanel, interstitialPanel, rewardedPanel;
    Ref<Text> countdown;
    int ticker = 0;
};

// A function-local static is built on first use, so it is ready even for calls made while other
// globals are still being initialized.
ServiceState& S() {
    static ServiceState state;
    return state;
}

// The comma expression registers the reset hook during static initialization and then yields true;
// the variable exists only to give that call a place to run.
const bool g_resetHooked = (FrameHooks::AddResetHook([] { AdNetworkService::Reset(); }), true);

// Like the other Read helpers, leaves out untouched when the key is absent or of the wrong type,
// so the default already in the Config survives. Only the wrong type is logged.
void ReadBool(const json& o, const char* key, bool& out) {
    auto it = o.find(key);
    if (it == o.end()) return;
    if (it->is_boolean()) out = it->get<bool>();
    else Log::Warning(std::string("AdNetworkService: settings adNetwork.") + key + " is not true or false; kept");
}
void ReadNumber(const json& o, const char* key, double& out) {
    auto it = o.find(key);
    if (it == o.end()) return;
    // Negative and non-finite values are refused because these numbers are used as durations: one
    // is added to the clock in StartLoad, the other is counted down in Tick.
    if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= 0) out = it->get<double>();
    else Log::Warning(std::string("AdNetworkService: settings adNetwork.") + key + " is not a number of seconds; kept");
}
void ReadInt(const json& o, const char* key, int& out) {
    auto it = o.find(key);
    if (it == o.end()) return;
    if (it->is_number_integer()) out = it->get<int>();
    else Log::Warning(std::string("AdNetworkService: settings adNetwork.") + key + " is not a whole number; kept");
}
void ReadText(const json& o, const char* key, std::string& out) {
    auto it = o.find(key);
    if (it == o.end()) return;
    if (it->is_string()) out = it->get<std::string>();
    else Log::Warning(std::string("AdNetworkService: settings adNetwork.") + key + " is not a text; kept");
}

// Starts from the Config defaults and overrides them key by key, so a partial adNetwork object is
// fine and one bad entry does not discard the others.
AdNetworkService::Config ConfigFromSettings() {
    AdNetworkService::Config c;
    const json& all = Settings::Get();
    auto found = all.find("adNetwork");
    if (found == all.end()) return c;
    if (!found->is_object()) {
        Log::Warning("AdNetworkService: settings adNetwork is not an object; defaults used");
        return c;
    }
    const json& a = *found;
    ReadBool(a, "bannerFill", c.bannerFill);
    ReadBool(a, "interstitialFill", c.interstitialFill);
    ReadBool(a, "rewardedFill", c.rewardedFill);
    ReadBool(a, "manual", c.manual);
    ReadNumber(a, "loadLatency", c.loadLatency);
    ReadNumber(a, "rewardedLength", c.rewardedLength);
    ReadInt(a, "failureCode", c.failureCode);
    ReadText(a, "failureDescription", c.failureDescription);
    ReadText(a, "rewardName", c.placement.rewardName);
    ReadInt(a, "rewardAmount", c.placement.rewardAmount);
    return c;
}

// Queues an event for DeliverPending. The queued functions look up S().events when they run, so a
// listener added between the post and the delivery is still told.
void Post(std::function<void()> event) { S().queue.push_back(std::move(event)); }

bool FillFor(AdKind kind) {
    const auto& c = AdNetworkService::Configuration();
    switch (kind) {
        case AdKind::Banner: return c.bannerFill;
        case AdKind::Interstitial: return c.interstitialFill;
        default: return c.rewardedFill;
    }
}

// ---- panels ----
// Colours of the house style: a deep blue card, white writing, an orange button.
const Color kPanel(0.13f, 0.2f, 0.36f, 1);
const Color kStrip(0.95f, 0.95f, 0.9f, 1);
const Color kButton(0.98f, 0.55f, 0.15f, 1);

// Makes the root object of a panel. Layout is in units of a 1280 by 720 reference screen that the
// scaler fits to the real one, and DontDestroyOnLoad keeps an open ad through a scene change.
GameObject* MakeCanvas(const std::string& name, int order) {
    GameObject* go = GameObject::Create(name);
    RectTransform::Ensure(go);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = order;
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    DontDestroyOnLoad(go);
    return go;
}

// Places a child by its centre, since the pivot is 0.5, 0.5. With equal anchors, size is the full
// size; with anchors {0, 0} and {1, 1}, a zero size fills the parent, which is how cards and
// captions are laid out.
RectTransform* MakeRect(const std::string& name, GameObject* parent, Vector2 aMin, Vector2 aMax, Vector2 pos,
                        Vector2 size) {
    GameObject* go = GameObject::Create(name);
    RectTransform* rt = RectTransform::Ensure(go);
    go->transform()->SetParent(parent->transform(), false);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetPlacement(aMin, aMax, pos, size);
    return rt;
}

Text* MakeText(const std::string& name, GameObject* parent, const std::string& value, int fontSize, Vector2 aMin,
               Vector2 aMax, Vector2 pos, Vector2 size, Color color) {
    RectTransform* rt = MakeRect(name, parent, aMin, aMax, pos, size);
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->SetText(value);
    text->fontSize = fontSize;
    text->alignment = TextAnchor::MiddleCenter;
    text->SetColor(color);
    // Text takes no pointer hits, so a click on a caption reaches the button image beneath it.
    text->raycastTarget = false;
    return text;
}

Button* MakeButton(const std::string& name, GameObject* parent, const std::string& caption, Vector2 anchor, Vector2 pos,
                   Vector2 size) {
    RectTransform* rt = MakeRect(name, parent, anchor, anchor, pos, size);
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->SetColor(kButton);
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->targetGraphic = image;
    MakeText("Text", rt->gameObject(), caption, 28, {0, 0}, {1, 1}, {0, 0}, {0, 0}, Color::white());
    return button;
}

// Clears the reference along with the object, so that the next ShowBannerPanel sees no panel and
// builds a new one.
void DestroyPanel(Ref<GameObject>& panel) {
    if (panel) Destroy(panel.get());
    panel = nullptr;
}

// Builds the panel on first need and afterwards only switches it on again. Size and position are
// fixed at building, which is why LoadBanner destroys the old panel before storing new ones.
void ShowBannerPanel() {
    auto& s = S();
    if (!s.bannerPanel) {
        // Order 900 keeps the banner beneath the full-screen panels, which use 1000.
        GameObject* root = MakeCanvas("AdNetworkBanner", 900);
        bool top = s.banner.position == AdBannerPosition::Top;
        bool smart = s.banner.size == AdBannerSize::Smart;
        Vector2 anchor{0.5f, top ? 1.0f : 0.0f};
        // The strip is 90 high and placed by its centre, so an offset of 45 puts its outer edge
        // exactly on the screen edge: -45 from the top, +45 from the bottom. A smart banner
        // stretches its anchors from 0 to 1 across and adds no width; other sizes are 640 wide and
        // centred.
        RectTransform* strip = MakeRect("Strip", root, smart ? Vector2{0, anchor.y} : anchor,
                                        smart ? Vector2{1, anchor.y} : anchor, {0, top ? -45.0f : 45.0f},
                                        {smart ? 0.0f : 640.0f, 90});
        strip->gameObject()->AddComponent<Image>()->SetColor(kStrip);
        MakeText("Text", strip->gameObject(), "Test banner ad", 32, {0, 0}, {1, 1}, {0, 0}, {0, 0}, kPanel);
        s.bannerPanel = root;
    }
    if (!s.bannerPanel->activeSelf()) s.bannerPanel->SetActive(true);
}

// Only switches the panel off, so DisplayBanner can bring the same one back without a new load.
void HideBannerPanel() {
    auto& s = S();
    if (s.bannerPanel && s.bannerPanel->activeSelf()) s.bannerPanel->SetActive(false);
}

void MakeInterstitialPanel() {
    auto& s = S();
    GameObject* root = MakeCanvas("AdNetworkInterstitial", 1000);
    RectTransform* card = MakeRect("Card", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    card->gameObject()->AddComponent<Image>()->SetColor(kPanel);
    MakeText("Title", card->gameObject(), "Test interstitial ad", 56, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {1000, 120},
             Color::white());
    Button* click = MakeButton("Open", root, "Learn more", {0.5f, 0.5f}, {0, -120}, {320, 90});
    click->onClick.AddListener([] { AdNetworkService::ClickInterstitial(); });
    Button* close = MakeButton("Close", root, "X", {1, 1}, {-70, -70}, {90, 90});
    close->onClick.AddListener([] { AdNetworkService::CloseInterstitial(); });
    s.interstitialPanel = root;
}

// Rounds up, so the last part of a second still reads 1: 2.3 gives "Reward in 3". The small
// subtraction absorbs floating-point residue: 3.0000000001 left would otherwise show 4.
std::string CountdownText(double left) {
    if (left <= 0) return "Reward earned";
    return "Reward in " + std::to_string(static_cast<int>(std::ceil(left - 1e-9)));
}

void MakeRewardedPanel() {
    auto& s = S();
    GameObject* root = MakeCanvas("AdNetworkRewardedVideo", 1000);
    RectTransform* card = MakeRect("Card", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    card->gameObject()->AddComponent<Image>()->SetColor(kPanel);
    MakeText("Title", card->gameObject(), "Test rewarded video", 56, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {1000, 120},
             Color::white());
    // The starting text comes from rewardedLeft, so ShowRewardedVideo must set that before calling
    // this.
    s.countdown = MakeText("Countdown", card->gameObject(), CountdownText(s.rewardedLeft), 44, {0.5f, 0.5f},
                           {0.5f, 0.5f}, {0, -40}, {800, 90}, kButton);
    Button* close = MakeButton("Close", root, "X", {1, 1}, {-70, -70}, {90, 90});
    close->onClick.AddListener([] { AdNetworkService::CloseRewardedVideo(); });
    s.rewardedPanel = root;
}

// Raises the event only on a real change, so listeners do not hear the same value twice in a row.
void SetRewardedAvailable(bool available) {
    auto& s = S();
    if (s.rewardedAvailable == available) return;
    s.rewardedAvailable = available;
    Post([available] { S().events.rewardedVideoAvailabilityChanged.Raise(available); });
}

// Adds a load due after the configured latency, on the unscaled clock so that a paused or slowed
// game does not hold it up. It does not look for a load of the same kind already under way;
// callers that want only one check HasLoad first.
void StartLoad(AdKind kind) {
    auto& s = S();
    ++s.loadsMade[static_cast<int>(kind)];
    PendingLoad load{kind, Time::unscaledTimeAsDouble() + AdNetworkService::Configuration().loadLatency, 0};
    // Taking a new ticket makes an older banner load stale. If loads 1 and 2 are both under way,
    // load 1 ends with its ticket differing from the current 2, and EndLoad drops it without an
    // event.
    if (kind == AdKind::Banner) load.ticket = ++s.banner.ticket;
    s.loads.push_back(load);
}

bool HasLoad(AdKind kind) {
    return std::any_of(S().loads.begin(), S().loads.end(), [kind](const PendingLoad& l) { return l.kind == kind; });
}

// Applies the outcome of one load that has already left s.loads. State changes here at once, while
// the event waits in the queue, so a query such as IsInterstitialReady can be true before its
// listener has run.
void EndLoad(const PendingLoad& load, bool fill, const AdNetworkError& error) {
    auto& s = S();
    switch (load.kind) {
        case AdKind::Banner:
            if (load.ticket != s.banner.ticket) return;  // destroyed or replaced meanwhile
            if (!fill) {
                s.banner.loaded = false;
                Post([error] { S().events.bannerLoadFailed.Raise(error); });
                return;
            }
            s.banner.loaded = true;
            // The load still counts as successful when hidden: bannerLoaded is raised, and a later
            // DisplayBanner shows the panel.
            if (!s.banner.hidden) ShowBannerPanel();
            Post([] { S().events.bannerLoaded.Raise(); });
            return;
        case AdKind::Interstitial:
            if (!fill) {
                Post([error] { S().events.interstitialLoadFailed.Raise(error); });
                return;
            }
            s.interstitialReady = true;
            Post([] { S().events.interstitialReady.Raise(); });
            return;
        case AdKind::RewardedVideo:
            // The network keeps trying for a video by itself; availability tells the game.
            if (fill) SetRewardedAvailable(true);
            else if (!AdNetworkService::Configuration().manual) StartLoad(AdKind::RewardedVideo);
            return;
    }
}

// Ends loads and leaves the rest waiting. The manual argument means "end them all now, whatever
// their due time"; it differs from the manual setting, which stops loads from ending by time. A
// forced error overrides the fill flags for every load ended in this call.
void FinishLoads(bool manual, std::optional<AdNetworkError> forcedError) {
    auto& s = S();
    double now = Time::unscaledTimeAsDouble();
    const auto& c = AdNetworkService::Configuration();
    std::vector<PendingLoad> due;
    std::vector<PendingLoad> rest;
    for (auto& l : s.loads) {
        if (manual || (!c.manual && l.due <= now)) due.push_back(l);
        else rest.push_back(l);
    }
    // The list must be replaced before the loop below: EndLoad may start a new rewarded load,
    // which would be lost if the list were overwritten afterwards. The new entry is not in due
    // either, so even with zero latency the retry waits for a later call instead of looping here.
    s.loads = std::move(rest);
    for (auto& l : due) {
        AdNetworkError error{c.failureCode, c.failureDescription};
        bool fill = FillFor(l.kind);
        if (forcedError) {
            fill = false;
            error = *forcedError;
        }
        EndLoad(l, fill, error);
    }
}

// Runs once per frame from the hook. Both loads and the video countdown use unscaled time, so ads
// proceed while the game's time scale is zero.
void Tick() {
    auto& s = S();
    if (!s.loads.empty() && !AdNetworkService::Configuration().manual) FinishLoads(false, std::nullopt);
    if (s.rewardedShowing && !s.rewardedPaid) {
        // Clamped at zero so that a long frame cannot leave a negative rest: 0.2 left and a frame
        // of 0.5 gives 0, and the reward is paid in this same tick.
        s.rewardedLeft = std::max(0.0, s.rewardedLeft - Time::unscaledDeltaTime());
        if (s.rewardedLeft <= 0) AdNetworkService::FinishRewardedVideo();
    }
    if (s.countdown) s.countdown->SetText(CountdownText(s.rewardedLeft));
}

// Registers Tick once; the stored id guards against a second hook, which would run the countdown
// at double speed.
void EnsureTicker() {
    auto& s = S();
    if (!s.ticker) s.ticker = FrameHooks::AddHook(FramePhase::BeforeFixed, Tick);
}

}  // namespace

// Replaces the configuration whole. Called before the first use of Configuration, it also keeps
// the settings from being read at all.
void AdNetworkService::ConfigureForTesting(const Config& config) { S().config = config; }

// Reads the settings on first use and keeps the result, so later edits to the settings are not
// seen until Reset. The reference is to the live configuration: changes made through it take
// effect in loads that end afterwards.
AdNetworkService::Config& AdNetworkService::Configuration() {
    auto& s = S();
    if (!s.config) s.config = ConfigFromSettings();
    return *s.config;
}

void AdNetworkService::SetFill(AdKind kind, bool fill) {
    auto& c = Configuration();
    switch (kind) {
        case AdKind::Banner: c.bannerFill = fill; break;
        case AdKind::Interstitial: c.interstitialFill = fill; break;
        case AdKind::RewardedVideo:
            c.rewardedFill = fill;
            // In manual mode a failed video load is not retried, so nothing may be under way when
            // fill is turned on; a load is started here so that a video can arrive. If a retry is
            // already waiting, HasLoad prevents a second one.
            if (fill && S().initialized && !S().rewardedAvailable && !HasLoad(kind)) StartLoad(kind);
            break;
    }
}

void AdNetworkService::ShouldTrackNetworkState(bool) {}
void AdNetworkService::SetClientSideCallbacks(bool on) { S().clientCallbacks = on; }

// Starts the service and its first video load. Interstitials and banners are not loaded until
// asked for. A repeated call changes nothing, not even the list of ad units.
void AdNetworkService::Init(const std::string& appKey, const std::vector<std::string>& adUnits) {
    auto& s = S();
    EnsureTicker();
    if (s.initialized) {
        Log::Info("AdNetworkService: already started");
        return;
    }
    if (appKey.empty()) Log::Warning("AdNetworkService: started without an application key");
    s.initialized = true;
    s.units = adUnits;
    // An empty list stands for all ad units, so it includes rewarded video.
    bool rewarded = adUnits.empty() ||
                    std::find(adUnits.begin(), adUnits.end(), "rewardedvideo") != adUnits.end();
    if (rewarded && !HasLoad(AdKind::RewardedVideo)) StartLoad(AdKind::RewardedVideo);
}

bool AdNetworkService::IsInitialized() { return S().initialized; }
void AdNetworkService::SetAdaptersDebug(bool on) { S().adaptersDebug = on; }
bool AdNetworkService::AdaptersDebug() { return S().adaptersDebug; }
void AdNetworkService::SetUserId(const std::string& userId) { S().userId = userId; }
std::string AdNetworkService::AdvertiserId() { return "00000000-0000-0000-0000-000000000000"; }

void AdNetworkService::ValidateIntegration() {
    Log::Info(std::string("AdNetworkService: integration ") + (S().initialized ? "started" : "not started") +
              ", callbacks " + (S().clientCallbacks ? "on" : "off"));
}

void AdNetworkService::OnApplicationPause(bool paused) {
    Log::Info(std::string("AdNetworkService: application ") + (paused ? "paused" : "resumed"));
}

void AdNetworkService::LoadInterstitial() {
    EnsureTicker();
    if (!S().initialized) {
        Post([] { S().events.interstitialLoadFailed.Raise({kNotInitializedCode, "Not initialized"}); });
        return;
    }
    // A request that repeats a ready ad or a load under way is ignored without an event; the
    // caller hears of the one load only once.
    if (S().interstitialReady || HasLoad(AdKind::Interstitial)) return;
    StartLoad(AdKind::Interstitial);
}

bool AdNetworkService::IsInterstitialReady() { return S().interstitialReady; }

// Only one full-screen ad can be open at a time, so an open rewarded video refuses this just as a
// missing interstitial does, with the same error.
void AdNetworkService::ShowInterstitial() {
    auto& s = S();
    if (!s.interstitialReady || s.interstitialShowing || s.rewardedShowing) {
        Post([] { S().events.interstitialShowFailed.Raise({kNotReadyCode, "No ad ready to show"}); });
        return;
    }
    // Showing uses up the loaded ad. The flag is cleared at once, so the next one can be loaded
    // while this one is still open.
    s.interstitialReady = false;
    s.interstitialShowing = true;
    ++s.shows[static_cast<int>(AdKind::Interstitial)];
    MakeInterstitialPanel();
    // Both events travel in one queue entry, so they are raised in this order within the same
    // delivery.
    Post([] {
        S().events.interstitialOpened.Raise();
        S().events.interstitialShowSucceeded.Raise();
    });
}

// Replaces whatever banner there was: the old panel goes immediately, a load still under way
// becomes stale through the new ticket, and an earlier HideBanner is forgotten.
void AdNetworkService::LoadBanner(AdBannerSize size, AdBannerPosition position) {
    auto& s = S();
    EnsureTicker();
    if (!s.initialized) {
        Post([] { S().events.bannerLoadFailed.Raise({kNotInitializedCode, "Not initialized"}); });
        return;
    }
    DestroyPanel(s.bannerPanel);
    s.banner.loaded = false;
    s.banner.hidden = false;
    s.banner.size = size;
    s.banner.position = position;
    // For banners, ShowCount counts accepted requests, whether or not they fill or reach the
    // screen.
    ++s.shows[static_cast<int>(AdKind::Banner)];
    StartLoad(AdKind::Banner);
}

// With the banner still loading, this only clears the hidden flag, and EndLoad shows the panel
// when the load succeeds.
void AdNetworkService::DisplayBanner() {
    auto& s = S();
    s.banner.hidden = false;
    if (s.banner.loaded) ShowBannerPanel();
}

void AdNetworkService::HideBanner() {
    S().banner.hidden = true;
    HideBannerPanel();
}

void AdNetworkService::DestroyBanner() {
    auto& s = S();
    ++s.banner.ticket;  // a load under way ends without a banner
    // Removing the entry as well takes the load out of LoadsUnderWay at once, instead of after its
    // latency.
    std::erase_if(s.loads, [](const PendingLoad& l) { return l.kind == AdKind::Banner; });
    s.banner.loaded = false;
    DestroyPanel(s.bannerPanel);
}

bool AdNetworkService::IsRewardedVideoAvailable() { return S().rewardedAvailable; }

void AdNetworkService::ShowRewardedVideo() {
    auto& s = S();
    if (!s.rewardedAvailable || s.rewardedShowing || s.interstitialShowing) {
        Post([] { S().events.rewardedVideoShowFailed.Raise({kNotReadyCode, "No video available"}); });
        return;
    }
    // Done before the opened event is posted, so listeners hear that no video is available first,
    // then opened, then started.
    SetRewardedAvailable(false);
    s.rewardedShowing = true;
    s.rewardedPaid = false;
    s.rewardedLeft = Configuration().rewardedLength;
    ++s.shows[static_cast<int>(AdKind::RewardedVideo)];
    MakeRewardedPanel();
    Post([] {
        S().events.rewardedVideoOpened.Raise();
        S().events.rewardedVideoStarted.Raise();
    });
}

AdNetworkService::Events& AdNetworkService::events() { return S().events; }

// Runs queued events in the order they were posted. With 3 queued and the first listener posting a
// fourth, this call runs 3 and leaves 1.
void AdNetworkService::DeliverPending() {
    auto& s = S();
    // Only what is queued now: events raised by listeners wait for the next delivery.
    std::size_t n = s.queue.size();
    // The emptiness test is needed beside the count because a listener may call Reset, which
    // clears the queue while this loop is running.
    for (std::size_t i = 0; i < n && !s.queue.empty(); ++i) {
        // The event is moved out and its slot removed before it runs, so it stays valid if the
        // listener posts more events or resets the service.
        auto event = std::move(s.queue.front());
        s.queue.pop_front();
        // A listener that throws a std::exception costs only its own event; the others in this
        // delivery still run.
        try {
            event();
        } catch (const std::exception& e) {
            Log::Error(std::string("AdNetworkService: an event listener failed: ") + e.what());
        }
    }
}

int AdNetworkService::PendingEventCount() { return static_cast<int>(S().queue.size()); }

bool AdNetworkService::IsBannerOnScreen() { return S().bannerPanel && S().bannerPanel->activeSelf(); }
bool AdNetworkService::IsBannerLoaded() { return S().banner.loaded; }
bool AdNetworkService::IsInterstitialShowing() { return S().interstitialShowing; }
bool AdNetworkService::IsRewardedVideoShowing() { return S().rewardedShowing; }
// rewardedLeft keeps its last value when a video is closed early, so it is reported only while one
// is showing.
double AdNetworkService::RewardedSecondsLeft() { return S().rewardedShowing ? S().rewardedLeft : 0; }

void AdNetworkService::CloseInterstitial() {
    auto& s = S();
    if (!s.interstitialShowing) return;
    s.interstitialShowing = false;
    DestroyPanel(s.interstitialPanel);
    Post([] { S().events.interstitialClosed.Raise(); });
}

// A click only raises the event; the ad stays open until CloseInterstitial.
void AdNetworkService::ClickInterstitial() {
    if (S().interstitialShowing) Post([] { S().events.interstitialClicked.Raise(); });
}

// Ends the show whether or not the countdown has finished. Closing early, say with 2 seconds left,
// raises the closed event but no reward, since that comes only from FinishRewardedVideo.
void AdNetworkService::CloseRewardedVideo() {
    auto& s = S();
    if (!s.rewardedShowing) return;
    s.rewardedShowing = false;
    // Dropped before the panel goes, so that Tick has no text left to update.
    s.countdown = nullptr;
    DestroyPanel(s.rewardedPanel);
    Post([] { S().events.rewardedVideoClosed.Raise(); });
    // The next video is fetched at once, as the network does.
    if (!HasLoad(AdKind::RewardedVideo)) StartLoad(AdKind::RewardedVideo);
}

// Reached from Tick when the countdown runs out, or called directly to skip the rest. The panel
// stays open afterwards, and the paid flag limits each show to one reward.
void AdNetworkService::FinishRewardedVideo() {
    auto& s = S();
    if (!s.rewardedShowing || s.rewardedPaid) return;
    s.rewardedPaid = true;
    s.rewardedLeft = 0;
    if (s.countdown) s.countdown->SetText(CountdownText(0));
    // Copied into the event, so a configuration change before delivery does not alter the reward
    // already earned.
    AdNetworkPlacement placement = Configuration().placement;
    Post([placement] {
        S().events.rewardedVideoEnded.Raise();
        S().events.rewardedVideoRewarded.Raise(placement);
    });
}

// Ends all loads at once by their fill flags, in either mode. A video load that does not fill is
// started again unless the manual setting is on, so LoadsUnderWay need not be zero afterwards.
void AdNetworkService::CompleteLoads() { FinishLoads(true, std::nullopt); }

void AdNetworkService::FailLoads(int code, const std::string& description) {
    FinishLoads(true, AdNetworkError{code, description});
}

int AdNetworkService::LoadsUnderWay() { return static_cast<int>(S().loads.size()); }
int AdNetworkService::ShowCount(AdKind kind) { return S().shows[static_cast<int>(kind)]; }
int AdNetworkService::LoadCount(AdKind kind) { return S().loadsMade[static_cast<int>(kind)]; }

// The hook is removed first, because its id is lost when the record is replaced. Init or a load
// must run again to register a new one, and the configuration is read anew on next use.
void AdNetworkService::Reset() {
    auto& s = S();
    if (s.ticker) FrameHooks::RemoveHook(s.ticker);
    s = ServiceState{};
}

// The point in the frame where game listeners are called. Without such a component updating,
// events stay queued until something else calls DeliverPending.
void AdNetworkEvents::Update() { AdNetworkService::DeliverPending(); }

}  // namespace engine
