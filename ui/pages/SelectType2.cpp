/*
 * Shows a list of items as a carousel around nowPage. MakeList fills the list with copies of a
 * template, and Update calls FreashPosition, which picks a place and scale for each item by its
 * distance from the current page. MoveItem then takes the item part of the way there, so a change
 * of nowPage alone starts the animation.
 */
#include "ui/pages/SelectType2.h"

#include <algorithm>
#include <string>

#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/scene/Instantiate.h"
#include "engine/time/Time.h"

using engine::GameObject;
using engine::Vector3;

// Returns the component's own list, not a copy. Without a template the list comes back as it was.
std::vector<engine::Ref<GameObject>>& SelectType2::MakeList(int number) {
    GameObject* original = copyLevel.get();
    if (!original) {
        engine::Log::Error(gameObject()->name + ": MakeList has no item template (copyLevel)", gameObject());
        return list;
    }
    list.clear();
    engine::Transform* parent = original->transform()->parent();
    Vector3 scale = original->transform()->localScale();
    // A number of 0 or less still makes one copy.
    int wanted = std::max(number, 1);
    for (int i = 0; i < kMaxCopies; ++i) {
        GameObject* copy = engine::Instantiate(original, parent, false);
        if (!copy) break;
        copy->transform()->SetLocalScale(scale);
        copy->name = original->name + "_" + std::to_string(i);
        list.emplace_back(copy);
        if (i + 1 == wanted) {
            FreashPosition();
            // The template goes only after the last copy, since each pass of the loop clones it.
            engine::Destroy(original);
            break;
        }
    }
    return list;
}

GameObject* SelectType2::GetNowPage() {
    if (nowPage < 0 || nowPage >= static_cast<int>(list.size()) || !list[nowPage]) {
        engine::Log::Error(gameObject()->name + ": no item for page " + std::to_string(nowPage), gameObject());
        return nullptr;
    }
    return list[nowPage].get();
}

// The shares are fractions of the remaining way: 0 leaves the item where it is, 1 puts it on the
// target at once.
void SelectType2::MoveItem(GameObject* item, const Vector3& position, float scale, float moveShare,
                           float scaleShare) {
    if (!item) return;
    engine::Transform* t = item->transform();
    // UI items move by their anchored position, others by their local position.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(t)) {
        Vector3 p = rect->anchoredPosition3D();
        rect->SetAnchoredPosition3D(p + (position - p) * moveShare);
    } else {
        Vector3 p = t->localPosition();
        t->SetLocalPosition(p + (position - p) * moveShare);
    }
    Vector3 s = t->localScale();
    t->SetLocalScale(s + (Vector3(scale, scale, scale) - s) * scaleShare);
}

void SelectType2::FreashPosition() {
    int n = nowPage;
    int count = static_cast<int>(list.size());
    float dt = engine::Time::deltaTime();
    // At the default speed of 100, a frame of 0.01 s or longer covers the whole way. The cap at 1
    // prevents overshooting.
    float moveShare = std::clamp(moveSpeed * dt, 0.0f, 1.0f);
    // Scaling has a fixed rate of its own: a frame of 0.02 s closes a fifth of the gap.
    float scaleShare = std::clamp(10 * dt, 0.0f, 1.0f);
    // One item has no other end to wrap to: it stays in the middle.
    bool wrap = loop && count >= 2;
    // The x of sidePosition is not used, because pageDistance sets it; topPosition likewise gives
    // only y and z.
    Vector3 side(0, sidePosition.y, sidePosition.z);
    for (int i = 0; i < count; ++i) {
        GameObject* item = list[i].get();
        if (!item) continue;
        // The item at the opposite end is left to the lines after the loop. Otherwise it would be
        // moved twice in one frame, towards two different places.
        if (wrap && ((n == 0 && i == count - 1) || (n == count - 1 && i == 0))) continue;
        if (i == n - 1 || i == n + 1) {
            // i - n is -1 or 1 here, so the neighbours stand one pageDistance to either side.
            MoveItem(item, Vector3(pageDistance * static_cast<float>(i - n), side.y, side.z), hideScale, moveShare,
                     scaleShare);
        } else if (i == n) {
            MoveItem(item, Vector3(0, topPosition.y, topPosition.z), showScale, moveShare, scaleShare);
        } else {
            MoveItem(item, noPosition, 0, moveShare, scaleShare);
        }
    }
    if (!wrap) return;
    // With two items and page 0 current, item 1 waits on the left; with page 1 current, item 0
    // waits on the right.
    if (n == 0) MoveItem(list[count - 1].get(), Vector3(-pageDistance, side.y, side.z), hideScale, moveShare, scaleShare);
    if (n == count - 1) MoveItem(list[0].get(), Vector3(pageDistance, side.y, side.z), hideScale, moveShare, scaleShare);
}

void SelectType2::Update() {
    if (!list.empty()) FreashPosition();
}

void SelectType2::Reflect(engine::TypeInfo<SelectType2>& t) {
    t.base<PageSelect>()
        .field("copyLevel", &SelectType2::copyLevel)
        .field("topPosition", &SelectType2::topPosition)
        .field("sidePosition", &SelectType2::sidePosition)
        .field("noPosition", &SelectType2::noPosition)
        .field("moveSpeed", &SelectType2::moveSpeed)
        .field("pageDistance", &SelectType2::pageDistance)
        .field("makeNumber", &SelectType2::makeNumber)
        .field("freashPosition", &SelectType2::freashPosition)
        .field("loop", &SelectType2::loop)
        .field("list", &SelectType2::list)
        .field("showScale", &SelectType2::showScale)
        .field("hideScale", &SelectType2::hideScale)
        .method("MakeList", &SelectType2::MakeList)
        .method("FreashPosition", &SelectType2::FreashPosition);
}

ENGINE_COMPONENT(SelectType2)
