#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/records/DataRecord.h"
#include "core/records/RecordProperties.h"
#include "core/records/ItemRecord.h"
#include "core/records/UnLockItemRecord.h"

// One vehicle.
class CarRecord : public DataRecord, public IRecordPropertyIsunlcok, public IRecordPropertyUnLockItem {
    RECORD_TYPE(CarRecord, "Car")

    RECORD_FIELD(bool, isunlcok, override)  // owned
    RECORD_FIELD(bool, change)
    RECORD_FIELD(int, number)  // 0-based, shown plus one
    RECORD_FIELD(int, nowLanLevel)
    RECORD_FIELD(int, nowLevel)  // upgrade level, 5 is the top
    RECORD_FIELD(int, upDateMoney)  // upgrade price shown
    RECORD_FIELD(float, speed)
    RECORD_FIELD(float, handl)
    RECORD_FIELD(float, gas)
    RECORD_FIELD(float, hp)
    RECORD_FIELD(float, speedAdd)  // per upgrade level
    RECORD_FIELD(float, handlAdd)  // per upgrade level
    RECORD_FIELD(std::string, toshow)  // display model under ShowBus/
    RECORD_FIELD(std::string, fullUpdatekey)
    RECORD_FIELD(std::string, carname)
    RECORD_REFERENCE(UnLockItemRecord, unLockItem, override)  // price and stock of the vehicle
    RECORD_REFERENCE(UnLockItemRecord, upgradeItem)  // price of one upgrade step
    RECORD_REFERENCE(ItemRecord, temppaint)  // last unlocked paint chosen
    RECORD_REFERENCE(ItemRecord, nowpaint)  // paint on the vehicle, maybe a locked preview
    RECORD_REFERENCE(ItemRecord, tempwheel)  // last unlocked wheel chosen
    RECORD_REFERENCE(ItemRecord, nowwheel)  // wheel on the vehicle, maybe a locked preview

    // Plain lists: read and assign directly; saved only on request.
    std::vector<std::shared_ptr<ItemRecord>> paint_list;
    std::vector<std::shared_ptr<ItemRecord>> wheel_list;
    std::vector<std::shared_ptr<ItemRecord>> borad_list;

private:
    friend struct RecordFieldAccess;
    template <class V>
    void VisitFields(V& v) {
        v("isunlcok", isunlcok_);
        v("change", change_);
        v("number", number_);
        v("nowLanLevel", nowLanLevel_);
        v("nowLevel", nowLevel_);
        v("upDateMoney", upDateMoney_);
        v("speed", speed_);
        v("handl", handl_);
        v("gas", gas_);
        v("hp", hp_);
        v("speedAdd", speedAdd_);
        v("handlAdd", handlAdd_);
        v("toshow", toshow_);
        v("fullUpdatekey", fullUpdatekey_);
        v("carname", carname_);
        v("unLockItem", unLockItem_);
        v("upgradeItem", upgradeItem_);
        v("temppaint", temppaint_);
        v("nowpaint", nowpaint_);
        v("tempwheel", tempwheel_);
        v("nowwheel", nowwheel_);
        v("paint_list", paint_list);
        v("wheel_list", wheel_list);
        v("borad_list", borad_list);
    }

    bool isunlcok_ = false;
    bool change_ = false;
    int number_ = 0;
    int nowLanLevel_ = 0;
    int nowLevel_ = 0;
    int upDateMoney_ = 0;
    float speed_ = 0;
    float handl_ = 0;
    float gas_ = 0;
    float hp_ = 0;
    float speedAdd_ = 0;
    float handlAdd_ = 0;
    std::string toshow_;
    std::string fullUpdatekey_;
    std::string carname_;
    std::shared_ptr<UnLockItemRecord> unLockItem_;
    std::shared_ptr<UnLockItemRecord> upgradeItem_;
    std::shared_ptr<ItemRecord> temppaint_;
    std::shared_ptr<ItemRecord> nowpaint_;
    std::shared_ptr<ItemRecord> tempwheel_;
    std::shared_ptr<ItemRecord> nowwheel_;
};
