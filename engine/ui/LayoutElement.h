/*
 * Holds layout sizes set by hand and reports them through ILayoutElement. The setters go through
 * Set, which requests a rebuild on a real change, and enabling or disabling requests one too,
 * since LayoutGroup heeds ignoreLayout just while the element is active and enabled.
 */
#pragma once
// Explicit layout sizes for one object (−1: not set), overriding what its graphics report;
// `ignoreLayout` takes it out of its parent's layout group.

#include "engine/core/Behaviour.h"
#include "engine/ui/LayoutElementInterfaces.h"

namespace engine {

class LayoutElement : public Behaviour, public ILayoutElement {
public:
    // Settings mark the layout for a rebuild when they change.
    bool ignoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool value) { Set(ignoreLayout_, value); }
    void SetMinWidth(float value) { Set(minWidth_, value); }
    void SetMinHeight(float value) { Set(minHeight_, value); }
    void SetPreferredWidth(float value) { Set(preferredWidth_, value); }
    void SetPreferredHeight(float value) { Set(preferredHeight_, value); }
    void SetFlexibleWidth(float value) { Set(flexibleWidth_, value); }
    void SetFlexibleHeight(float value) { Set(flexibleHeight_, value); }
    void SetLayoutPriority(int value) { Set(priority_, value); }

    float minWidth() const override { return minWidth_; }
    float minHeight() const override { return minHeight_; }
    float preferredWidth() const override { return preferredWidth_; }
    float preferredHeight() const override { return preferredHeight_; }
    float flexibleWidth() const override { return flexibleWidth_; }
    float flexibleHeight() const override { return flexibleHeight_; }
    int layoutPriority() const override { return priority_; }

    void OnEnable() override { MarkForRebuild(); }
    void OnDisable() override { MarkForRebuild(); }

private:
    // The early return keeps repeated assignments of the same value from causing layout work.
    template <class T> void Set(T& field, T value) {
        if (field == value) return;
        field = value;
        MarkForRebuild();
    }
    void MarkForRebuild();

    bool ignoreLayout_ = false;
    // A negative size states no opinion, so a new element overrides nothing until a setter is
    // called.
    float minWidth_ = -1, minHeight_ = -1;
    float preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
    // One above the interface's default of 0, so sizes set here win over elements that keep that
    // default.
    int priority_ = 1;
};

} // namespace engine
