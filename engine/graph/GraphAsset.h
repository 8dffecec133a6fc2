#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/graph/StateMachine.h"

namespace engine {

// A behaviour graph file, Resources/<path>.graph.json, checked when it loads.
// The schema is written down in engine/graph/README.md.
class GraphAsset : public Object {
public:
    GraphAsset(std::string path, Json json) : path_(std::move(path)), json_(std::move(json)) {}
    std::string GetName() const override { return path_; }
    const std::string& path() const { return path_; }
    const Json& json() const { return json_; }

    // Builds a machine for an owner. With a blackboard every parameter is bound too.
    // Each problem is one line naming the file, the node and the field; a machine
    // is returned only when there is none.
    std::unique_ptr<StateMachine> Build(GameObject* owner, Blackboard* bb, bool bind,
                                        std::vector<std::string>& errors) const;

    // Parses and checks a graph document (no blackboard): the loader's step, also for tests.
    static std::unique_ptr<GraphAsset> FromJson(std::string path, Json json, std::vector<std::string>& errors);
    // Loads through Resources (cached); null, with each error logged, when the file is refused.
    static GraphAsset* Load(const std::string& path);

private:
    std::string path_;
    Json json_;
};

}  // namespace engine
