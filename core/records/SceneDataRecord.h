/*
 * Holds the settings of one map: lock state, view and light numbers, texture and display names,
 * and a link to its price. A field appears three times in the same order: as a macro line, as a
 * call in VisitFields and as a private member. VisitFields pairs the field's name with a reference
 * to its member, so a visitor can work on the record without knowing its layout.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/records/DataRecord.h"
#include "core/records/RecordProperties.h"
#include "core/records/UnLockItemRecord.h"

// One map.
class SceneDataRecord : public DataRecord, public IRecordPropertyIsunlcok, public IRecordPropertyUnLockItem, public IRecordPropertyIcon, public IRecordPropertyInfo {
    RECORD_TYPE(SceneDataRecord, "SceneData")

    RECORD_FIELD(bool, isunlcok, override)  // open
    RECORD_FIELD(bool, watchad)
    RECORD_FIELD(int, viewId)  // background view of the level scene
    RECORD_FIELD(int, itemSkin)
    RECORD_FIELD(float, light)
    RECORD_FIELD(std::string, sceneName)  // scene setting the level scene activates
    RECORD_FIELD(std::string, icon, override)
    RECORD_FIELD(std::string, roadTexture)
    RECORD_FIELD(std::string, cliffTexture)
    RECORD_FIELD(std::string, groundTexture)
    RECORD_FIELD(std::string, twoTexture)
    RECORD_FIELD(std::string, bottomTexture)
    RECORD_FIELD(std::string, info, override)
    RECORD_FIELD(std::string, sceneShowName)
    RECORD_REFERENCE(UnLockItemRecord, unLockItem, override)  // price of the map

private:
    friend struct RecordFieldAccess;
    template <class V>
    void VisitFields(V& v) {
        // Keep this sequence in step with the document: ItemFields begins a search just after the
        // member it found last, so viewId is met directly after watchad.
        v("isunlcok", isunlcok_);
        v("watchad", watchad_);
        v("viewId", viewId_);
        v("itemSkin", itemSkin_);
        v("light", light_);
        v("sceneName", sceneName_);
        v("icon", icon_);
        v("roadTexture", roadTexture_);
        v("cliffTexture", cliffTexture_);
        v("groundTexture", groundTexture_);
        v("twoTexture", twoTexture_);
        v("bottomTexture", bottomTexture_);
        v("info", info_);
        v("sceneShowName", sceneShowName_);
        v("unLockItem", unLockItem_);
    }

    bool isunlcok_ = false;
    bool watchad_ = false;
    int viewId_ = 0;
    int itemSkin_ = 0;
    float light_ = 0;
    std::string sceneName_;
    std::string icon_;
    std::string roadTexture_;
    std::string cliffTexture_;
    std::string groundTexture_;
    std::string twoTexture_;
    std::string bottomTexture_;
    std::string info_;
    std::string sceneShowName_;
    // Empty until a price is linked, so test it before reading coin or goodCount through it.
    std::shared_ptr<UnLockItemRecord> unLockItem_;
};
