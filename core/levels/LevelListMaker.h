#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"

// Clones a template entry once per item and lays the clones out page by page
// in a grid, with an optional background per page.
class LevelListMaker : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> copyLevel;
    engine::Ref<engine::GameObject> pagebg;
    int tileX = 5;
    int tileY = 2;
    float tileXDistance = 10;
    float tileYDistance = 10;
    float pageDistance = 1280;
    int makeNumber = 30;
    engine::Vector2 positionOffset;
    bool useYDir = false;
    bool autoMaker = false;
    bool freashPosition = false;
    std::vector<engine::Ref<engine::GameObject>> list;

    void Awake() override;
    void Update() override;

    const std::vector<engine::Ref<engine::GameObject>>& MakeList(int number);
    void FreashPosition();
    int GetPageCountPer() const;
    int GetLevelPage(int nowlevel) const;

    static void Reflect(engine::TypeInfo<LevelListMaker>& t);

private:
    void MakePageBackground(int page, std::vector<bool>& made);
};
