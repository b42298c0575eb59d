/*
 * Records an immediate-mode GUI as a list of controls and lets scripted actions stand in for the
 * user. Between BeginPass and EndPass, a drawing call adds a control to current_, and one that can
 * be operated looks in active_ for an action aimed at it. The stack groups_ carries the layout:
 * its top gives the next position, the origin for explicit rectangles and the window. EndPass
 * turns current_ into last_, which Find and Inside read, so they see the latest finished pass.
 */
#include "engine/Gui.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {
namespace {

// A width the layout gives a text when nothing sets one: a fixed advance per character, as a
// monospaced skin would, plus the control's padding.
float TextWidth(std::string_view text) {
    size_t codePoints = 0;
    for (const char c : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a character of
        // several bytes counts once: "é" is two bytes but gives 1 * 8 + 8 = 16.
        if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) ++codePoints;
    }
    return static_cast<float>(codePoints) * 8.0f + 8.0f;
}

}  // namespace

const char* GuiControlKindName(GuiControlKind kind) {
    switch (kind) {
        case GuiControlKind::Window: return "Window";
        case GuiControlKind::Button: return "Button";
        case GuiControlKind::Toggle: return "Toggle";
        case GuiControlKind::Label: return "Label";
        case GuiControlKind::Box: return "Box";
        case GuiControlKind::ScrollView: return "ScrollView";
        case GuiControlKind::SelectionGrid: return "SelectionGrid";
        case GuiControlKind::TextArea: return "TextArea";
    }
    return "Label";
}

// ---- scripting --------------------------------------------------------------------------------

Gui::Action Gui::MakeAction(ActionKind kind, GuiTarget target) {
    Action action;
    action.kind = kind;
    action.target = std::move(target);
    return action;
}

void Gui::Press(GuiTarget target) { Queue(MakeAction(ActionKind::Press, std::move(target))); }
void Gui::Flip(GuiTarget target) { Queue(MakeAction(ActionKind::Flip, std::move(target))); }

void Gui::Select(GuiTarget target, int index) {
    Action action = MakeAction(ActionKind::Select, std::move(target));
    action.index = index;
    Queue(std::move(action));
}

void Gui::ScrollTo(GuiTarget target, GuiPoint position) {
    Action action = MakeAction(ActionKind::Scroll, std::move(target));
    action.point = position;
    Queue(std::move(action));
}

void Gui::Type(GuiTarget target, std::string text) {
    Action action = MakeAction(ActionKind::Type, std::move(target));
    action.text = std::move(text);
    Queue(std::move(action));
}

// DragWindow matches drags by window id and grab point, not through Answer, so the target's text
// and ordinal play no part.
void Gui::Drag(int windowId, GuiPoint grab, GuiPoint delta) {
    Action action = MakeAction(ActionKind::Drag, GuiTarget{GuiControlKind::Window, {}, 0});
    action.index = windowId;
    action.point = grab;
    action.delta = delta;
    Queue(std::move(action));
}

// Ordinals count from 0 in drawing order, so ordinal 1 is the second control of that kind and
// text. The pointer leads into last_ and holds until the next EndPass replaces the list.
const GuiControl* Gui::Find(const GuiTarget& target) const {
    int seen = 0;
    for (const GuiControl& control : last_) {
        if (control.kind != target.kind || control.text != target.text) continue;
        if (seen++ == target.ordinal) return &control;
    }
    return nullptr;
}

// Climbs from each control through its parents, so nested controls are found at any depth, but not
// the one at index itself. A container is recorded before its content, so parent indices fall at
// each step and the climb ends.
std::vector<const GuiControl*> Gui::Inside(size_t index) const {
    std::vector<const GuiControl*> found;
    for (const GuiControl& control : last_) {
        for (int parent = control.parent; parent >= 0; parent = last_[static_cast<size_t>(parent)].parent) {
            if (static_cast<size_t>(parent) == index) {
                found.push_back(&control);
                break;
            }
        }
    }
    return found;
}

// Call this once for each control drawn, since every call moves the counts on: an action with
// ordinal 2 goes to the third control that fits. The pointer leads into active_, which EndPass
// clears.
Gui::Action* Gui::Answer(ActionKind kind, GuiControlKind control, std::string_view text) {
    // Every action for this kind and text counts the control, so that ordinals stay true when
    // several actions aim at controls of one text.
    Action* answer = nullptr;
    for (Action& action : active_) {
        if (action.kind != kind || action.matched || action.target.kind != control || action.target.text != text) {
            continue;
        }
        // The count rises even when an earlier action has just taken this control. Of two actions
        // for ordinal 0, the first is answered and the second has counted past its place, so it
        // stays unmatched.
        if (action.seen++ == action.target.ordinal && answer == nullptr) {
            action.matched = true;
            answer = &action;
        }
    }
    return answer;
}

