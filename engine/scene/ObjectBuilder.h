#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Scene;
class Template;

// Builds objects from their file form and writes live objects back to it.
//
// An object entry:
//   {"name": "Car", "id": "car", "tag": "Player", "layer": 8, "active": true,
//    "transform": {"localPosition": [0,1,0], "localEulerAngles": [0,90,0]},   // "type": "RectTransform" for UI
//    "components": [{"type": "ParkArea", "completeTime": 3, "center": {"$ref": "c1"}}],
//    "children": [ ...entries... ]}
// or a placed template: {"$template": "Bus/car1", ...overrides of name, tag, layer, active,
//   transform, "components" (fields merged into the first component of that type, or added), "children" (added)}.
//
// Bad entries are skipped with a message naming the file and the JSON path of the value. A
// transform type listed under "components" is refused (it belongs in "transform"), a template
// that includes itself (directly or through others) is refused with the chain, and one load
// builds at most ObjectLimit() objects (the game sets it from the setting "maxObjectsPerLoad"); a
// load past it, or one interrupted by a quit request, stops with a message and keeps what it built.
class ObjectBuilder {
public:
    static constexpr int kDefaultObjectLimit = 200000;
    static void SetObjectLimit(int limit);  // 0 or less: the default
    static int ObjectLimit();

    // Where the entries came from, for messages: a file, the JSON path of the entries inside it,
    // and the template being built when the entries are one.
    struct Source {
        std::string file;
        std::string path;
        std::string templatePath;
    };

    // Builds dormant trees (no hooks run); the caller activates them with World::Activate.
    static std::vector<GameObject*> BuildAll(const Json& entries, Scene* scene, Transform* parent,
                                             const Source& source = {});
    static GameObject* Build(const Json& entry, Scene* scene, Transform* parent, const Source& source = {});

    // The file form of a live tree; references inside the tree stay inside the copy.
    static Json Write(GameObject* root);
    // Copies a live tree (dormant), object to object. Given wholeDirect, it is a trial: a value
    // that would go through its file form is left out, and wholeDirect says whether none was.
    static GameObject* Clone(GameObject* original, Scene* scene, Transform* parent, bool* wholeDirect = nullptr);
    // Copies several trees as one (a scene's roots): references between them go to the copies.
    // The copies of the roots, in order; shorter when the load stopped. wholeDirect as for Clone.
    static std::vector<GameObject*> CloneAll(const std::vector<GameObject*>& roots, Scene* scene, Transform* parent,
                                             bool* wholeDirect = nullptr);
    // True when every field of the tree copies directly by the plain forms (values, references,
    // lists, structs) or by conversions that give back the value they copy, so a copy of a fresh
    // build may stand in for building its entry again (when the trial copy was wholly direct).
    static bool CopiesDirectly(GameObject* root);
    // True when both trees write the same file form, rotations bit for bit and references to
    // the same outside objects.
    static bool SameForm(GameObject* a, GameObject* b);
    // The same for lists of trees taken as one, root by root (references between them included).
    static bool SameForm(const std::vector<GameObject*>& a, const std::vector<GameObject*>& b);
    // SameForm a piece at a time, for a check spread over frames: each Step compares up to
    // `objects` objects (at least one), and gives the answer once it has one.
    class FormCheck {
    public:
        FormCheck(const std::vector<GameObject*>& a, const std::vector<GameObject*>& b);
        ~FormCheck();
        std::optional<bool> Step(size_t objects);

    private:
        struct Impl;
        std::unique_ptr<Impl> impl_;
    };
    // The same copy made by writing the file form and building it (tools, and tests of Clone).
    static GameObject* CloneThroughFileForm(GameObject* original, Scene* scene, Transform* parent);
};

// The first placement builds where it is asked (most are placed once). From the second on:
// objects built once into a dormant prototype in World::HiddenScene() and copied from then on,
// when that build was clean (no warning or error), every field of it copies directly and its
// first copy writes the same file form as the build; otherwise every use builds again, messages
// and all. Built again after a world reset, when types have registered, the object limit changed
// or resources were unloaded (the prototype's references to them read null).
class KeptPrototype {
public:
    using Builder = std::function<std::vector<GameObject*>(Scene*)>;
    KeptPrototype() = default;
    KeptPrototype(const KeptPrototype&) = delete;
    KeptPrototype& operator=(const KeptPrototype&) = delete;
    ~KeptPrototype();
    // New dormant roots in the scene: copies of the prototype, or what build makes there.
    std::vector<GameObject*> Place(Scene* scene, const Builder& build);
    // Forgets the prototype (destroyed); the next Place builds and decides again.
    void Drop();
    // Builds and decides now, so the first Place only copies (nothing is placed).
    void Prepare(const Builder& build);
    // Prepare a piece at a time, for a loading screen's frames: the build, the trial copy, then
    // the check of the copy against the build two dozen objects a call. True once decided (at
    // once when it was already).
    bool PrepareStep(const Builder& build);

private:
    enum class Way { Unknown, Copy, Build };
    enum class Step { Build, Copy, Compare };
    // False (having dropped what was kept) when types, the object limit or resources changed.
    bool Current();
    void DropPending();
    std::vector<Ref<GameObject>> roots_;
    std::vector<Ref<GameObject>> pending_, trial_;  // between steps: the build and its trial copy
    std::unique_ptr<ObjectBuilder::FormCheck> check_;
    Step step_ = Step::Build;
    bool clean_ = false;
    Way way_ = Way::Unknown;
    unsigned generation_ = 0;
    int limit_ = 0;
    unsigned resources_ = 0;
    bool placedOnce_ = false;
};

}  // namespace engine
