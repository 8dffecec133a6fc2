#pragma once
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/graph/GraphAsset.h"

namespace engine {

// Runs a behaviour graph on its object: loads the file with the object, binds it
// to the blackboard (the one set, else the one on the object), starts it with the
// object, pauses it while disabled and stops it when destroyed. A graph refused at
// load does not run at all.
//
// In a template: {"type": "GraphOwner", "graph": "Graphs/PlayerCar"} next to a Blackboard.
class GraphOwner : public Behaviour {
public:
    std::string graph;  // resource path of the graph file, without ".graph.json"
    Ref<Blackboard> blackboard;

    StateMachine* machine() const { return machine_.get(); }
    bool isRunning() const { return machine_ && machine_->isRunning(); }
    // True when the graph file or its binding was refused.
    bool failed() const { return failed_; }
    std::string currentStateName() const;

    // Loads and binds (once); false when refused.
    bool Load();
    // Binds a graph given in code instead of the file named by `graph` (tools, tests).
    bool Load(const GraphAsset& asset);
    void StartBehaviour();
    void StopBehaviour();
    void PauseBehaviour();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerStay(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
    void OnCollisionEnter(const Collision& c) override;
    void OnCollisionExit(const Collision& c) override;
    // Named events for conditions that wait for one (callable by name: SendMessage("SendEvent", "Jump")).
    void SendEvent(std::string name);

    static void Reflect(TypeInfo<GraphOwner>& t);

private:
    std::unique_ptr<StateMachine> machine_;
    bool loaded_ = false;
    bool failed_ = false;
};

}  // namespace engine
