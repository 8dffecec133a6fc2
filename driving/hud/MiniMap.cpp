/*
 * Keeps a HUD map in step with world objects that register themselves through the shared
 * MiniMap::single. Points and blocks join in Start and again on each later enable, and leave when
 * disabled; each holds the UI object made for it. Update moves the point markers every frame, then
 * shifts or turns the map for the player's marker, while blocks are placed once. The map's Awake
 * has to run before their Start, since a registration with no map is skipped until the next
 * enable.
 */
#include "driving/hud/MiniMap.h"

#include <algorithm>

#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Registration.h"
#include "engine/render/Sprite.h"

using namespace engine;

ENGINE_ENUM_NAMES(MiniMapPoint::MiniPointType, {"Player", MiniMapPoint::MiniPointType::Player},
                  {"Other", MiniMapPoint::MiniPointType::Other})

namespace {
// Turn about the vertical axis, in degrees. Callers negate it when they use it as a rotation about
// the map's z.
float Heading(const Transform* t) { return t->eulerAngles().y; }
}  // namespace

void MiniMap::Awake() {
    single = this;
    rectTransform = dynamic_cast<RectTransform*>(transform());
}

void MiniMap::OnDestroy() {
    // Only the current holder clears the pointer, so an old map destroyed after a new one awoke
    // does not wipe the new one.
    if (single.get() == this) single = nullptr;
}

// Shared by points and blocks; the caller sets the size and keeps the object. Without a map the
// image stays unparented.
Image* MiniMap::MakeImage(const std::string& name, Sprite* sprite, const Color& colour) {
    GameObject* go = GameObject::Create(name);
    RectTransform* rt = RectTransform::Ensure(go);
    if (map) rt->SetParent(map.get(), true);
    auto* img = go->AddComponent<Image>();
    img->SetSprite(sprite);
    img->SetColor(colour);
    // Set after parenting, so the scale ends at 1 whatever the parenting did to it.
    rt->SetLocalScale(Vector3(1, 1, 1));
    return img;
}

void MiniMap::AddPoint(MiniMapPoint* point) {
    if (!point) return;
    // Adding a point twice keeps its first marker; a second one would be left on the map with
    // nothing pointing to it.
    for (auto& p : points)
        if (p.get() == point) return;
    Image* img = MakeImage(point->gameObject()->name, point->pointSptite.get(), point->uiColor);
    static_cast<RectTransform*>(img->transform())->SetSizeDelta(Vector2(point->width, point->height));
    point->inMiniMapUI = img->gameObject();
    points.push_back(point);
}

void MiniMap::RemovePoint(MiniMapPoint* point) {
    if (!point) return;
    if (point->inMiniMapUI) Destroy(point->inMiniMapUI.get());
    point->inMiniMapUI = nullptr;
    // Entries whose object is already gone are swept out in the same pass. A point that was never
    // added is harmless here.
    points.erase(std::remove_if(points.begin(), points.end(), [point](const Ref<MiniMapPoint>& p) { return !p || p.get() == point; }),
                 points.end());
}

void MiniMap::AddMapKuai(MiniMapKuai* block) {
    if (!block) return;
    Image* img = MakeImage(block->gameObject()->name, block->mapSprite.get(), block->uiColor);
    auto* rt = static_cast<RectTransform*>(img->transform());
    rt->SetSizeDelta(Vector2(block->size, block->size));
    const Vector3 p = block->transform()->position();
    // World x and z are used as they are; scale and centeroffset apply only to the point markers
    // in Update.
    rt->SetLocalPosition(Vector3(p.x, p.z, 0));
    rt->SetLocalEulerAngles(Vector3(0, 0, -Heading(block->transform())));
    // First among its siblings, the block is drawn beneath the markers, and beneath blocks added
    // earlier.
    rt->SetAsFirstSibling();
    block->inMiniMapUI = img->gameObject();
}

