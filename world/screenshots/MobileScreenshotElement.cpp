/*
 * Fills one page's image from a screenshot record and answers where the page stands. Load keeps
 * the record and passes to ReLoad, which puts the record's sprite on the image or falls back to
 * Clear; the scroll view may call Load every frame, so an unchanged page has to return early.
 */
#include "world/screenshots/MobileScreenshotElement.h"

#include <cmath>

#include "engine/canvas/RectTransform.h"
#include "engine/core/Registration.h"
#include "world/screenshots/MobileScreenshotManager.h"
#include "world/screenshots/MobileScreenshotScrollView.h"

ENGINE_COMPONENT_AS(MobileScreenshot::MobileScreenshotElement, "MobileScreenshot.MobileScreenshotElement")

namespace MobileScreenshot {

void MobileScreenshotElement::Load(const std::shared_ptr<ScreenshotData>& record) {
    if (!manager) manager = MobileScreenshotManager::Instance();
    bool same = (ScreenshotData::IsNullOrEmpty(record) && ScreenshotData::IsNullOrEmpty(data)) ||
                ScreenshotData::Same(record.get(), data.get());
    // A matching record is skipped only if there is nothing to draw or its sprite is already on
    // the image; one whose sprite is missing or different goes on to ReLoad.
    if (same && (ScreenshotData::IsNullOrEmpty(record) ||
                 (image && record->sprite && image->sprite() == record->sprite.get())))
        return;
    data = record;
    ReLoad();
}

void MobileScreenshotElement::ReLoad() {
    if (!image) return;
    if (ScreenshotData::IsNullOrEmpty(data)) {
        Clear();
        return;
    }
    // A missing file leaves a plain white page.
    image->SetSprite(data->Load(manager.get()));
    image->SetColor(engine::Color::white());
}

void MobileScreenshotElement::Clear() {
    if (!image) return;
    image->SetSprite(nullptr);
    image->SetColor(emptyColor);
}

bool MobileScreenshotElement::ShowedFlag() const {
    if (!image || !scrollView || !scrollView->showPosition) return false;
    float x = image->transform()->position().x;
    // With a width of 200 and the mark at x = 500, an image at 590 counts as shown and one at 610
    // does not.
    return std::abs(x - scrollView->showPosition->position().x) <= Width() * 0.5f;
}

float MobileScreenshotElement::Width() const {
    // Without an image or a RectTransform the width is 0, which leaves PageDistance with just
    // pagesOffset.
    auto* rt = image ? dynamic_cast<engine::RectTransform*>(image->transform()) : nullptr;
    return rt ? rt->rect().width : 0;
}

float MobileScreenshotElement::Position() const { return transform()->localPosition().x; }

void MobileScreenshotElement::SetPosition(float x) {
    engine::Vector3 p = transform()->localPosition();
    p.x = x;
    transform()->SetLocalPosition(p);
    positionVector = p;
}

void MobileScreenshotElement::Reset() { image = GetComponent<engine::Image>(); }

void MobileScreenshotElement::Reflect(engine::TypeInfo<MobileScreenshotElement>& t) {
    t.field("image", &MobileScreenshotElement::image)
        .field("scrollView", &MobileScreenshotElement::scrollView)
        .field("manager", &MobileScreenshotElement::manager)
        .field("emptyColor", &MobileScreenshotElement::emptyColor)
        .method("Reset", &MobileScreenshotElement::Reset);
}

}  // namespace MobileScreenshot