// ---- pass -------------------------------------------------------------------------------------

void Gui::BeginPass(GuiRect screen) {
    active_ = std::move(pending_);
    pending_.clear();
    current_.clear();
    screen_ = screen;
    inPass_ = true;
    BeginComponent();
}

// Gives a component a fresh layout, dropping groups the previous one left open. current_ and
// active_ stay, so ordinals run on across the components of a pass. The root's height is 0 because
// the cursor, not the area, tracks how far a column is filled.
void Gui::BeginComponent() {
    groups_.clear();
    Group root;
    root.kind = GroupKind::Vertical;
    root.area = GuiRect{screen_.x, screen_.y, screen_.width, 0.0f};
    root.origin = GuiPoint{screen_.x, screen_.y};
    groups_.push_back(root);
    contentColor_ = GuiColor::White();
    dragWindow_ = -1;
}

// Actions no control took are counted and then dropped, so they do not carry over to the next
// pass. The count must come before active_ is cleared.
void Gui::EndPass() {
    unanswered_ = static_cast<size_t>(
        std::count_if(active_.begin(), active_.end(), [](const Action& a) { return !a.matched; }));
    active_.clear();
    last_ = std::move(current_);
    current_.clear();
    groups_.clear();
    inPass_ = false;
    ++passes_;
}

// The layout code reads groups_.back() unchecked, which is undefined on an empty stack, so drawing
// calls ask here first. On false they draw nothing and hand back the value they were given, or
// false for a button.
bool Gui::Ready(const char* what) const {
    if (inPass_ && !groups_.empty()) return true;
    Log::Error(std::string("GUI: ") + what + " drawn outside a GUI pass");
    return false;
}

// Groups without a record, such as an unboxed row, are skipped: the parent is the nearest
// enclosing group that was itself recorded, or -1.
int Gui::CurrentParent() const {
    for (auto it = groups_.rbegin(); it != groups_.rend(); ++it) {
        if (it->record >= 0) return it->record;
    }
    return -1;
}

int Gui::CurrentWindow() const { return groups_.empty() ? -1 : groups_.back().windowId; }

// The reference is good only until the next Record, which may move the vector's storage, so
// callers fill in extra fields at once. A container must be recorded before its group is pushed,
// or it would become its own parent.
GuiControl& Gui::Record(GuiControlKind kind, std::string_view text, GuiRect rect) {
    GuiControl control;
    control.kind = kind;
    control.text = std::string(text);
    control.rect = rect;
    control.contentColor = contentColor_;
    control.windowId = CurrentWindow();
    control.parent = CurrentParent();
    current_.push_back(std::move(control));
    return current_.back();
}

// Rows and columns inherit their origin, so only windows, areas and scroll views shift an explicit
// rectangle. With origin (100, 50), a rect at (10, 5) lands at (110, 55).
GuiRect Gui::Absolute(GuiRect rect) const {
    const GuiPoint origin = groups_.back().origin;
    return GuiRect{origin.x + rect.x, origin.y + rect.y, rect.width, rect.height};
}

// ---- layout -----------------------------------------------------------------------------------

void Gui::Advance(Group& group, float width, float height) {
    // The cursor runs along the group and cross keeps the largest extent across it. Each item
    // leaves a trailing kSpacing, the last of which EndGroup takes off: two 30-wide buttons put
    // the cursor at 60 + 2 * kSpacing, and the row is 60 + kSpacing wide.
    if (group.kind == GroupKind::Horizontal) {
        group.cursor += width + kSpacing;
        group.cross = std::max(group.cross, height);
    } else {
        group.cursor += height + kSpacing;
        group.cross = std::max(group.cross, width);
    }
}

// group.area already holds absolute coordinates, so no origin is added. A set height wins;
// otherwise minHeight can raise the natural one, so natural 20 with minHeight 30 gives 30.
GuiRect Gui::Place(float naturalWidth, float naturalHeight, const GuiOptions& options) {
    Group& group = groups_.back();
    const float height = options.height > 0.0f ? options.height : std::max(naturalHeight, options.minHeight);
    GuiRect rect;
    if (group.kind == GroupKind::Horizontal) {
        rect = GuiRect{group.area.x + group.cursor, group.area.y,
                       options.width > 0.0f ? options.width : naturalWidth, height};
    } else {
        const float width = options.width > 0.0f ? options.width
                            : options.expandWidth ? group.area.width
                                                  : naturalWidth;
        rect = GuiRect{group.area.x, group.area.y + group.cursor, width, height};
    }
    Advance(group, rect.width, rect.height);
    return rect;
}

