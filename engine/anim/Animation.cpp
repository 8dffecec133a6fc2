/*
 * Plays one clip at a time by writing sampled local poses straight to transforms. Play resolves
 * each bone of the clip to a transform once, and Update then advances the clock, samples and
 * writes back by the same index. Stopping drops the clip but leaves the transforms in their last
 * pose.
 */
#include "engine/anim/Animation.h"

#include <algorithm>

#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace engine {

// The name must be in the list or be the automatic clip. Bones are all resolved before any member
// changes, so a failed call leaves the current clip playing.
bool Animation::Play(const std::string& name) {
    if (name.empty() || (std::find(clips.begin(), clips.end(), name) == clips.end() && name != clip)) {
        Log::Warning("Animation: no clip '" + name + "' on '" + gameObject()->name + "'", this);
        return false;
    }
    auto c = AnimAssets::LoadClip(name);
    if (!c) return false;
    std::vector<Transform*> targets;
    for (const auto& b : c->bones) {
        Transform* t = b.bone.empty() || b.bone == gameObject()->name ? transform() : transform()->Find(b.bone);
        if (!t) {
            Log::Error("Animation: clip '" + name + "' names a missing bone '" + b.bone + "'", this);
            return false;
        }
        targets.push_back(t);
    }
    playing_ = std::move(c);
    playingName_ = name;
    // Entry i belongs to bone i of the clip; these are plain pointers, so the bone objects must
    // outlive the playback.
    targets_ = std::move(targets);
    time_ = 0;
    return true;
}

void Animation::Stop() {
    playing_.reset();
    playingName_.clear();
}

void Animation::Start() {
    if (playAutomatically && (!clip.empty() || !clips.empty())) Play();
}

void Animation::Update() {
    if (!playing_) return;
    time_ += Time::deltaTime() * speed;
    // Sampling overwrites only keyed parts, so the buffer is first filled with the current pose; a
    // clip that keys rotation alone then leaves position and scale as they were.
    pose_.resize(targets_.size());
    for (size_t i = 0; i < targets_.size(); ++i)
        pose_[i] = {targets_[i]->localPosition(), targets_[i]->localRotation(), targets_[i]->localScale()};
    playing_->Sample(time_, pose_.data());
    for (size_t i = 0; i < targets_.size(); ++i) {
        targets_[i]->SetLocalPosition(pose_[i].position);
        targets_[i]->SetLocalRotation(pose_[i].rotation);
        targets_[i]->SetLocalScale(pose_[i].scale);
    }
    // Tested after the pose is written, so the end pose is reached: with length 2 and time 2.1,
    // the clip is sampled at 2 and then stopped.
    if (!playing_->loop && time_ >= playing_->length) Stop();
}

void Animation::Reflect(TypeInfo<Animation>& t) {
    t.field("clips", &Animation::clips)
        .field("clip", &Animation::clip)
        .field("playAutomatically", &Animation::playAutomatically)
        .field("speed", &Animation::speed)
        .method("Play", &Animation::PlayByName)
        .method("Stop", &Animation::Stop);
}

ENGINE_COMPONENT(Animation)

}  // namespace engine
