// The engine's immediate-mode GUI, headless. Developer pages (the debugger window, the test pages)
// draw their controls anew in every GUI pass from their OnGUI hook; the pass keeps a record of what
// was drawn (kind, text, rectangle in screen pixels, content colour, style) and answers the presses,
// toggles, selections, scrolls, text edits and window drags that a test scripted for it. Nothing
// is rendered: the record is what a test reads back.
//
// The GUI pass runs once a frame after the late tick (see Engine). An action scripted between two
// passes is answered by the next pass only: it matches the control of its kind and text that is
// drawn at its ordinal, and is dropped at the end of that pass whether it matched or not.
//
// Controls take either a rectangle, relative to the enclosing window, area or scroll view, or are
// placed by the layout: a vertical or horizontal group stacks its controls with kSpacing between
// them; a control's size is its options' width and height where given, otherwise the group's
// width in a vertical group, a width from its text in a horizontal one, and kLineHeight high.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct GuiPoint {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const GuiPoint&) const = default;
};

struct GuiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool Contains(GuiPoint point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    bool operator==(const GuiRect&) const = default;
};

// The engine's colour constants, so that a page and its test name the same values.
struct GuiColor {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    bool operator==(const GuiColor&) const = default;
    static constexpr GuiColor White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr GuiColor Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr GuiColor Yellow() { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }
    static constexpr GuiColor Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
};

enum class GuiControlKind { Window, Button, Toggle, Label, Box, ScrollView, SelectionGrid, TextArea };

const char* GuiControlKindName(GuiControlKind kind);

enum class GuiFontStyle { Normal, Bold, Italic, BoldAndItalic };

// The part of a text style the pages set; font size 0 is the skin's own.
struct GuiStyle {
    int fontSize = 0;
    GuiFontStyle fontStyle = GuiFontStyle::Normal;
    bool centred = false;
    bool operator==(const GuiStyle&) const = default;
};

// Layout options; 0 leaves a size to the layout.
struct GuiOptions {
    float width = 0.0f;
    float height = 0.0f;
    float minHeight = 0.0f;
    // False keeps a control of a vertical group at its text width instead of the group's width.
    bool expandWidth = true;
};

// One drawn control, in drawing order.
struct GuiControl {
    GuiControlKind kind = GuiControlKind::Label;
    std::string text;  // the window title, the control's text, the text area's text
    GuiRect rect;      // screen pixels
    GuiColor contentColor;
    GuiStyle style;
    int windowId = -1;  // the window it was drawn in, -1 outside any
    int parent = -1;    // record index of the enclosing window, box or scroll view, -1 for none
    bool on = false;    // a toggle's value as drawn
    int selected = -1;  // a selection grid's index as drawn
    std::vector<std::string> items;  // a selection grid's labels
    int columns = 0;
    GuiPoint scroll;  // a scroll view's position as drawn
};

// Which control an action is for: the ordinal-th control of the kind with exactly this text in
// the pass (a grid or a scroll view has an empty text).
struct GuiTarget {
    GuiControlKind kind = GuiControlKind::Button;
    std::string text;
    int ordinal = 0;
};

class Gui {
public:
    static constexpr float kLineHeight = 20.0f;
    static constexpr float kSpacing = 4.0f;
    // The window frame around the layout of a window's content: the title strip and the border.
    static constexpr float kWindowTitleHeight = 20.0f;
    static constexpr float kWindowBorder = 4.0f;

    // ---- scripting, between passes ------------------------------------------------------------
    void Press(GuiTarget target);
    // Flips a toggle.
    void Flip(GuiTarget target);
    void Select(GuiTarget target, int index);
    void ScrollTo(GuiTarget target, GuiPoint position);
    void Type(GuiTarget target, std::string text);
    // Grabs window `windowId` at `grab` (window pixels) and moves it by `delta`; the window moves
    // only when the grab point lies in an area its content declared draggable.
    void Drag(int windowId, GuiPoint grab, GuiPoint delta);

    // The controls of the last finished pass.
    const std::vector<GuiControl>& LastPass() const { return last_; }
    const GuiControl* Find(const GuiTarget& target) const;
    // Every control of the last pass whose parent chain reaches record `index`.
    std::vector<const GuiControl*> Inside(size_t index) const;
    // Actions scripted for the last pass that met no control.
    size_t UnansweredActions() const { return unanswered_; }
    size_t PassCount() const { return passes_; }

