// Layout: elements report minimum, preferred and flexible sizes; controllers (groups, fitters)
// place and size rectangles from them. A rebuild runs, for the horizontal axis and then the
// vertical one, the size reports bottom-up and the controllers top-down, so a parent sees its
// children's sizes and children see the rectangles their parent gave them.
#pragma once

namespace engine::ui {

class RectTransform;

class LayoutElementSource {
public:
    virtual ~LayoutElementSource() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return -1.0f; }
    virtual float PreferredWidth() const { return -1.0f; }
    virtual float FlexibleWidth() const { return -1.0f; }
    virtual float MinHeight() const { return -1.0f; }
    virtual float PreferredHeight() const { return -1.0f; }
    virtual float FlexibleHeight() const { return -1.0f; }
    // Among several sources on one object the highest priority that gives a value wins.
    virtual int LayoutPriority() const { return 0; }
};

class LayoutController {
public:
    virtual ~LayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    // A group lays out its children (and so roots a rebuild); a fitter sizes only its own object.
    virtual bool ControlsChildren() const { return false; }
};

namespace LayoutRebuilder {
// Marks the outermost layout group around `rect` (or `rect` itself) for this frame's layout pass.
void MarkLayoutForRebuild(RectTransform& rect);
// Lays out the subtree under `root` now.
void ForceRebuildLayoutImmediate(RectTransform& root);
}  // namespace LayoutRebuilder

// The combined size reports of the object's sources along an axis (0 x, 1 y).
namespace LayoutUtility {
float GetMinSize(const RectTransform& rect, int axis);
float GetPreferredSize(const RectTransform& rect, int axis);
float GetFlexibleSize(const RectTransform& rect, int axis);
// All three at once, as the three calls give them, in one pass over the object's components.
void GetSizes(const RectTransform& rect, int axis, float& min, float& preferred, float& flexible);
}  // namespace LayoutUtility

}  // namespace engine::ui
