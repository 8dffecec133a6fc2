#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "promotion/protocol/PromotResponseBodyGameInfo.h"

namespace PromotSystem {

// Every reply: `code` "0000" means success, `msg` is the server's message.
class PromotResponseBodyMessage {
public:
    static constexpr const char* FullName = "PromotSystem::PromotResponseBodyMessage";
    static constexpr const char* SuccessCode = "0000";

    std::string code;
    std::string msg;

    virtual ~PromotResponseBodyMessage() = default;
    // "ResponeState:{code,msg}"
    virtual std::string ToString() const;
    // Repairs what a successful reply may lack; run before the success callback.
    virtual void CheckAndFixNullError() {}
};

class PromotResponseBodyPromotFlag : public PromotResponseBodyMessage {
public:
    static constexpr const char* FullName = "PromotSystem::PromotResponseBodyPromotFlag";
    bool enable_promote_other = false;  // may this game promote others
    std::string account_url;            // the publisher's store page
    std::string game_url;               // this game's own store page
};

class PromotResponseBodyOnPromotGames : public PromotResponseBodyMessage {
public:
    static constexpr const char* FullName = "PromotSystem::PromotResponseBodyOnPromotGames";
    PromotGameList inner_games;
    PromotGameList ext_games;
    void CheckAndFixNullError() override;
};

class PromotResponseBodyUnPromotGames : public PromotResponseBodyMessage {
public:
    static constexpr const char* FullName = "PromotSystem::PromotResponseBodyUnPromotGames";
    PromotGameList games;  // one page
    void CheckAndFixNullError() override;
};

class PromotResponseBodyAdditionPromotGames : public PromotResponseBodyMessage {
public:
    static constexpr const char* FullName = "PromotSystem::PromotResponseBodyAdditionPromotGames";
    PromotGameList results;
    void CheckAndFixNullError() override;
};

void from_json(const nlohmann::json& j, PromotResponseBodyMessage& r);
void from_json(const nlohmann::json& j, PromotResponseBodyPromotFlag& r);
void from_json(const nlohmann::json& j, PromotResponseBodyOnPromotGames& r);
void from_json(const nlohmann::json& j, PromotResponseBodyUnPromotGames& r);
void from_json(const nlohmann::json& j, PromotResponseBodyAdditionPromotGames& r);

}  // namespace PromotSystem
