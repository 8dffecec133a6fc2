#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/records/DataRecord.h"
#include "core/records/RecordProperties.h"

// The player's progress (item "UserData"). Coins change through Main.
class UserDataRecord : public DataRecord, public IRecordPropertyNowStars {
    RECORD_TYPE(UserDataRecord, "UserData")

    RECORD_FIELD(int, money)  // coin balance
    RECORD_FIELD(int, nowlevel)  // number of the level to play next
    RECORD_FIELD(int, FreeModeUnockStarNumber)
    RECORD_FIELD(int, nowStars, override)  // total stars won over all levels
    RECORD_FIELD(int, unlockStarsNumber)
    RECORD_FIELD(float, animatorSpeed)  // speed factor of the stunt animations
    RECORD_FIELD(float, gameOil)
    RECORD_FIELD(float, MaxOil)
    RECORD_FIELD(float, oilAddTime)
    RECORD_FIELD(std::string, nowcar)  // key of the chosen vehicle
    RECORD_FIELD(std::string, nowScene)  // key of the chosen map
    RECORD_FIELD(std::string, nowStunt)  // key of the stunt last chosen in the garage

private:
    friend struct RecordFieldAccess;
    template <class V>
    void VisitFields(V& v) {
        v("money", money_);
        v("nowlevel", nowlevel_);
        v("FreeModeUnockStarNumber", FreeModeUnockStarNumber_);
        v("nowStars", nowStars_);
        v("unlockStarsNumber", unlockStarsNumber_);
        v("animatorSpeed", animatorSpeed_);
        v("gameOil", gameOil_);
        v("MaxOil", MaxOil_);
        v("oilAddTime", oilAddTime_);
        v("nowcar", nowcar_);
        v("nowScene", nowScene_);
        v("nowStunt", nowStunt_);
    }

    int money_ = 0;
    int nowlevel_ = 0;
    int FreeModeUnockStarNumber_ = 0;
    int nowStars_ = 0;
    int unlockStarsNumber_ = 0;
    float animatorSpeed_ = 0;
    float gameOil_ = 0;
    float MaxOil_ = 0;
    float oilAddTime_ = 0;
    std::string nowcar_;
    std::string nowScene_;
    std::string nowStunt_;
};