void Gui::BeginGroup(GroupKind kind, bool boxed, const GuiOptions& options) {
    // The push_back below may reallocate groups_ and end this reference, so the parent is read
    // before it.
    const Group& parent = groups_.back();
    Group group;
    group.kind = kind;
    group.origin = parent.origin;
    group.windowId = parent.windowId;
    group.fixedWidth = options.width;
    group.fixedHeight = options.height > 0.0f ? options.height : options.minHeight;
    // The group starts at the parent's cursor, which stays put until EndGroup knows the final
    // size. In a row it is offered the width that is left: 200 wide with the cursor at 60 leaves
    // 140.
    if (parent.kind == GroupKind::Horizontal) {
        group.area = GuiRect{parent.area.x + parent.cursor, parent.area.y,
                             options.width > 0.0f ? options.width : std::max(0.0f, parent.area.width - parent.cursor),
                             0.0f};
    } else {
        group.area = GuiRect{parent.area.x, parent.area.y + parent.cursor,
                             options.width > 0.0f ? options.width : parent.area.width, 0.0f};
    }
    if (boxed) {
        // The size before Record is the index the box will get. EndGroup uses it to write the
        // final size, as the height is still 0 here.
        group.record = static_cast<int>(current_.size());
        Record(GuiControlKind::Box, {}, group.area);
    }
    groups_.push_back(group);
}

void Gui::EndGroup(GroupKind kind, const char* what) {
    // The size check keeps the root in place: it is Vertical too, so a stray EndVertical would
    // match its kind and empty the stack.
    if (groups_.size() < 2 || groups_.back().kind != kind) {
        Log::Error(std::string("GUI: ") + what + " without its begin");
        return;
    }
    const Group group = groups_.back();
    groups_.pop_back();
    const float contentLength = std::max(0.0f, group.cursor - kSpacing);
    float width = 0.0f;
    float height = 0.0f;
    if (group.kind == GroupKind::Horizontal) {
        width = group.fixedWidth > 0.0f ? group.fixedWidth : contentLength;
        height = group.fixedHeight > 0.0f ? group.fixedHeight : group.cross;
    } else {
        width = group.fixedWidth > 0.0f ? group.fixedWidth : group.area.width;
        height = group.fixedHeight > 0.0f ? group.fixedHeight : contentLength;
    }
    if (group.record >= 0) {
        GuiRect& drawn = current_[static_cast<size_t>(group.record)].rect;
        drawn.width = width;
        drawn.height = height;
    }
    // An area sits at a position of its own and takes no room in the enclosing layout.
    if (kind != GroupKind::Area) Advance(groups_.back(), width, height);
}

void Gui::BeginHorizontal(bool boxed, const GuiOptions& options) {
    if (Ready("BeginHorizontal")) BeginGroup(GroupKind::Horizontal, boxed, options);
}
void Gui::EndHorizontal() {
    if (Ready("EndHorizontal")) EndGroup(GroupKind::Horizontal, "EndHorizontal");
}
void Gui::BeginVertical(bool boxed, const GuiOptions& options) {
    if (Ready("BeginVertical")) BeginGroup(GroupKind::Vertical, boxed, options);
}
void Gui::EndVertical() {
    if (Ready("EndVertical")) EndGroup(GroupKind::Vertical, "EndVertical");
}

void Gui::BeginArea(GuiRect rect) {
    if (!Ready("BeginArea")) return;
    Group group;
    group.kind = GroupKind::Area;
    group.area = Absolute(rect);
    group.origin = GuiPoint{group.area.x, group.area.y};
    group.windowId = groups_.back().windowId;
    groups_.push_back(group);
}
void Gui::EndArea() {
    if (Ready("EndArea")) EndGroup(GroupKind::Area, "EndArea");
}

void Gui::Space(float pixels) {
    if (Ready("Space")) groups_.back().cursor += pixels;
}

