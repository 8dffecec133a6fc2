#pragma once
#include "engine/graph/Task.h"

namespace Car {

// Posts a named notification on the scene's bus, at once or after a delay. A delayed post
// is dropped when the graph's owner is gone by then.
class PostNotification : public engine::ActionTask {
public:
    engine::BBParameter<std::string> messName;
    engine::BBParameter<std::any> value;
    float delayTime = 0;
    bool ignoreTimeScale = true;
    std::string info() const override;
    static void Reflect(engine::TaskInfo<PostNotification>& t);

protected:
    void OnExecute() override;

private:
    void Post();
};

}  // namespace Car
