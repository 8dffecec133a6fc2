/*
 * Fills the level panel once at Start: it reads the keys of the level records, has maker clone an
 * entry per key and gives entry i the data of key i. Level and star count are set before SetLock
 * or SetUnLock, which draw them, and Tint then colours the entry by its map. The maker's autoMaker
 * must stay off, since its own list would use up the template first.
 */
#include "core/levels/LevelSelect.h"

#include <algorithm>
#include <charconv>

#include "core/flow/Loading.h"
#include "core/levels/LevelIcon.h"
#include "core/records/LevelDataRecord.h"
#include "core/records/RecordDataExtensions.h"
#include "engine/canvas/Image.h"
#include "engine/core/Registration.h"

using namespace engine;

void LevelSelect::Start() {
    if (!maker) {
        Log::Error("LevelSelect has no list maker", this);
        return;
    }
    std::vector<std::string> keys = RecordDataExtensions::GetKeysList<LevelDataRecord>();
    if (keys.empty()) return;  // no records, no entries (the maker always makes one)
    const auto& entries = maker->MakeList(static_cast<int>(keys.size()));
    // MakeList can return fewer entries than asked for, for example none without a template.
    size_t n = std::min(keys.size(), entries.size());
    for (size_t i = 0; i < n; ++i) {
        GameObject* entry = entries[i].get();
        LevelIcon* icon = entry ? entry->GetComponent<LevelIcon>() : nullptr;
        if (!icon) continue;
        auto record = RecordDataExtensions::TryGetCustom<LevelDataRecord>(keys[i]);
        const std::string& key = keys[i];
        int level = 0;
        // The number starts at the sixth character: "level12" gives 12. A shorter key, or one
        // without a number there, leaves 0.
        if (key.size() > 5) std::from_chars(key.data() + 5, key.data() + key.size(), level);
        icon->level = level;
        icon->starCount = record ? record->nowStars() : 0;
        // A key without a record counts as locked, with no stars.
        if (record && record->isunlcok()) icon->SetUnLock();
        else icon->SetLock();
        if (record) Tint(entry, record->belongscene());
    }
}

void LevelSelect::Tint(GameObject* entry, const std::string& scene) const {
    auto* image = entry->GetComponent<Image>();
    if (!image) return;
    // The first match wins, so a scene listed twice takes the earlier colour.
    for (const MapColor& m : mapColors)
        if (m.scene == scene) {
            image->SetColor(m.color);
            return;
        }
}

void LevelSelect::Back() { Loading::LoadScene("Garage", "Loading"); }

void LevelSelect::Reflect(TypeInfo<LevelSelect>& t) {
    t.field("maker", &LevelSelect::maker)
        .field("pageSelect", &LevelSelect::pageSelect)
        .field("mapColors", &LevelSelect::mapColors)
        .method("Back", &LevelSelect::Back);
}

ENGINE_COMPONENT(LevelSelect)