GuiPoint Gui::BeginScrollView(GuiPoint position, const GuiOptions& options) {
    if (!Ready("BeginScrollView")) return position;
    if (const Action* action = Answer(ActionKind::Scroll, GuiControlKind::ScrollView, {})) {
        // Only the lower bound is applied, as the content's size is not known until EndScrollView.
        position = GuiPoint{std::max(0.0f, action->point.x), std::max(0.0f, action->point.y)};
    }
    BeginGroup(GroupKind::ScrollView, false, options);
    Group view = groups_.back();
    view.record = static_cast<int>(current_.size());
    groups_.pop_back();  // recorded under the enclosing group, then entered
    Record(GuiControlKind::ScrollView, {}, view.area).scroll = position;
    groups_.push_back(view);
    // The content scrolls under the view: it starts above and left of it by the position.
    Group& content = groups_.back();
    // With the view at y 100 and a position of 30, the first item lands at y 70. The origin moves
    // along, so explicit rectangles scroll too. The cursor is untouched, so the measured content
    // height does not depend on the position.
    content.area.x -= position.x;
    content.area.y -= position.y;
    content.origin = GuiPoint{content.area.x, content.area.y};
    return position;
}

void Gui::EndScrollView() {
    if (!Ready("EndScrollView")) return;
    if (groups_.size() < 2 || groups_.back().kind != GroupKind::ScrollView) {
        Log::Error("GUI: EndScrollView without its begin");
        return;
    }
    // The view takes its own size in the enclosing layout, not its content's.
    Group view = groups_.back();
    groups_.pop_back();
    const GuiRect drawn = current_[static_cast<size_t>(view.record)].rect;
    const float width = view.fixedWidth > 0.0f ? view.fixedWidth : drawn.width;
    // Without a set height the view becomes as high as its content, which can be measured only
    // now.
    const float height = view.fixedHeight > 0.0f ? view.fixedHeight : std::max(0.0f, view.cursor - kSpacing);
    current_[static_cast<size_t>(view.record)].rect.width = width;
    current_[static_cast<size_t>(view.record)].rect.height = height;
    Advance(groups_.back(), width, height);
}

// ---- windows ----------------------------------------------------------------------------------

GuiRect Gui::Window(int id, GuiRect rect, const std::function<void(int)>& content, std::string_view title) {
    if (!Ready("Window")) return rect;
    const GuiRect drawn = Absolute(rect);
    const size_t depth = groups_.size();
    Group window;
    window.kind = GroupKind::Window;
    window.record = static_cast<int>(current_.size());
    // Record takes the window id from the enclosing group, so the window's own id is written over
    // it.
    Record(GuiControlKind::Window, title, drawn).windowId = id;
    window.windowId = id;
    window.origin = GuiPoint{drawn.x, drawn.y};
    // Layout starts inside the border and below the title, while explicit rectangles count from
    // the window's outer corner.
    window.area = GuiRect{drawn.x + kWindowBorder, drawn.y + kWindowTitleHeight,
                          std::max(0.0f, drawn.width - 2.0f * kWindowBorder), 0.0f};
    groups_.push_back(window);
    dragWindow_ = -1;
    if (content) content(id);
    // Groups the content left open end with the window.
    groups_.resize(std::min(groups_.size(), depth));
    // The drag changes only the returned rect, in the caller's coordinates. This pass has recorded
    // the window at its old place; the move shows once the caller passes the result back in.
    if (dragWindow_ == id) {
        rect.x += dragDelta_.x;
        rect.y += dragDelta_.y;
    }
    dragWindow_ = -1;
    return rect;
}

// Must run inside the window's content: it leaves the delta for Window to apply when the content
// returns. The grab point is compared with area unconverted, so both have to use the same
// coordinates.
void Gui::DragWindow(GuiRect area) {
    if (!Ready("DragWindow")) return;
    const int id = CurrentWindow();
    if (id < 0) {
        Log::Error("GUI: DragWindow outside a window");
        return;
    }
    for (Action& action : active_) {
        if (action.kind != ActionKind::Drag || action.matched || action.index != id) continue;
        if (!area.Contains(action.point)) continue;
        action.matched = true;
        dragWindow_ = id;
        dragDelta_ = action.delta;
        return;
    }
}

// ---- controls ---------------------------------------------------------------------------------

bool Gui::Button(GuiRect rect, std::string_view text, const GuiStyle& style) {
    if (!Ready("Button")) return false;
    Record(GuiControlKind::Button, text, Absolute(rect)).style = style;
    return Answer(ActionKind::Press, GuiControlKind::Button, text) != nullptr;
}

bool Gui::Button(std::string_view text, const GuiOptions& options, const GuiStyle& style) {
    if (!Ready("Button")) return false;
    Record(GuiControlKind::Button, text, Place(TextWidth(text), kLineHeight, options)).style = style;
    return Answer(ActionKind::Press, GuiControlKind::Button, text) != nullptr;
}

