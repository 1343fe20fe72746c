#pragma once
// Runs layouts: element sizes bottom-up, then controllers top-down, horizontally then
// vertically. Whatever changes a layout's input (a size, a child, a text, a layout setting)
// marks its layout root; the ui system rebuilds the marked roots of visible canvases once per
// frame, late in the frame (before scroll views and drawing). Moving a rectangle (scrolling)
// marks nothing. Code that needs positions at once rebuilds immediately.

namespace engine {

class RectTransform;

class LayoutRebuilder {
public:
    // Notes that the layout around `rect` changed: the next rebuild lays out the topmost object
    // above it whose layout its size feeds (up through parents that are layout groups).
    static void MarkLayoutForRebuild(RectTransform* rect);
    // Lays out the subtree under `root` now.
    static void ForceRebuildLayoutImmediate(RectTransform* root);
    // Lays out the marked roots that lie in visible canvases; other marks are dropped (a canvas
    // marks itself when it is enabled).
    static void RebuildMarked();
    // Lays out every visible canvas in full and drops every mark.
    static void RebuildAll();
    // True when something was marked since the last rebuild of the marks.
    static bool pending();
};

} // namespace engine
