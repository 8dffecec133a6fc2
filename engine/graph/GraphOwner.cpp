/*
 * Connects a state machine to the life of its game object. Awake loads and binds the graph, Start
 * runs it, and Update and FixedUpdate drive it. Physics callbacks and named events go to the
 * conditions enabled at that moment. loaded_ and failed_ make loading a one-time step with a
 * remembered result. After a refusal machine_ stays null, which is why the forwarding methods test
 * it.
 */
#include "engine/graph/GraphOwner.h"

#include "engine/core/Log.h"
#include "engine/core/Registration.h"

namespace engine {

std::string GraphOwner::currentStateName() const {
    return machine_ && machine_->current() ? machine_->current()->name : std::string();
}

bool GraphOwner::Load() {
    if (loaded_) return !failed_;
    loaded_ = true;
    // Set before the work, so each early return below leaves the graph refused, and later calls
    // return false without logging again.
    failed_ = true;
    if (graph.empty()) {
        Log::Error("GraphOwner on '" + gameObject()->name + "' names no graph", this);
        return false;
    }
    GraphAsset* asset = GraphAsset::Load(graph);
    if (!asset) {
        Log::Error("graph '" + graph + "' refused; '" + gameObject()->name + "' does not start it", this);
        return false;
    }
    // Cleared so the overload does not take its own early return; it sets both flags again.
    loaded_ = false;
    return Load(*asset);
}

bool GraphOwner::Load(const GraphAsset& asset) {
    if (loaded_) return !failed_;
    loaded_ = true;
    failed_ = true;
    if (graph.empty()) graph = asset.path();
    // A blackboard set on the component goes before the one on the object.
    Blackboard* bb = blackboard ? blackboard.get() : gameObject()->GetComponent<Blackboard>();
    if (!bb) {
        Log::Error("graph '" + graph + "': '" + gameObject()->name + "' has no Blackboard", this);
        return false;
    }
    std::vector<std::string> errors;
    machine_ = asset.Build(gameObject(), bb, true, errors);
    for (auto& e : errors) Log::Error(e, this);
    if (!machine_) {
        Log::Error("graph '" + graph + "' refused; '" + gameObject()->name + "' does not start it", this);
        return false;
    }
    failed_ = false;
    return true;
}

void GraphOwner::StartBehaviour() {
    if (!Load()) return;
    // StateMachine::Start does nothing on a running machine, so a paused one has to be resumed. A
    // stopped one begins again at its start state.
    if (machine_->isRunning()) machine_->Resume();
    else machine_->Start();
}

void GraphOwner::StopBehaviour() {
    if (machine_) machine_->Stop();
}

void GraphOwner::PauseBehaviour() {
    if (machine_) machine_->Pause();
}

void GraphOwner::Awake() {
    // Loaded with the object, so a broken file shows when the template is placed.
    if (!graph.empty()) Load();
}

void GraphOwner::Start() { StartBehaviour(); }

void GraphOwner::OnEnable() {
    // Leaves a machine that is not paused alone, so enabling the object does not start the graph;
    // Start does that.
    if (HasStarted() && machine_ && machine_->isPaused()) machine_->Resume();
}

void GraphOwner::OnDisable() { PauseBehaviour(); }

// Stopping lets the current state exit and runs the machine's stop hooks.
void GraphOwner::OnDestroy() { StopBehaviour(); }

void GraphOwner::Update() {
    if (machine_) machine_->Update();
}

void GraphOwner::FixedUpdate() {
    if (machine_) machine_->FixedUpdate();
}

void GraphOwner::OnTriggerEnter(Collider* other) {
    if (machine_) machine_->ForEachEnabledCondition([other](ConditionTask* c) { c->OnTriggerEnter(other); });
}

void GraphOwner::OnTriggerStay(Collider* other) {
    if (machine_) machine_->ForEachEnabledCondition([other](ConditionTask* c) { c->OnTriggerStay(other); });
}

void GraphOwner::OnTriggerExit(Collider* other) {
    if (machine_) machine_->ForEachEnabledCondition([other](ConditionTask* c) { c->OnTriggerExit(other); });
}

void GraphOwner::OnCollisionEnter(const Collision& col) {
    if (machine_) machine_->ForEachEnabledCondition([&col](ConditionTask* c) { c->OnCollisionEnter(col); });
}

void GraphOwner::OnCollisionExit(const Collision& col) {
    if (machine_) machine_->ForEachEnabledCondition([&col](ConditionTask* c) { c->OnCollisionExit(col); });
}

// The event is not stored: a condition that is not enabled now misses it.
void GraphOwner::SendEvent(std::string name) {
    if (machine_) machine_->ForEachEnabledCondition([&name](ConditionTask* c) { c->OnEvent(name); });
}

void GraphOwner::Reflect(TypeInfo<GraphOwner>& t) {
    t.field("graph", &GraphOwner::graph)
        .field("blackboard", &GraphOwner::blackboard)
        .method("StartBehaviour", &GraphOwner::StartBehaviour)
        .method("StopBehaviour", &GraphOwner::StopBehaviour)
        .method("PauseBehaviour", &GraphOwner::PauseBehaviour)
        .method("SendEvent", &GraphOwner::SendEvent);
}

}  // namespace engine

ENGINE_COMPONENT(engine::GraphOwner)
