#pragma once
// Properties that several record types share, so generic code (unlock panels, lists)
// can treat them alike. Setters save at once and return false when the save failed.
#include <memory>
#include <string>

class UnLockItemRecord;

class IRecordPropertyIsunlcok {
public:
    virtual ~IRecordPropertyIsunlcok() = default;
    virtual bool isunlcok() const = 0;
    virtual bool set_isunlcok(bool value) = 0;
};

class IRecordPropertyUnLockItem {
public:
    virtual ~IRecordPropertyUnLockItem() = default;
    virtual const std::shared_ptr<UnLockItemRecord>& unLockItem() const = 0;
    virtual bool set_unLockItem(const std::shared_ptr<UnLockItemRecord>& value) = 0;
};

class IRecordPropertyIcon {
public:
    virtual ~IRecordPropertyIcon() = default;
    virtual const std::string& icon() const = 0;
    virtual bool set_icon(const std::string& value) = 0;
};

class IRecordPropertyInfo {
public:
    virtual ~IRecordPropertyInfo() = default;
    virtual const std::string& info() const = 0;
    virtual bool set_info(const std::string& value) = 0;
};

class IRecordPropertyNowStars {
public:
    virtual ~IRecordPropertyNowStars() = default;
    virtual int nowStars() const = 0;
    virtual bool set_nowStars(int value) = 0;
};

class IRecordPropertyTypeName {
public:
    virtual ~IRecordPropertyTypeName() = default;
    virtual const std::string& TypeName() const = 0;
    virtual bool set_TypeName(const std::string& value) = 0;
};
