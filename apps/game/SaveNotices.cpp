/*
 * Turns save problems into a message box and a lasting corner marker. Check drains the store's
 * notices and OpenFailed handles a store that did not open; both end in ShowBox and ShowMarker.
 * One State, kept for the life of the process, remembers whether a failed write has been told and
 * which object is the marker, so repeated calls neither repeat that box nor stack markers.
 */
#include "apps/game/SaveNotices.h"

#include <iostream>

#include "apps/game/GameApp.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasScaler.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "ui/dialogs/MessageBox.h"

namespace game {

namespace {

// The flag is set by Check alone, so a failed open does not silence the box for the first failed
// write after it.
struct State {
    bool toldWriteFailure = false;
    engine::Ref<engine::GameObject> marker;
};

State& S() {
    static State state;
    return state;
}

// The box stays over scene changes until the player has seen it and pressed OK.
void ShowBox(const std::string& text) {
    std::cerr << "game: " << text << "\n";
    MessageBox::ShowTip(text, "OK", [] {
        if (MessageBox* box = MessageBox::Instance()) box->CloseMessageBox();
    });
    // Only a root object is handed to DontDestroyOnLoad; a box under a parent is left to live as
    // long as that parent.
    if (MessageBox* box = MessageBox::Instance())
        if (!box->transform()->parent()) engine::DontDestroyOnLoad(box->gameObject());
}

// A dim strip in the lower left corner, above every screen, kept across scenes.
void ShowMarker() {
    using namespace engine;
    State& s = S();
    // Makes the call repeatable: Check asks for the marker on each failed write, and while one
    // exists nothing is built.
    if (s.marker) return;
    GameObject* root = GameObject::Create("SaveMarker");
    RectTransform::Ensure(root);
    root->AddComponent<Canvas>()->sortingOrder = 1200;
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    DontDestroyOnLoad(root);
    GameObject* strip = GameObject::Create("Strip");
    RectTransform* rect = RectTransform::Ensure(strip);
    strip->transform()->SetParent(root->transform(), false);
    rect->SetPivot({0, 0});
    // Anchored to the lower left corner with its pivot there too, so the strip sits 12 units in
    // from both edges, measured against the 1280 by 720 reference size.
    rect->SetPlacement({0, 0}, {0, 0}, {12, 12}, {300, 34});
    auto* back = strip->AddComponent<Image>();
    back->SetColor(Color(0.08f, 0.1f, 0.16f, 0.7f));
    back->raycastTarget = false;
    GameObject* label = GameObject::Create("Text");
    RectTransform* labelRect = RectTransform::Ensure(label);
    label->transform()->SetParent(strip->transform(), false);
    // Anchors from 0 to 1 with no extra size stretch the label over the whole strip.
    labelRect->SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* text = label->AddComponent<Text>();
    text->SetText(SaveNotices::kMarkerText);
    text->fontSize = 18;
    text->alignment = TextAnchor::MiddleCenter;
    text->SetColor(Color(1, 0.8f, 0.45f, 1));
    text->raycastTarget = false;
    s.marker = root;
}

}  // namespace

// Only a failed write looks at the problem; a save moved aside is described by its new path, and
// lacks the warning about lost progress because a new save has taken its place.
std::string SaveNotices::Text(const engine::Prefs::Notice& notice) {
    using Problem = engine::Prefs::OpenProblem;
    if (notice.kind == engine::Prefs::Notice::Kind::MovedAside)
        return "The save was damaged and could not be read. It was moved to " + notice.aside.string() +
               " and a new save was started.";
    const std::string lost = " Progress made from now on will not be kept.";
    switch (notice.problem) {
        case Problem::Full: return "The disk is full, so the game can no longer save." + lost;
        case Problem::ReadOnly: return "The save has become read-only." + lost;
        case Problem::Denied: return "The game no longer has permission to write its save." + lost;
        case Problem::Locked: return "Another program is holding the save." + lost;
        default: break;
    }
    return "The game could not write its save." + lost;
}

void SaveNotices::OpenFailed(engine::Prefs::OpenProblem problem) {
    const std::string text = SaveProblemText(problem);
    // A problem without a text is not reported at all, neither by box nor by marker.
    if (text.empty()) return;
    ShowBox(text);
    ShowMarker();
}

// Gathers all notices of one call into a single text, one per line, so several problems at once
// open one box.
void SaveNotices::Check() {
    State& s = S();
    std::string told;
    bool failed = false;
    for (const engine::Prefs::Notice& notice : engine::Prefs::TakeNotices()) {
        const bool write = notice.kind == engine::Prefs::Notice::Kind::WriteFailed;
        failed = failed || write;
        // After the first failed write of a run the marker says it; a box each time would nag.
        if (write && s.toldWriteFailure) continue;
        // Set inside the loop, so of two failed writes in the same batch only the first reaches
        // the box.
        s.toldWriteFailure = s.toldWriteFailure || write;
        told += (told.empty() ? "" : "\n") + Text(notice);
    }
    if (!told.empty()) ShowBox(told);
    // Asked for even when the box was skipped, since `failed` is set before the skip.
    if (failed) ShowMarker();
}

}  // namespace game