bool Gui::Toggle(GuiRect rect, bool value, std::string_view text) {
    if (!Ready("Toggle")) return value;
    // The record keeps the value as drawn; a flip shows only in the return value, which the caller
    // has to store.
    Record(GuiControlKind::Toggle, text, Absolute(rect)).on = value;
    return Answer(ActionKind::Flip, GuiControlKind::Toggle, text) != nullptr ? !value : value;
}

bool Gui::Toggle(bool value, std::string_view text, const GuiOptions& options) {
    if (!Ready("Toggle")) return value;
    // The check mark takes a line's height before the text.
    Record(GuiControlKind::Toggle, text, Place(TextWidth(text) + kLineHeight, kLineHeight, options)).on = value;
    return Answer(ActionKind::Flip, GuiControlKind::Toggle, text) != nullptr ? !value : value;
}

void Gui::Label(GuiRect rect, std::string_view text, const GuiStyle& style) {
    if (Ready("Label")) Record(GuiControlKind::Label, text, Absolute(rect)).style = style;
}

void Gui::Label(std::string_view text, const GuiOptions& options, const GuiStyle& style) {
    if (Ready("Label")) Record(GuiControlKind::Label, text, Place(TextWidth(text), kLineHeight, options)).style = style;
}

void Gui::Box(GuiRect rect, std::string_view text) {
    if (Ready("Box")) Record(GuiControlKind::Box, text, Absolute(rect));
}

void Gui::Box(std::string_view text, const GuiOptions& options) {
    if (Ready("Box")) Record(GuiControlKind::Box, text, Place(TextWidth(text), kLineHeight, options));
}

namespace {

// A bad index keeps the old selection, yet its action stays matched and is not counted in
// unanswered_. The sign is checked first because a negative int cast to size_t becomes huge.
int AnsweredIndex(int selected, int scripted, size_t count) {
    if (scripted >= 0 && static_cast<size_t>(scripted) < count) return scripted;
    Log::Error("GUI: selection " + std::to_string(scripted) + " outside a grid of " + std::to_string(count));
    return selected;
}

}  // namespace

int Gui::SelectionGrid(GuiRect rect, int selected, const std::vector<std::string>& items, int columns) {
    if (!Ready("SelectionGrid")) return selected;
    GuiControl& grid = Record(GuiControlKind::SelectionGrid, {}, Absolute(rect));
    grid.selected = selected;
    grid.items = items;
    grid.columns = std::max(1, columns);
    const Action* action = Answer(ActionKind::Select, GuiControlKind::SelectionGrid, {});
    return action != nullptr ? AnsweredIndex(selected, action->index, items.size()) : selected;
}

int Gui::SelectionGrid(int selected, const std::vector<std::string>& items, int columns, const GuiOptions& options) {
    if (!Ready("SelectionGrid")) return selected;
    const int perRow = std::max(1, columns);
    // Rounds up: 7 items in 3 columns give (7 + 2) / 3 = 3 rows, and no items give 0. perRow is at
    // least 1, so the division is defined.
    const size_t rows = (items.size() + static_cast<size_t>(perRow) - 1) / static_cast<size_t>(perRow);
    const float height = static_cast<float>(rows) * kLineHeight;
    GuiControl& grid = Record(GuiControlKind::SelectionGrid, {}, Place(0.0f, height, options));
    grid.selected = selected;
    grid.items = items;
    grid.columns = perRow;
    const Action* action = Answer(ActionKind::Select, GuiControlKind::SelectionGrid, {});
    return action != nullptr ? AnsweredIndex(selected, action->index, items.size()) : selected;
}

std::string Gui::TextArea(GuiRect rect, std::string_view text) {
    if (!Ready("TextArea")) return std::string(text);
    Record(GuiControlKind::TextArea, text, Absolute(rect));
    // The action must name the text as it stands before typing, since that is what gets compared.
    // The typed text replaces the whole content.
    const Action* action = Answer(ActionKind::Type, GuiControlKind::TextArea, text);
    return action != nullptr ? action->text : std::string(text);
}

std::string Gui::TextArea(std::string_view text, const GuiOptions& options) {
    if (!Ready("TextArea")) return std::string(text);
    Record(GuiControlKind::TextArea, text, Place(TextWidth(text), kLineHeight, options));
    const Action* action = Answer(ActionKind::Type, GuiControlKind::TextArea, text);
    return action != nullptr ? action->text : std::string(text);
}

}  // namespace engine
