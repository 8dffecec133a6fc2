#pragma once
#include <string>
#include <vector>

#include "core/levels/LevelListMaker.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

// The level panel: one icon per level record, in the game data's order.
class LevelSelect : public engine::Behaviour {
public:
    // The colour an icon's own image takes for the levels of one map (a level's "belongscene").
    struct MapColor {
        std::string scene;
        engine::Color color{1, 1, 1, 1};
        static void Reflect(engine::TypeInfo<MapColor>& t) {
            t.field("scene", &MapColor::scene).field("color", &MapColor::color);
        }
    };

    engine::Ref<LevelListMaker> maker;
    engine::Ref<engine::Behaviour> pageSelect;  // the panel's page selector; set in the scene
    std::vector<MapColor> mapColors;            // levels of a map not listed keep the icon's colour

    void Start() override;
    void Back();

    static void Reflect(engine::TypeInfo<LevelSelect>& t);

private:
    void Tint(engine::GameObject* entry, const std::string& scene) const;
};
