#pragma once

namespace engine {

class RectTransform;

// The layout pass: rects follow their parents, then fitters and layout groups place things,
// first along x for the whole tree, then along y (heights may depend on widths).
struct LayoutRebuilder {
    // Lays out the tree below rect now, rewriting every child a group controls.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    // The next canvas pass lays out the canvas holding rect again.
    static void MarkLayoutForRebuild(RectTransform* rect);
    static void Rebuild(RectTransform* root, bool force);
};

}  // namespace engine
