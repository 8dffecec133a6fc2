/*
 * Holds the data of one stunt: unlock state, score and coin numbers, timing and distance values,
 * names, and a link to its price. Values live in private members, and VisitFields is the single
 * list that ties them to their field names. A visitor gets the members by reference, in declared
 * order: flags, integers, floats, strings, then the price. A field left out of that list would
 * keep its initial value when a visitor fills the record.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/records/DataRecord.h"
#include "core/records/RecordProperties.h"
#include "core/records/UnLockItemRecord.h"

// One stunt.
class StuntRecord : public DataRecord, public IRecordPropertyIsunlcok, public IRecordPropertyUnLockItem, public IRecordPropertyIcon, public IRecordPropertyInfo {
    RECORD_TYPE(StuntRecord, "Stunt")

    RECORD_FIELD(bool, isunlcok, override)
    RECORD_FIELD(bool, hasShowUnlcok)  // its unlock has been announced
    RECORD_FIELD(int, needStars)  // total stars that unlock it
    RECORD_FIELD(int, buttonCount)  // quick-time buttons
    RECORD_FIELD(int, stuntScrore)
    RECORD_FIELD(int, stuntAwardCoin)
    RECORD_FIELD(int, difficutyLevel)
    RECORD_FIELD(int, randomWeight)
    RECORD_FIELD(int, UpRotationRequire)
    RECORD_FIELD(float, tweenTime)  // animation length at speed 1
    RECORD_FIELD(float, nextStuntTime)
    RECORD_FIELD(float, buttonInterval)
    RECORD_FIELD(float, totalResponseTime)
    RECORD_FIELD(float, randomDistance)
    RECORD_FIELD(float, centerMaxDistance)
    RECORD_FIELD(std::string, stuntName)  // animation name
    RECORD_FIELD(std::string, stuntShowName)
    RECORD_FIELD(std::string, icon, override)
    RECORD_FIELD(std::string, info, override)
    RECORD_REFERENCE(UnLockItemRecord, unLockItem, override)

private:
    // VisitFields is private, so RecordFieldAccess needs this friendship to call it.
    friend struct RecordFieldAccess;
    // The visitor type must accept bool, int, float, std::string and a shared pointer to
    // UnLockItemRecord, or the template fails to compile for it. It is passed by non-const
    // reference, so it can carry state from one field to the next.
    template <class V>
    void VisitFields(V& v) {
        v("isunlcok", isunlcok_);
        v("hasShowUnlcok", hasShowUnlcok_);
        v("needStars", needStars_);
        v("buttonCount", buttonCount_);
        v("stuntScrore", stuntScrore_);
        v("stuntAwardCoin", stuntAwardCoin_);
        v("difficutyLevel", difficutyLevel_);
        v("randomWeight", randomWeight_);
        v("UpRotationRequire", UpRotationRequire_);
        v("tweenTime", tweenTime_);
        v("nextStuntTime", nextStuntTime_);
        v("buttonInterval", buttonInterval_);
        v("totalResponseTime", totalResponseTime_);
        v("randomDistance", randomDistance_);
        v("centerMaxDistance", centerMaxDistance_);
        v("stuntName", stuntName_);
        v("stuntShowName", stuntShowName_);
        v("icon", icon_);
        v("info", info_);
        v("unLockItem", unLockItem_);
    }

    // The initial values matter because plain bool, int and float members would otherwise start
    // indeterminate; the strings start empty by themselves.
    bool isunlcok_ = false;
    bool hasShowUnlcok_ = false;
    int needStars_ = 0;
    int buttonCount_ = 0;
    int stuntScrore_ = 0;
    int stuntAwardCoin_ = 0;
    int difficutyLevel_ = 0;
    int randomWeight_ = 0;
    int UpRotationRequire_ = 0;
    float tweenTime_ = 0;
    float nextStuntTime_ = 0;
    float buttonInterval_ = 0;
    float totalResponseTime_ = 0;
    float randomDistance_ = 0;
    float centerMaxDistance_ = 0;
    std::string stuntName_;
    std::string stuntShowName_;
    std::string icon_;
    std::string info_;
    std::shared_ptr<UnLockItemRecord> unLockItem_;
};
