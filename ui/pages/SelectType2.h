#pragma once
#include <vector>

#include "engine/core/Vector3.h"
#include "ui/pages/PageSelect.h"

namespace engine {
class GameObject;
}

// A carousel: the current page sits in the middle at full size, its two neighbours wait at the
// sides at a smaller size and every other item shrinks away; with `loop` the ends wrap around.
class SelectType2 : public PageSelect {
public:
    // More copies than anyone could scroll through: MakeList stops here.
    static constexpr int kMaxCopies = 1000000;

    engine::Ref<engine::GameObject> copyLevel;
    engine::Vector3 topPosition;
    engine::Vector3 sidePosition;
    engine::Vector3 noPosition;
    float moveSpeed = 100;
    float pageDistance = 1280;
    int makeNumber = 30;
    bool freashPosition = false;
    bool loop = false;
    std::vector<engine::Ref<engine::GameObject>> list;
    float showScale = 1;
    float hideScale = 0.6f;

    // Copies of copyLevel named "<name>_<index>"; the template goes once the last copy is made.
    std::vector<engine::Ref<engine::GameObject>>& MakeList(int number);
    // The item of the current page; null (logged) when there is none.
    engine::GameObject* GetNowPage();
    void FreashPosition();

    void Update() override;

    static void Reflect(engine::TypeInfo<SelectType2>& t);

private:
    void MoveItem(engine::GameObject* item, const engine::Vector3& position, float scale, float moveShare,
                  float scaleShare);
};
