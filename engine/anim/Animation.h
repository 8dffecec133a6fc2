#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Transform;

// Legacy clip playback for simple objects (a flag, a spinning sign): clips by path under
// data/anim/, played one at a time on this object ("" or its own name as the bone) and its children.
class Animation : public Behaviour {
public:
    std::vector<std::string> clips;
    std::string clip;  // the one played automatically
    bool playAutomatically = true;
    float speed = 1;

    bool Play(const std::string& name);
    bool Play() { return Play(clip.empty() && !clips.empty() ? clips.front() : clip); }
    void Stop();
    bool isPlaying() const { return playing_ != nullptr; }
    bool IsPlaying(const std::string& name) const { return playing_ && playingName_ == name; }
    float time() const { return time_; }

    void Start() override;
    void Update() override;
    static void Reflect(TypeInfo<Animation>& t);

private:
    void PlayByName(const std::string& name) { Play(name); }
    std::shared_ptr<const AnimationClip> playing_;
    std::string playingName_;
    std::vector<Transform*> targets_;
    std::vector<BonePose> pose_;
    float time_ = 0;
};

}  // namespace engine
