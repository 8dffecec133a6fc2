#pragma once
// Named image states in groups: in a group (TypeName) one name at a time is active; members
// swap their picture and show or hide their scene tween as they change.
#include <map>
#include <string>
#include <vector>

#include "engine/canvas/Event.h"
#include "engine/core/GameObject.h"

namespace engine {
class Button;
class Image;
class Sprite;
}  // namespace engine
class UITween;

class ChangeImage : public engine::Behaviour {
public:
    // Every group and its members, for the whole run (cleared by a world reset).
    static inline std::map<std::string, std::vector<engine::Ref<ChangeImage>>> allChangeImage;

    std::string TypeName;
    engine::Ref<engine::Image> _image;
    std::string ImageName;
    engine::Ref<engine::Sprite> ActivateImage;
    engine::Ref<engine::Sprite> NoActivateImage;
    engine::Ref<engine::Button> button;
    bool isActivate = false;
    bool isImageChange = false;
    engine::Ref<::UITween> UiAnimation;
    engine::Event<> ClickEvent;  // wired in the scenes; not raised here

    // In group `typename_`, activates the members named showName and deactivates the others.
    static void ChangeImageState(const std::string& typename_, const std::string& showName);
    static void AddChangeImage(const std::string& typename_, ChangeImage* changeImage);
    void AddToGroupChangeImage();
    void SetImage(bool bol);

    void Awake() override;

    static void Reflect(engine::TypeInfo<ChangeImage>& t);
};
