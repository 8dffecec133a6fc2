#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

// A draw distance per object layer for the camera on the same object, applied when it starts.
// Scene fields: cullDistance (32 entries, world units; 0 = the camera's far plane decides),
// layerName (32 labels, for editing only). Missing entries count as 0.
class CameraCullByDistanceWithLayer : public engine::Behaviour {
public:
    static constexpr int kLayers = 32;
    std::vector<std::string> layerName = std::vector<std::string>(kLayers);
    std::vector<float> cullDistance = std::vector<float>(kLayers, 0.0f);

    void Start() override { ApplyConfugration(); }

    // The camera takes cullDistance as its per-layer cull distances.
    void ApplyConfugration();
    // Every distance = the camera's far clip distance.
    void DefaultData();
    // Distances of 0 or less = the camera's far clip distance; positive ones stay.
    void FreashData();

    static void Reflect(engine::TypeInfo<CameraCullByDistanceWithLayer>& t);
};
