#pragma once
// Runs layouts: element sizes bottom-up, then controllers top-down, horizontally then
// vertically. The ui system rebuilds every visible canvas once per frame, late in the frame
// (before scroll views and drawing); code that needs positions at once rebuilds immediately.

namespace engine {

class RectTransform;

class LayoutRebuilder {
public:
    // Notes that a layout under `rect` changed (picked up by the next rebuild).
    static void MarkLayoutForRebuild(RectTransform* rect);
    // Lays out the subtree under `root` now.
    static void ForceRebuildLayoutImmediate(RectTransform* root);
    // Lays out every visible canvas.
    static void RebuildAll();
    // True when something was marked since the last RebuildAll.
    static bool pending();
};

} // namespace engine
