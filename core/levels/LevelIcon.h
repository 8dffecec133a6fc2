/*
 * Holds the data and the visual parts of a level entry; level and starCount must be set before
 * SetLock or SetUnLock, since changing them does not redraw anything.
 */
#pragma once
#include <vector>

#include "core/helpers/intImageItem.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"

// One level of the level list: number, stars, lock; a click plays an open level.
class LevelIcon : public engine::Behaviour {
public:
    bool isLevelTypeImage = true;
    intImageItem intImage;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Image> lockimage;
    std::vector<engine::Ref<engine::Image>> stars;
    engine::Ref<engine::Image> star;
    engine::Ref<engine::Sprite> lightStar;
    engine::Ref<engine::Sprite> darkStar;
    int level = 0;
    int starCount = 0;
    // Open by default, so an icon accepts clicks until SetLock runs or the field is set.
    bool islock = false;

    void SetLock();
    void SetUnLock();
    void OnClick();
    void onNext() {}

    static void Reflect(engine::TypeInfo<LevelIcon>& t);

private:
    void ShowLevelNumber();
};
