/*
 * Slides a strip of pages past a fixed centre and shows a list of any length with a few recycled
 * pages. Page index i lies at strip position -i * PageDistance(); Element and Data wrap that index
 * separately, over the pages and over the records, so it may be negative or exceed the list. Load
 * sets up the list, ShowPageElement and the drag handlers set a target, and Update moves the
 * strip, re-places the pages and fills them. With a load window, pictures are decoded from the
 * centre outwards within a budget per frame.
 */
#include "world/screenshots/MobileScreenshotScrollView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/time/TimeManager.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Registration.h"
#include "engine/scene/Instantiate.h"
#include "engine/time/Time.h"
#include "world/screenshots/MobileScreenshotElement.h"
#include "world/screenshots/MobileScreenshotManager.h"

ENGINE_COMPONENT_AS(MobileScreenshot::MobileScreenshotScrollView, "MobileScreenshot.MobileScreenshotScrollView")

namespace MobileScreenshot {

namespace {
// Pictures decoded in one frame: each takes milliseconds, so an opening never stalls a frame.
constexpr int kDecodesPerFrame = 1;

int Digits(int n) { return static_cast<int>(std::to_string(std::max(0, n)).size()); }

std::string Padded(int value, int digits) {
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) < digits) s.insert(0, static_cast<size_t>(digits) - s.size(), '0');
    return s;
}
}  // namespace

int MobileScreenshotScrollView::RepeatIndex(int index, int count) {
    if (count <= 0) return 0;
    // In C++ the remainder keeps the sign of the left side: -1 % 5 is -1, which becomes 4.
    int r = index % count;
    return r < 0 ? r + count : r;
}

float MobileScreenshotScrollView::PageDistance() const {
    float width = 0;
    if (elementTemplate) width = elementTemplate->Width();
    return width + pagesOffset;
}

float MobileScreenshotScrollView::StripPosition() const { return pageRoot ? pageRoot->localPosition().x : 0; }

void MobileScreenshotScrollView::SetStripPosition(float x) {
    if (!pageRoot) return;
    engine::Vector3 p = pageRoot->localPosition();
    p.x = x;
    pageRoot->SetLocalPosition(p);
    pageLocalPositionVector = p;
}

void MobileScreenshotScrollView::Init() {
    if (preLoadDataLimit != -1) {
        // The window must cover every page. A limit of 4 with 2 pages a side would need 5, so the
        // side count drops to (4 - 1) / 2 = 1; the even limit then becomes 5, giving equal room on
        // both sides.
        if (preLoadDataLimit < 2 * preLoadCountInSidee + 1) preLoadCountInSidee = std::max(0, (preLoadDataLimit - 1) / 2);
        if (preLoadDataLimit % 2 == 0) ++preLoadDataLimit;
    }
    // Later calls from Load reuse the pages already made.
    if (!screenshotElementList.empty() || !elementTemplate) return;
    engine::GameObject* tpl = elementTemplate->gameObject();
    tpl->SetActive(false);
    int count = 2 * preLoadCountInSidee + 1;
    float d = PageDistance();
    for (int k = 0; k < count; ++k) {
        engine::GameObject* go = engine::Instantiate(tpl, tpl->transform()->parent());
        if (!go) continue;
        go->name = std::string("Element_").append(Padded(k, Digits(count)));
        go->transform()->SetLocalRotation(tpl->transform()->localRotation());
        go->transform()->SetLocalScale(tpl->transform()->localScale());
        auto* page = go->GetComponent<MobileScreenshotElement>();
        go->SetActive(true);
        if (!page) continue;
        page->SetPosition(k * d);
        page->emptyColor = elementEmptyColor;
        page->scrollView = this;
        screenshotElementList.emplace_back(page);
    }
}

void MobileScreenshotScrollView::SetArrow(engine::Button* button, bool on) {
    if (!button) return;
    button->interactable = on;
    button->gameObject()->SetActive(on);
}