    // ---- drawing, inside OnGUI ----------------------------------------------------------------
    GuiColor ContentColor() const { return contentColor_; }
    void SetContentColor(GuiColor color) { contentColor_ = color; }
    // Whether a pass is running (drawing calls outside one are logged and ignored).
    bool InPass() const { return inPass_; }

    // Draws window `id` with `content` called inside it; answers the rectangle after a drag.
    GuiRect Window(int id, GuiRect rect, const std::function<void(int)>& content, std::string_view title);
    // Inside a window's content: the part of the window (window pixels) that drags it.
    void DragWindow(GuiRect area);

    bool Button(GuiRect rect, std::string_view text, const GuiStyle& style = {});
    bool Button(std::string_view text, const GuiOptions& options = {}, const GuiStyle& style = {});
    bool Toggle(GuiRect rect, bool value, std::string_view text);
    bool Toggle(bool value, std::string_view text, const GuiOptions& options = {});
    void Label(GuiRect rect, std::string_view text, const GuiStyle& style = {});
    void Label(std::string_view text, const GuiOptions& options = {}, const GuiStyle& style = {});
    void Box(GuiRect rect, std::string_view text);
    void Box(std::string_view text, const GuiOptions& options = {});
    int SelectionGrid(GuiRect rect, int selected, const std::vector<std::string>& items, int columns);
    int SelectionGrid(int selected, const std::vector<std::string>& items, int columns,
                      const GuiOptions& options = {});
    std::string TextArea(GuiRect rect, std::string_view text);
    std::string TextArea(std::string_view text, const GuiOptions& options = {});

    // A layout scroll view; answers the scroll position (a scripted scroll moves it).
    GuiPoint BeginScrollView(GuiPoint position, const GuiOptions& options = {});
    void EndScrollView();
    // A layout area at a rectangle of its enclosing space.
    void BeginArea(GuiRect rect);
    void EndArea();
    // Groups; a boxed group is recorded as a box around its controls.
    void BeginHorizontal(bool boxed = false, const GuiOptions& options = {});
    void EndHorizontal();
    void BeginVertical(bool boxed = false, const GuiOptions& options = {});
    void EndVertical();
    void Space(float pixels);
    void FlexibleSpace() {}

    // ---- the engine's GUI pass ----------------------------------------------------------------
    // `screen` is the whole screen in pixels: the space of the outermost layout.
    void BeginPass(GuiRect screen);
    // Before each component's hook: groups left open by the previous one (it may have thrown
    // halfway) are dropped, and the content colour is white again.
    void BeginComponent();
    void EndPass();

private:
    enum class ActionKind { Press, Flip, Select, Scroll, Type, Drag };
    struct Action {
        ActionKind kind = ActionKind::Press;
        GuiTarget target;
        int index = 0;
        GuiPoint point;
        GuiPoint delta;
        std::string text;
        int seen = 0;
        bool matched = false;
    };
    enum class GroupKind { Vertical, Horizontal, Area, ScrollView, Window };
    struct Group {
        GroupKind kind = GroupKind::Vertical;
        GuiRect area;        // screen pixels; a height of 0 grows with the content
        GuiPoint origin;     // where rectangles given by the caller start
        float cursor = 0.0f; // along the group's direction
        float cross = 0.0f;  // the largest extent across it
        int record = -1;     // the box, scroll view or window drawn for it
        float fixedWidth = 0.0f;
        float fixedHeight = 0.0f;
        int windowId = -1;
    };

    static Action MakeAction(ActionKind kind, GuiTarget target);
    Action* Answer(ActionKind kind, GuiControlKind control, std::string_view text);
    void Queue(Action action) { pending_.push_back(std::move(action)); }
    bool Ready(const char* what) const;
    GuiControl& Record(GuiControlKind kind, std::string_view text, GuiRect rect);
    GuiRect Absolute(GuiRect rect) const;
    GuiRect Place(float naturalWidth, float naturalHeight, const GuiOptions& options);
    void Advance(Group& group, float width, float height);
    void BeginGroup(GroupKind kind, bool boxed, const GuiOptions& options);
    void EndGroup(GroupKind kind, const char* what);
    int CurrentParent() const;
    int CurrentWindow() const;

    std::vector<Action> pending_;
    std::vector<Action> active_;
    std::vector<GuiControl> current_;
    std::vector<GuiControl> last_;
    std::vector<Group> groups_;
    GuiColor contentColor_;
    size_t unanswered_ = 0;
    size_t passes_ = 0;
    bool inPass_ = false;
    GuiRect screen_;
    int dragWindow_ = -1;  // the window whose scripted drag was met in this pass
    GuiPoint dragDelta_;
};

}  // namespace engine