void MiniMap::Update() {
    for (auto& point : points) {
        if (!point || !point->inMiniMapUI) continue;
        auto* marker = dynamic_cast<RectTransform*>(point->inMiniMapUI->transform());
        if (!marker) continue;
        const Vector3 w = point->transform()->position();
        // With scale 0.5 and offset (10, 5), an object at x 40, z 60 lands at (30, 35).
        const Vector2 at(centeroffset.x + w.x * scale, centeroffset.y + w.z * scale);
        marker->SetAnchoredPosition(at);
        marker->SetLocalEulerAngles(Vector3(0, 0, -Heading(point->transform())));
        // The marker is held inside the four limits, compared as world positions because the
        // limits need not share its parent. A single missing limit turns the clamp off.
        if (point->alwaysShow && limits.size() >= 4 && limits[0] && limits[1] && limits[2] && limits[3]) {
            Vector3 m = marker->position();
            m.y = std::min(m.y, limits[0]->position().y);
            m.y = std::max(m.y, limits[1]->position().y);
            m.x = std::max(m.x, limits[2]->position().x);
            m.x = std::min(m.x, limits[3]->position().x);
            marker->SetPosition(m);
        }
        if (point->type != MiniMapPoint::MiniPointType::Player) continue;
        // The map moves by the opposite of the player's marker, read after the clamp: a marker at
        // (30, 35) puts the map at (-30, -35).
        if (followPlayer && map) {
            const Vector2 a = marker->anchoredPosition();
            map->SetAnchoredPosition(Vector2(-a.x, -a.y));
        }
        // Turning the centre against the marker cancels the player's heading: a marker turned by
        // 30 gives -30.
        if (isAngleFollowPlayer && center) {
            const Vector3 e = marker->localEulerAngles();
            center->SetLocalEulerAngles(Vector3(-e.x, -e.y, -e.z));
        }
    }
}

void MiniMap::Reflect(TypeInfo<MiniMap>& t) {
    t.field("points", &MiniMap::points)
        .field("limits", &MiniMap::limits)
        .field("map", &MiniMap::map)
        .field("center", &MiniMap::center)
        .field("scale", &MiniMap::scale)
        .field("centeroffset", &MiniMap::centeroffset)
        .field("followPlayer", &MiniMap::followPlayer)
        .field("isAngleFollowPlayer", &MiniMap::isAngleFollowPlayer);
}

ENGINE_COMPONENT(MiniMap)

void MiniMapPoint::Start() {
    // The first OnEnable comes before Start and is ignored through this flag; from here on, each
    // enable registers again.
    started_ = true;
    if (MiniMap::single) MiniMap::single->AddPoint(this);
}
void MiniMapPoint::OnEnable() {
    if (started_ && MiniMap::single) MiniMap::single->AddPoint(this);
}
void MiniMapPoint::OnDisable() {
    if (MiniMap::single) MiniMap::single->RemovePoint(this);
}

void MiniMapPoint::Reflect(TypeInfo<MiniMapPoint>& t) {
    t.field("type", &MiniMapPoint::type)
        .field("pointSptite", &MiniMapPoint::pointSptite)
        .field("uiColor", &MiniMapPoint::uiColor)
        .field("alwaysShow", &MiniMapPoint::alwaysShow)
        .field("width", &MiniMapPoint::width)
        .field("height", &MiniMapPoint::height);
}

ENGINE_COMPONENT(MiniMapPoint)

void MiniMapKuai::Start() {
    started_ = true;
    if (MiniMap::single) MiniMap::single->AddMapKuai(this);
}
void MiniMapKuai::OnEnable() {
    if (started_ && MiniMap::single) MiniMap::single->AddMapKuai(this);
}
void MiniMapKuai::OnDisable() {
    // The map keeps no list of blocks, so a block destroys its own image.
    if (inMiniMapUI) Destroy(inMiniMapUI.get());
    inMiniMapUI = nullptr;
}

void MiniMapKuai::Reflect(TypeInfo<MiniMapKuai>& t) {
    t.field("size", &MiniMapKuai::size).field("uiColor", &MiniMapKuai::uiColor).field("mapSprite", &MiniMapKuai::mapSprite);
}

ENGINE_COMPONENT(MiniMapKuai)
