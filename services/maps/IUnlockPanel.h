#pragma once
#include <functional>
#include <memory>

class UnLockItemRecord;

// What the map buttons need of the garage's unlock panel, which lives in a library above them:
// offer the unlock of one target while it is locked, and call back once it is unlocked.
class IUnlockPanel {
public:
    virtual ~IUnlockPanel() = default;
    virtual void SetUnlockType(const std::shared_ptr<UnLockItemRecord>& item, bool available,
                               std::function<void()> callback) = 0;
};
