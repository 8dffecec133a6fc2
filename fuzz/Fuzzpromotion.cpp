// Any bytes as each reply the promotion server sends, read into its record and repaired as the
// client does before using it.
#include <string>

#include "engine/core/Registration.h"
#include "fuzz/FuzzSupport.h"
#include "promotion/protocol/JsonCustom.h"
#include "promotion/protocol/PromotResponseBodyMessage.h"

using namespace PromotSystem;

namespace {

// Tries the text as one record type. When a record comes back it is repaired first and only then
// written out as text; text that gives no record is passed over.
template <class T>
void Read(const std::string& text) {
    if (auto record = JsonCustom::ToObject<T>(text)) {
        record->CheckAndFixNullError();
        record->ToString();
    }
}

// Builds the strings that a game's entry displays and the cache names of its resources. Null
// entries are skipped in both lists.
void Games(const PromotGameList& games) {
    for (const auto& game : games) {
        if (!game) continue;
        game->ToString();
        game->GetRatingValueShowString();
        game->GetRatingCountShowString();
        game->GetInstallCountShowString();
        for (const auto& resource : game->resources)
            if (resource) resource->GetCacheFileName();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::RegisterLinkedTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const std::string text(fuzz::Text(data, size));
    // The same text is tried as all five reply types, so one input reaches each of them.
    Read<PromotResponseBodyMessage>(text);
    Read<PromotResponseBodyPromotFlag>(text);
    // The replies that carry games don't go through Read, since their lists have to be walked as
    // well. The repair still comes first.
    if (auto on = JsonCustom::ToObject<PromotResponseBodyOnPromotGames>(text)) {
        on->CheckAndFixNullError();
        Games(on->inner_games);
        Games(on->ext_games);
    }
    if (auto page = JsonCustom::ToObject<PromotResponseBodyUnPromotGames>(text)) {
        page->CheckAndFixNullError();
        Games(page->games);
    }
    if (auto more = JsonCustom::ToObject<PromotResponseBodyAdditionPromotGames>(text)) {
        more->CheckAndFixNullError();
        Games(more->results);
    }
    return 0;
}