void MobileScreenshotScrollView::Load(const std::vector<std::shared_ptr<ScreenshotData>>& list, int showIndex) {
    // Copies the list but shares the records, so a picture loaded here is also loaded in the
    // caller's list.
    dataList = list;
    Init();
    int n = static_cast<int>(dataList.size());
    SetArrow(leftButton.get(), n > 1);
    SetArrow(rightButton.get(), n > 1);
    if (emptyListTip) emptyListTip->SetActive(n == 0);
    if (showIndex >= 0) {
        SetTargetDataIndex(showIndex);
        SetCurrentDataIndex(showIndex);
    }
    // Old pictures are taken down at once, and the records are dropped so that each page is filled
    // afresh.
    for (auto& page : screenshotElementList)
        if (page) {
            page->data.reset();
            page->Clear();
        }
    // With a load window the pictures come in as the frames go, a few each frame.
    if (preLoadDataLimit == -1) LoadAllSprites();
    // The strip decides, not showIndex, so a negative showIndex stays at the present page; page 7
    // of 5 records folds to 2. An empty list passes -1 and the text reads 0 / 0.
    int index = n == 0 ? -1 : std::clamp(RepeatIndex(CaculatePageIndex(StripPosition()), n), 0, n - 1);
    ShowPageElement(index, true);
}

void MobileScreenshotScrollView::LoadAllSprites() {
    for (auto& record : dataList)
        if (record) record->Load(manager.get());
}

// Rounds to the nearest page and flips the sign. With d = 100, p = -260 truncates to -2, lies
// beyond -250 and so becomes -3, giving page 3; exactly -250 stays at page 2.
int MobileScreenshotScrollView::CaculatePageIndex(float p) const {
    float d = PageDistance();
    if (d <= 0) return 0;
    int k = static_cast<int>(p / d);
    if (p > 0 && p > k * d + d / 2) ++k;
    if (p < 0 && p < k * d - d / 2) --k;
    return -k;
}

void MobileScreenshotScrollView::SetTargetDataIndex(int index) {
    targetPagePosition = -index * PageDistance();
    // Speed is distance over duration, so near and far moves both take pageMoveDuration: 300 units
    // in 0.5 s give 600. The floor of 1e-4 avoids division by zero.
    pageMoveSpeed = std::abs(targetPagePosition - StripPosition()) / std::max(pageMoveDuration, 1e-4f);
    _targetDataIndex = index;
}

void MobileScreenshotScrollView::SetCurrentDataIndex(int index) {
    SetTargetDataIndex(index);
    SetStripPosition(targetPagePosition);
    _currentDataIndex = index;
}

void MobileScreenshotScrollView::ShowPageElement(int targetIndex, bool withoutTween) {
    int n = static_cast<int>(dataList.size());
    float d = PageDistance();
    if (n > 1 && std::abs(targetIndex) > n * loopClampCount) {
        // Back towards 0 by whole laps of the list: the same pictures, positions kept small.
        int lap = n * loopClampCount;
        int sign = targetIndex > 0 ? 1 : -1;
        targetPagePosition += sign * lap * d;
        SetStripPosition(StripPosition() + sign * lap * d);
        targetIndex -= sign * lap;
    }
    // Without looping, an arrow goes dead at its end of the list: the left at 0, the right at n -
    // 1.
    if (!loop && n > 1) {
        if (leftButton) leftButton->interactable = targetIndex != 0;
        if (rightButton) rightButton->interactable = targetIndex < n - 1;
    }
    SetTargetDataIndex(targetIndex);
    if (withoutTween) SetStripPosition(targetPagePosition);
    pageMoveSpeed = std::abs(targetPagePosition - StripPosition()) / std::max(pageMoveDuration, 1e-4f);
    _targetDataIndex = CaculatePageIndex(targetPagePosition);
    FreshIndexTextInfo(_targetDataIndex);
}

void MobileScreenshotScrollView::PageStep(int step, bool withoutTween) {
    // Steps count from the target, not from the strip, so quick presses add up: a second press
    // during a glide to page 3 goes on to 4.
    ShowPageElement(CaculatePageIndex(targetPagePosition) + step, withoutTween);
}

void MobileScreenshotScrollView::OnBeginDrag() {
    SetTargetDataIndex(CaculatePageIndex(StripPosition()));
    onDraging = true;
}

void MobileScreenshotScrollView::OnEndDrag() {
    // The nearest page at release becomes the target, with a speed for the remaining distance;
    // Update glides there once onDraging is off.
    SetTargetDataIndex(CaculatePageIndex(StripPosition()));
    onDraging = false;
}

MobileScreenshotElement* MobileScreenshotScrollView::Element(int index) const {
    if (screenshotElementList.empty()) return nullptr;
    return screenshotElementList[static_cast<size_t>(RepeatIndex(index, static_cast<int>(screenshotElementList.size())))]
        .get();
}

