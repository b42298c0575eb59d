// Overrides the sizes an object reports to the layout around it (-1 leaves a size to the other
// components), or takes it out of its group's layout altogether.
#pragma once
#include <cstdint>
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

class LayoutElement final : public UIBehaviour, public LayoutElementSource {
public:
    LayoutElement() { RegisterType(); }
    bool IgnoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool on) { ignoreLayout_ = on; Dirty(); }
    float MinWidth() const override { return minWidth_; }
    void SetMinWidth(float v) { minWidth_ = v; Dirty(); }
    float MinHeight() const override { return minHeight_; }
    void SetMinHeight(float v) { minHeight_ = v; Dirty(); }
    float PreferredWidth() const override { return preferredWidth_; }
    void SetPreferredWidth(float v) { preferredWidth_ = v; Dirty(); }
    float PreferredHeight() const override { return preferredHeight_; }
    void SetPreferredHeight(float v) { preferredHeight_ = v; Dirty(); }
    float FlexibleWidth() const override { return flexibleWidth_; }
    void SetFlexibleWidth(float v) { flexibleWidth_ = v; Dirty(); }
    float FlexibleHeight() const override { return flexibleHeight_; }
    void SetFlexibleHeight(float v) { flexibleHeight_ = v; Dirty(); }
    int LayoutPriority() const override { return priority_; }
    void SetLayoutPriority(int p) { priority_ = p; Dirty(); }
    bool HasCalculateSteps() const override { return false; }
    static void DeclareFields(FieldList<LayoutElement>& fields);
    static void RegisterType();

protected:
    void OnEnable() override { Dirty(); }
    void OnDisable() override { Dirty(); }

private:
    friend class LayoutGroup;
    void Dirty();
    // Tells the groups of the parent object, which keep this element's values between passes.
    void ValuesChanged() const;
    // Where those groups list this element's object (set by them when they gather their
    // children), so that a change reaches that entry alone.
    mutable uint32_t listedAt_ = 0;
    mutable uint64_t listedVersion_ = 0;
    bool ignoreLayout_ = false;
    float minWidth_ = -1.0f;
    float minHeight_ = -1.0f;
    float preferredWidth_ = -1.0f;
    float preferredHeight_ = -1.0f;
    float flexibleWidth_ = -1.0f;
    float flexibleHeight_ = -1.0f;
    int priority_ = 1;
};

}  // namespace engine::ui
