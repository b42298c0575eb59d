// Layout: elements report minimum, preferred and flexible sizes; controllers (groups, fitters)
// place and size rectangles from them. A rebuild runs, for the horizontal axis and then the
// vertical one, the size reports bottom-up and the controllers top-down, so a parent sees its
// children's sizes and children see the rectangles their parent gave them.
#pragma once

#include <cstdint>

namespace engine {
class Engine;
}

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
    // False for a source whose calculate steps do nothing (its sizes stand as they are): the pass
    // then leaves objects holding only such sources out of its walk. A source that overrides a
    // calculate step must answer true.
    virtual bool HasCalculateSteps() const { return true; }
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
// Makes the room the first layout of roots not yet seen takes (after some were laid out).
void MakeRoomForNewRoots(Engine& engine);
// Moves whenever reported sizes may have changed: at every mark for rebuild (each source marks
// when a size of its changes) and at the start of every size-report step of a pass. Sizes read in
// a step may be used again while it stands and the hierarchy is unchanged.
namespace detail {
inline uint64_t sizesEpoch = 0;
}  // namespace detail
inline uint64_t SizesEpoch() { return detail::sizesEpoch; }
}  // namespace LayoutRebuilder

// The combined size reports of the object's sources along an axis (0 x, 1 y).
namespace LayoutUtility {
float GetMinSize(const RectTransform& rect, int axis);
float GetPreferredSize(const RectTransform& rect, int axis);
float GetFlexibleSize(const RectTransform& rect, int axis);
// All three at once, as the three calls give them, in one pass over the object's components.
void GetSizes(const RectTransform& rect, int axis, float& min, float& preferred, float& flexible);

// One size over the sources of an object: the highest priority wins, ties take the largest,
// negative values do not take part.
struct Combination {
    float value = 0.0f;
    int priority = -1000000;
    void Add(float v, int p) {
        if (v < 0.0f) return;
        if (p > priority) {
            value = v;
            priority = p;
        } else if (p == priority) {
            value = v > value ? v : value;
        }
    }
};
// The three sizes of one source along an axis added to their combinations; a template, so a
// caller holding a source of a final type reads its sizes without virtual calls.
template <class Source>
void AddSizes(const Source& s, int axis, Combination& mins, Combination& preferreds, Combination& flexibles) {
    const int priority = s.LayoutPriority();
    mins.Add(axis == 0 ? s.MinWidth() : s.MinHeight(), priority);
    preferreds.Add(axis == 0 ? s.PreferredWidth() : s.PreferredHeight(), priority);
    flexibles.Add(axis == 0 ? s.FlexibleWidth() : s.FlexibleHeight(), priority);
}
inline void SizesOf(const Combination& mins, const Combination& preferreds, const Combination& flexibles, float& min,
                    float& preferred, float& flexible) {
    min = mins.value;
    preferred = preferreds.value > min ? preferreds.value : min;
    flexible = flexibles.value;
}
}  // namespace LayoutUtility

}  // namespace engine::ui
