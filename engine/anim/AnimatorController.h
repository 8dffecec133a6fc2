#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class AnimationClip;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0;  // bools and triggers 0 or 1
};

struct AnimatorCondition {
    int parameter = -1;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorStateDef {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // null: a state that holds the pose
    float speed = 1;
};

struct AnimatorTransitionDef {
    int from = -1;  // -1: from any state
    int to = -1;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalized time of the source state
    float duration = 0.1f;  // cross-fade seconds
};

// A layer above the base one: its own states, overriding the layers below by weight, only on the
// masked bones when a mask is given.
struct AnimatorLayerDef {
    std::string name;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransitionDef> transitions;
    int defaultState = 0;
    float weight = 1;
    std::vector<std::string> mask;  // bone names; empty: every bone
};

// An animator's state graph: parameters, states with clips and speeds, transitions.
class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorStateDef> states;  // layer 0
    std::vector<AnimatorTransitionDef> transitions;
    int defaultState = 0;
    std::string baseLayerName = "Base Layer";
    std::vector<AnimatorLayerDef> layers;  // layers 1..n

    int layerCount() const { return 1 + static_cast<int>(layers.size()); }
    const std::vector<AnimatorStateDef>& StatesOf(int layer) const { return layer == 0 ? states : layers[layer - 1].states; }
    const std::vector<AnimatorTransitionDef>& TransitionsOf(int layer) const {
        return layer == 0 ? transitions : layers[layer - 1].transitions;
    }
    int DefaultStateOf(int layer) const { return layer == 0 ? defaultState : layers[layer - 1].defaultState; }
    int FindState(const std::string& state, int layer = 0) const;
    int FindParameter(const std::string& parameter) const;

    using ClipLoader = std::function<std::shared_ptr<const AnimationClip>(const std::string& path, std::string* error)>;
    // {"parameters": [{"name", "type": "Float"|"Int"|"Bool"|"Trigger", "default"}], "defaultState",
    //  "states": [{"name", "clip", "speed"}], "transitions": [{"from": state | "Any", "to",
    //  "conditions": [{"parameter", "mode": "If"|"IfNot"|"Greater"|"Less"|"Equals"|"NotEqual",
    //  "threshold"}], "exitTime", "duration"}], "layers": [{"name", "weight", "mask": [bone], "defaultState",
    //  "states", "transitions"}]}. A graph naming a missing state, parameter or clip
    // is refused: null, with `error` naming the file and the JSON path.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j, const std::string& source,
                                                        const ClipLoader& clips, std::string* error);
};

// Clips and graphs as files under data/anim/ ("<path>.clip.json", "<path>.controller.json"),
// read once and shared. Errors are logged and give null.
class AnimAssets {
public:
    static std::filesystem::path Folder();
    static void SetFolder(const std::filesystem::path& folder);  // tests
    static std::shared_ptr<const AnimationClip> LoadClip(const std::string& path, std::string* error = nullptr);
    static std::shared_ptr<const AnimatorController> LoadController(const std::string& path,
                                                                    std::string* error = nullptr);
    static void Clear();
};

}  // namespace engine
