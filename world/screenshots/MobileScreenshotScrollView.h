#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/Button.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/canvas/Text.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"
#include "world/screenshots/ScreenshotData.h"

namespace MobileScreenshot {

class MobileScreenshotElement;
class MobileScreenshotManager;

// The gallery: an endless horizontal strip of pages, newest picture first, dragged or stepped
// with arrows and snapping to the nearest page. Picture index i sits at strip position -i x d.
// A few page objects are recycled as the strip moves.
class MobileScreenshotScrollView : public engine::Behaviour {
public:
    bool setTimeScale = true;
    engine::Ref<MobileScreenshotManager> manager;
    int preLoadCountInSidee = 1;
    // Pictures kept decoded around the shown one; -1 keeps every one (memory grows with the folder).
    int preLoadDataLimit = 5;
    bool loop = true;
    std::vector<std::shared_ptr<ScreenshotData>> dataList;
    std::vector<engine::Ref<MobileScreenshotElement>> screenshotElementList;
    engine::Ref<MobileScreenshotElement> elementTemplate;
    engine::Color elementEmptyColor{0.5f, 0.5f, 0.5f, 1};
    engine::Ref<engine::RectTransform> showPosition;
    float pagesOffset = 10;
    engine::Vector3 pageLocalPositionVector;
    engine::Ref<engine::RectTransform> pageRoot;
    float targetPagePosition = 0;
    float pageMoveSpeed = 800;
    float pageMoveDuration = 1;
    int loopClampCount = 5;
    engine::Ref<engine::Transform> loadingFlag;
    float rotationSpeed = 360;
    engine::Ref<engine::Button> leftButton;
    engine::Ref<engine::Button> rightButton;
    engine::Ref<engine::GameObject> emptyListTip;
    engine::Ref<engine::Text> pageIndexText;
    std::string pageIndexFormat = "D1";
    engine::Ref<engine::ScrollRect> pageScrollRect;
    int _currentDataIndex = 0;
    int _targetDataIndex = 0;
    bool onDraging = false;

    void Load(const std::vector<std::shared_ptr<ScreenshotData>>& list, int showIndex);
    void Init();
    void Update() override;

    void PageStep(int step) { PageStep(step, false); }
    void PageStep(int step, bool withoutTween);
    void ShowPageElement(int targetIndex, bool withoutTween);
    void OnBeginDrag();
    void OnDrag() {}
    void OnEndDrag();
    int CaculatePageIndex(float position) const;

    int CurrentDataIndex() const { return _currentDataIndex; }
    void SetCurrentDataIndex(int index);
    int TargetDataIndex() const { return _targetDataIndex; }
    void SetTargetDataIndex(int index);

    MobileScreenshotElement* currentElement() const { return Element(_currentDataIndex); }
    std::shared_ptr<ScreenshotData> currentData() const { return Data(_currentDataIndex); }
    MobileScreenshotElement* Element(int index) const;
    std::shared_ptr<ScreenshotData> Data(int index) const;
    int DataIndex(const MobileScreenshotElement* page) const;
    int DataIndex(int pageIndex) const;
    float LimitPosition() const { return PageDistance() * preLoadCountInSidee; }
    bool InPreLoadRange(int index, int showedIndex) const;
    void LoadAllSprites();

    // Width of the template page plus the gap.
    float PageDistance() const;
    float StripPosition() const;
    void SetStripPosition(float x);
    static int RepeatIndex(int index, int count);
    // Editing aid: names the object after the class.
    void Reset();

    static void Reflect(engine::TypeInfo<MobileScreenshotScrollView>& t);

private:
    void FreshIndexTextInfo(int index);
    void SetArrow(engine::Button* button, bool on);
    // Gives the page its record; a picture not decoded yet waits for a frame with decodes left.
    void FillPage(MobileScreenshotElement* page, const std::shared_ptr<ScreenshotData>& record, int& decodes);
    // Decodes the pictures the load window keeps that no page has asked for yet.
    void PreLoadAround(int showedIndex, int& decodes);
};

}  // namespace MobileScreenshot
