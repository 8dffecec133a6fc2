/*
 * Reads the kinds of server reply and passes their game lists to the per-game repair. Each derived
 * from_json first reads the code and message through the base overload, then its own members.
 * Parsing repairs nothing by itself; that takes a separate call of CheckAndFixNullError, which
 * does nothing for a reply type that does not override it.
 */
#include "promotion/protocol/PromotResponseBodyMessage.h"

#include "promotion/protocol/JsonCustom.h"

namespace PromotSystem {

std::string PromotResponseBodyMessage::ToString() const { return "ResponeState:{" + code + "," + msg + "}"; }

// Lists are never absent here (a missing member reads as an empty list), so the
// repair is the per-game one.
void PromotResponseBodyOnPromotGames::CheckAndFixNullError() {
    // The helper catches standard exceptions itself, so trouble in the first list does not keep
    // the second from being repaired.
    PromotResponseBodyGameInfoAndResource::CheckAndFixNullError(inner_games);
    PromotResponseBodyGameInfoAndResource::CheckAndFixNullError(ext_games);
}

void PromotResponseBodyUnPromotGames::CheckAndFixNullError() {
    PromotResponseBodyGameInfoAndResource::CheckAndFixNullError(games);
}

void PromotResponseBodyAdditionPromotGames::CheckAndFixNullError() {
    PromotResponseBodyGameInfoAndResource::CheckAndFixNullError(results);
}

void from_json(const nlohmann::json& j, PromotResponseBodyMessage& r) {
    json_read::Text(j, "code", r.code);
    json_read::Text(j, "msg", r.msg);
}

void from_json(const nlohmann::json& j, PromotResponseBodyPromotFlag& r) {
    // The cast is needed to reach the base overload; passing r as it is would call this function
    // again without end.
    from_json(j, static_cast<PromotResponseBodyMessage&>(r));
    json_read::Flag(j, "enable_promote_other", r.enable_promote_other);
    json_read::Text(j, "account_url", r.account_url);
    json_read::Text(j, "game_url", r.game_url);
}

void from_json(const nlohmann::json& j, PromotResponseBodyOnPromotGames& r) {
    from_json(j, static_cast<PromotResponseBodyMessage&>(r));
    json_read::Objects(j, "inner_games", r.inner_games);
    json_read::Objects(j, "ext_games", r.ext_games);
}

void from_json(const nlohmann::json& j, PromotResponseBodyUnPromotGames& r) {
    from_json(j, static_cast<PromotResponseBodyMessage&>(r));
    json_read::Objects(j, "games", r.games);
}

void from_json(const nlohmann::json& j, PromotResponseBodyAdditionPromotGames& r) {
    from_json(j, static_cast<PromotResponseBodyMessage&>(r));
    json_read::Objects(j, "results", r.results);
}

}  // namespace PromotSystem