std::shared_ptr<ScreenshotData> MobileScreenshotScrollView::Data(int index) const {
    if (dataList.empty()) return ScreenshotData::Empty();
    return dataList[static_cast<size_t>(RepeatIndex(index, static_cast<int>(dataList.size())))];
}

int MobileScreenshotScrollView::DataIndex(const MobileScreenshotElement* page) const {
    if (!page) return -1;
    // Searched from the end, so of several matching records the last index is returned.
    for (int i = static_cast<int>(dataList.size()) - 1; i >= 0; --i)
        if (ScreenshotData::Same(dataList[static_cast<size_t>(i)].get(), page->data.get())) return i;
    return -1;
}

int MobileScreenshotScrollView::DataIndex(int pageIndex) const { return DataIndex(Element(pageIndex)); }

bool MobileScreenshotScrollView::InPreLoadRange(int index, int showedIndex) const {
    // Distance is measured both ways round. With a limit of 5 (two a side) and 10 records, index 9
    // is one step from 0, since 0 - (9 - 10) = 1.
    int a = (preLoadDataLimit - 1) / 2;
    int n = static_cast<int>(dataList.size());
    if (index == showedIndex) return true;
    if (index > showedIndex) return index - showedIndex <= a || showedIndex - (index - n) <= a;
    return showedIndex - index <= a || (index + n) - showedIndex <= a;
}

void MobileScreenshotScrollView::FreshIndexTextInfo(int index) {
    if (!pageIndexText) return;
    int n = static_cast<int>(dataList.size());
    int digits = Digits(n);
    pageIndexFormat = std::string("D").append(std::to_string(digits));
    if (n == 0) {
        pageIndexText->SetText("0 / 0");
        return;
    }
    // Counting starts at 1 and wraps: index 4 of 12 reads "05 / 12", index -1 reads "12 / 12".
    pageIndexText->SetText(Padded(RepeatIndex(index, n) + 1, digits) + " / " + Padded(n, digits));
}

void MobileScreenshotScrollView::Update() {
    if (setTimeScale) TimeManager::scale(0);
    // Movement and spinner use unscaled time, since the line above may have stopped the scaled
    // clock.
    float dt = engine::Time::unscaledDeltaTime();
    float d = PageDistance();
    int n = static_cast<int>(dataList.size());
    if (onDraging) {
        _currentDataIndex = CaculatePageIndex(StripPosition());
        FreshIndexTextInfo(_currentDataIndex);
    } else {
        SetStripPosition(engine::Mathf::MoveTowards(StripPosition(), targetPagePosition, pageMoveSpeed * dt));
    }
    float strip = StripPosition();
    int pages = static_cast<int>(screenshotElementList.size());
    if (d > 0)
        for (auto& ref : screenshotElementList) {
            MobileScreenshotElement* page = ref.get();
            if (!page) continue;
            // The pages form a ring: one too far to a side jumps by the ring's whole length. With
            // three pages 100 apart, one page a side and the strip at 0, the page at 200 is beyond
            // 125 and moves to -100. The extra quarter keeps resting pages, exactly
            // preLoadCountInSidee steps away, from jumping through rounding.
            float x = page->Position();
            while (x + strip < -(0.25f + preLoadCountInSidee) * d) x += pages * d;
            while (x + strip > (preLoadCountInSidee + 0.25f) * d) x -= pages * d;
            if (x != page->Position()) page->SetPosition(x);
        }
    int c = CaculatePageIndex(strip);
    _currentDataIndex = c;

    if (loadingFlag) {
        MobileScreenshotElement* shown = Element(c);
        std::shared_ptr<ScreenshotData> record = Data(c);
        // The spinner turns while the centre page or its record lacks a sprite; otherwise a scale
        // of zero hides it.
        bool waiting = n > 0 && ((shown && shown->image && !shown->image->sprite()) || !record || !record->sprite);
        if (waiting) {
            loadingFlag->SetLocalScale(engine::Vector3::one());
            loadingFlag->Rotate(engine::Vector3(0, 0, rotationSpeed * dt));
        } else {
            loadingFlag->SetLocalScale(engine::Vector3::zero());
        }
    }

    // One budget is passed by reference through all fills, so the order decides who decodes first:
    // centre, neighbours by distance, then records without a page.
    int decodes = kDecodesPerFrame;
    FillPage(Element(c), Data(c), decodes);
    for (int k = 1; k <= preLoadCountInSidee; ++k) {
        FillPage(Element(c + k), Data(c + k), decodes);
        FillPage(Element(c - k), Data(c - k), decodes);
    }
    if (n > 0) PreLoadAround(RepeatIndex(c, n), decodes);

    // Disposes only if the window is wider than the pages, so no record on a page is dropped, and
    // shorter than the list, as otherwise all records are in range.
    if (preLoadDataLimit != -1 && preLoadDataLimit > 2 * preLoadCountInSidee + 1 && preLoadDataLimit < n)
        for (int i = 0; i < n; ++i)
            if (!InPreLoadRange(i, RepeatIndex(c, n)) && dataList[static_cast<size_t>(i)])
                dataList[static_cast<size_t>(i)]->Dispose();
}

