#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/records/DataRecord.h"
#include "core/records/RecordProperties.h"
#include "engine/core/Vector3.h"

// One level ("level" + number).
class LevelDataRecord : public DataRecord, public IRecordPropertyIsunlcok, public IRecordPropertyNowStars {
    RECORD_TYPE(LevelDataRecord, "LevelData")

    RECORD_FIELD(bool, isunlcok, override)  // open
    RECORD_FIELD(int, unlockMoney)
    RECORD_FIELD(int, hp)
    RECORD_FIELD(int, nowStars, override)  // best cups won here
    RECORD_FIELD(int, exmoney)  // coins per cash pickup
    RECORD_FIELD(int, starMoney)  // coins per newly won star
    RECORD_FIELD(int, initStuntDifficutyLevel)
    RECORD_FIELD(int, maxScoreRecord)
    RECORD_FIELD(float, Time)  // time limit in seconds
    RECORD_FIELD(float, g3st)  // stunt score of the third cup
    RECORD_FIELD(float, g2st)
    RECORD_FIELD(float, g1st)
    RECORD_FIELD(float, best)
    RECORD_FIELD(std::string, showName)
    RECORD_FIELD(std::string, belongscene)

    // Plain lists: read and assign directly; saved only on request.
    std::vector<engine::Vector3> positions;

    // Stores the current positions (assign the list first). No comparison: always writes.
    bool Set_positions() { return SavePoints(positions, "positions"); }

private:
    friend struct RecordFieldAccess;
    template <class V>
    void VisitFields(V& v) {
        v("isunlcok", isunlcok_);
        v("unlockMoney", unlockMoney_);
        v("hp", hp_);
        v("nowStars", nowStars_);
        v("exmoney", exmoney_);
        v("starMoney", starMoney_);
        v("initStuntDifficutyLevel", initStuntDifficutyLevel_);
        v("maxScoreRecord", maxScoreRecord_);
        v("Time", Time_);
        v("g3st", g3st_);
        v("g2st", g2st_);
        v("g1st", g1st_);
        v("best", best_);
        v("showName", showName_);
        v("belongscene", belongscene_);
        v("positions", positions);
    }

    bool isunlcok_ = false;
    int unlockMoney_ = 0;
    int hp_ = 0;
    int nowStars_ = 0;
    int exmoney_ = 0;
    int starMoney_ = 0;
    int initStuntDifficutyLevel_ = 0;
    int maxScoreRecord_ = 0;
    float Time_ = 0;
    float g3st_ = 0;
    float g2st_ = 0;
    float g1st_ = 0;
    float best_ = 0;
    std::string showName_;
    std::string belongscene_;
};
