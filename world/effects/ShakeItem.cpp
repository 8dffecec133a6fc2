/*
 * Staggers a scale shake over a list of transforms: a run first puts the items at rest, then gives
 * each live one its own delayed tween, so no per-frame update is needed.
 */
#include "world/effects/ShakeItem.h"

#include "engine/core/Registration.h"
#include "engine/tween/Tween.h"

void ShakeItem::ShakeItems() {
    ResetItems();
    for (size_t i = 0; i < items.size(); ++i) {
        engine::Transform* item = items[i].get();
        if (!item) continue;
        // A null slot still uses up its index: with shakeDelay 0 and itemDelayOffset 0.25,
        // items[2] starts after 0.5 s even if items[1] is empty.
        engine::Tween::ShakeScale(item, duration, strength, vibrato, randomness)
            ->SetDelay(shakeDelay + itemDelayOffset * static_cast<float>(i));
    }
}

void ShakeItem::ResetItems() {
    for (auto& item : items) {
        if (!item) continue;
        // Killed before the scale is written, or a running shake could overwrite it.
        engine::Tween::Kill(item.get());
        item->SetLocalScale(engine::Vector3::one());
    }
}

void ShakeItem::Reflect(engine::TypeInfo<ShakeItem>& t) {
    t.field("duration", &ShakeItem::duration)
        .field("strength", &ShakeItem::strength)
        .field("vibrato", &ShakeItem::vibrato)
        .field("randomness", &ShakeItem::randomness)
        .field("shakeDelay", &ShakeItem::shakeDelay)
        .field("itemDelayOffset", &ShakeItem::itemDelayOffset)
        .field("items", &ShakeItem::items)
        .method("ShakeItems", &ShakeItem::ShakeItems)
        .method("ResetItems", &ShakeItem::ResetItems);
}

ENGINE_COMPONENT(ShakeItem)