void MobileScreenshotScrollView::FillPage(MobileScreenshotElement* page, const std::shared_ptr<ScreenshotData>& record,
                                          int& decodes) {
    if (!page) return;
    bool decode = !ScreenshotData::IsNullOrEmpty(record) && !record->tex;
    // Out of budget, the page still takes its record and turns empty, so it does not show the
    // previous picture; a later frame finds the record unloaded and tries again.
    if (decode && decodes <= 0) {
        if (!ScreenshotData::Same(page->data.get(), record.get())) {
            page->data = record;
            page->Clear();
        }
        return;
    }
    page->Load(record);
    // A file that yields no texture costs no budget, so the next record can still decode in this
    // frame.
    if (decode && record->tex) --decodes;
}

void MobileScreenshotScrollView::PreLoadAround(int showedIndex, int& decodes) {
    if (preLoadDataLimit == -1) return;
    int n = static_cast<int>(dataList.size());
    // Half the list on each side already reaches every record, so going further would only revisit
    // them.
    int a = std::min((preLoadDataLimit - 1) / 2, n / 2);
    for (int k = 1; k <= a && decodes > 0; ++k)
        for (int i : {showedIndex + k, showedIndex - k}) {
            const std::shared_ptr<ScreenshotData>& record = dataList[static_cast<size_t>(RepeatIndex(i, n))];
            if (decodes <= 0 || ScreenshotData::IsNullOrEmpty(record) || record->tex) continue;
            record->Load(manager.get());
            if (record->tex) --decodes;
        }
}

void MobileScreenshotScrollView::Reset() { gameObject()->name = "MobileScreenshotScrollView"; }

void MobileScreenshotScrollView::Reflect(engine::TypeInfo<MobileScreenshotScrollView>& t) {
    // PageStep has two forms, and the cast below selects the one taking just a step.
    t.field("setTimeScale", &MobileScreenshotScrollView::setTimeScale)
        .field("manager", &MobileScreenshotScrollView::manager)
        .field("preLoadCountInSidee", &MobileScreenshotScrollView::preLoadCountInSidee)
        .field("preLoadDataLimit", &MobileScreenshotScrollView::preLoadDataLimit)
        .field("loop", &MobileScreenshotScrollView::loop)
        .field("elementTemplate", &MobileScreenshotScrollView::elementTemplate)
        .field("elementEmptyColor", &MobileScreenshotScrollView::elementEmptyColor)
        .field("showPosition", &MobileScreenshotScrollView::showPosition)
        .field("pagesOffset", &MobileScreenshotScrollView::pagesOffset)
        .field("pageRoot", &MobileScreenshotScrollView::pageRoot)
        .field("pageMoveDuration", &MobileScreenshotScrollView::pageMoveDuration)
        .field("loopClampCount", &MobileScreenshotScrollView::loopClampCount)
        .field("loadingFlag", &MobileScreenshotScrollView::loadingFlag)
        .field("rotationSpeed", &MobileScreenshotScrollView::rotationSpeed)
        .field("leftButton", &MobileScreenshotScrollView::leftButton)
        .field("rightButton", &MobileScreenshotScrollView::rightButton)
        .field("emptyListTip", &MobileScreenshotScrollView::emptyListTip)
        .field("pageIndexText", &MobileScreenshotScrollView::pageIndexText)
        .field("pageScrollRect", &MobileScreenshotScrollView::pageScrollRect)
        .method("PageStep", static_cast<void (MobileScreenshotScrollView::*)(int)>(&MobileScreenshotScrollView::PageStep))
        .method("OnBeginDrag", &MobileScreenshotScrollView::OnBeginDrag)
        .method("OnDrag", &MobileScreenshotScrollView::OnDrag)
        .method("OnEndDrag", &MobileScreenshotScrollView::OnEndDrag)
        .method("Reset", &MobileScreenshotScrollView::Reset);
}

}  // namespace MobileScreenshot
