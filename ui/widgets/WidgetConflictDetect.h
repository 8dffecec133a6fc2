#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"
#include "ui/widgets/WidgetName.h"

namespace engine {
class RectTransform;
}

// Switches, rescales and moves items while one of a list of widgets is on top of the stack
// (or, without requireTopWidget, anywhere on it).
class WidgetConflictDetect : public engine::Behaviour {
public:
    // The availability seen in the last frame, and the one last applied.
    bool stateFlag = false;
    bool preStateFlag = true;
    std::vector<engine::Ref<engine::GameObject>> setActiveItems;
    std::vector<engine::Ref<engine::GameObject>> setInverseActiveItems;
    std::vector<engine::Ref<engine::RectTransform>> scaleItems;
    engine::Vector3 availableStateScale{1, 1, 1};
    engine::Vector3 unAvailableStateScale{1, 1, 1};
    std::vector<engine::Ref<engine::RectTransform>> positionItems;
    engine::Vector3 availableStatePosition;
    engine::Vector3 unAvailableStatePosition;
    bool requireTopWidget = true;
    std::vector<Tolvane::Widget::WidgetName> conflictWidgets;

    // None of conflictWidgets is on top (or on the stack at all).
    bool CheckAvailable() const;
    void CheckState();
    void SetState();
    void SetState(bool flag);
    void SetScale(const engine::Vector3& scale);
    void SetPosition(const engine::Vector3& anchoredPosition3D);

    static bool CheckWidgetContainInList(const std::vector<Tolvane::Widget::WidgetName>& ids, bool requireTopWidget);
    static bool CheckIsTargetWidgetState(Tolvane::Widget::WidgetName id, bool requireTopWidget);

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeInfo<WidgetConflictDetect>& t);
};
