#pragma once
#include <functional>
#include <string>

namespace engine {

// Work for a coming scene, done one step a frame while a loading screen shows: the scene's
// document read and its objects built once, templates read and built (with the meshes and
// other resources they name). What the steps load is held through the next scene change (the
// one into the scene it was read for, which drops what no scene uses) and let go at the one
// after, so nothing read ahead outlives the visit it was read for.
class ReadAhead {
public:
    // What else a scene needs, known only when it is about to load (its level's course, the
    // player's vehicle): the plan queues Template steps. One plan per scene name.
    static void Plan(const std::string& scene, std::function<void()> plan);
    // Queues the scene's own step, then its plan's.
    static void Scene(const std::string& name);
    static void Template(const std::string& path);
    // Runs the next queued step; true when none are left.
    static bool RunOne();
    // A step for every sixtieth of a second the frame took (at least one), so the read takes
    // the same game time at any frame rate; true when none are left.
    static bool RunFor(double frameSeconds);
    static bool Done();
    // A single scene load calls this before dropping unused resources; steps still queued go.
    static void SceneChanged();
    // Drops the queue and everything held.
    static void Release();
};

}  // namespace engine
