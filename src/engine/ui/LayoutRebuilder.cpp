#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/ComponentCast.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// `active`: the caller has seen the object active in the hierarchy.
template <class T, class Fn>
void ForEachActive(const SceneObject& object, Fn&& fn, bool active = false) {
    if (!active && !object.ActiveInHierarchy()) return;
    object.ForEachComponent([&](Component* c) {
        if (!c->IsEnabledOnActiveObject()) return;
        if (T* t = ComponentCast<T>(c)) fn(t);
    });
}

bool IsGroup(const SceneObject& object) {
    bool group = false;
    ForEachActive<LayoutController>(object, [&](LayoutController* c) { group = group || c->ControlsChildren(); });
    return group;
}

// Puts the controllers that size their own object (fitters) before those that place children
// (groups), each kind in its order. An object holds a few, so they are moved in place: the
// library's stable partition takes a buffer on every call.
template <class It>
void FittersFirst(It first, It last) {
    It fitters = first;
    for (It it = first; it != last; ++it) {
        if (!(*it)->ControlsChildren()) {
            std::rotate(fitters, it, std::next(it));
            ++fitters;
        }
    }
}

// The walks below go down from an active object, so a child is active exactly when it is
// active itself; `parentActive` false makes the first call test the whole chain.
bool ActiveBelow(const RectTransform& rect, bool parentActive) {
    const SceneObject& object = rect.GetSceneObject();
    return parentActive ? object.ActiveSelf() : object.ActiveInHierarchy();
}

using LayoutRebuilder::detail::sizesEpoch;

void LiveCalculateInputs(RectTransform& rect, int axis, bool parentActive = false) {
    if (!ActiveBelow(rect, parentActive)) return;
    for (size_t i = 0; i < rect.ChildCount(); ++i) {
        if (auto* child = ComponentCast<RectTransform>(rect.GetChild(i))) LiveCalculateInputs(*child, axis, true);
    }
    ForEachActive<LayoutElementSource>(
        rect.GetSceneObject(),
        [axis](LayoutElementSource* s) {
            if (axis == 0) s->CalculateLayoutInputHorizontal();
            else s->CalculateLayoutInputVertical();
        },
        true);
}

// The active controllers of one object, fitters first. An object holds a few, so they are gathered
// in place; only one holding more than that takes the heap.
class ObjectControllers {
public:
    explicit ObjectControllers(const SceneObject& object) {
        ForEachActive<LayoutController>(object, [this](LayoutController* c) { Add(c); }, true);
        FittersFirst(begin(), end());
    }
    ObjectControllers(const ObjectControllers&) = delete;
    ObjectControllers& operator=(const ObjectControllers&) = delete;
    LayoutController** begin() { return more_.empty() ? few_ : more_.data(); }
    LayoutController** end() { return begin() + count_; }
    bool empty() const { return count_ == 0; }

private:
    void Add(LayoutController* c) {
        if (count_ < kFew) {
            few_[count_++] = c;
            return;
        }
        if (more_.empty()) more_.assign(few_, few_ + kFew);
        more_.push_back(c);
        ++count_;
    }

    static constexpr size_t kFew = 8;
    LayoutController* few_[kFew] = {};
    std::vector<LayoutController*> more_;
    size_t count_ = 0;
};

void LiveSetLayouts(RectTransform& rect, int axis, bool parentActive = false) {
    if (!ActiveBelow(rect, parentActive)) return;
    // Fitters size the object before the groups place the children inside it.
    ObjectControllers controllers(rect.GetSceneObject());
    if (controllers.empty()) {
        for (size_t i = 0; i < rect.ChildCount(); ++i) {
            if (auto* child = ComponentCast<RectTransform>(rect.GetChild(i))) LiveSetLayouts(*child, axis, true);
        }
        return;
    }
    for (LayoutController* c : controllers) {
        if (axis == 0) c->SetLayoutHorizontal();
        else c->SetLayoutVertical();
    }
    // A controller may have switched a child off or on; the children's own state is read anew.
    for (size_t i = 0; i < rect.ChildCount(); ++i) {
        if (auto* child = ComponentCast<RectTransform>(rect.GetChild(i))) LiveSetLayouts(*child, axis, rect.GetSceneObject().ActiveSelf());
    }
}

// What the two live walks above meet under one root, kept while the hierarchy is unchanged: a pass
// lays out a panel every frame one of its widgets changes, and most of a panel's objects hold
// nothing either walk acts on (a list's rows with only a layout element or a graphic). Those are
// left out, so the walks visit the groups and fitters alone; the values are still read live.
struct Walk {
    struct Node {
        RectTransform* rect = nullptr;
        uint32_t firstStep = 0, stepCount = 0;
        uint32_t firstController = 0, controllerCount = 0;
        uint32_t firstLink = 0, linkCount = 0;
    };
    // A child worth visiting, with its place among its siblings: when a step or a controller
    // changes the hierarchy the walk goes on live from the next sibling, as the walks above do.
    struct Link {
        size_t sibling = 0;
        uint32_t node = 0;
    };
    uint64_t version = 0;
    uint64_t lastAsked = 0;  // the last of the walks' periods a pass asked for this one in
    std::vector<Node> nodes;  // nodes[0] is the root, when it is active
    std::vector<LayoutElementSource*> steps;
    std::vector<LayoutController*> controllers;
    std::vector<Link> links;
    // The links of the nodes still being added, each node's above its parent's: the children's
    // links are gathered apart and appended after them, so each node's links stay together.
    std::vector<Link> pending;

    Walk() = default;
    // With room for a panel of `room` objects that take part, made before it is first laid out.
    explicit Walk(size_t room) {
        nodes.reserve(room);
        steps.reserve(room);
        controllers.reserve(room);
        links.reserve(room);
        pending.reserve(room);
    }

    // The node for `rect` and what it holds, or false (and nothing kept) when nothing under it
    // takes part.
    bool Add(RectTransform& rect) {
        const auto index = static_cast<uint32_t>(nodes.size());
        nodes.emplace_back();
        Node node;
        node.rect = &rect;
        node.firstStep = static_cast<uint32_t>(steps.size());
        node.firstController = static_cast<uint32_t>(controllers.size());
        ForEachActive<LayoutElementSource>(rect.GetSceneObject(), [&](LayoutElementSource* s) {
            if (s->HasCalculateSteps()) steps.push_back(s);
        }, true);
        ForEachActive<LayoutController>(rect.GetSceneObject(), [&](LayoutController* c) { controllers.push_back(c); }, true);
        FittersFirst(controllers.begin() + node.firstController, controllers.end());
        node.stepCount = static_cast<uint32_t>(steps.size()) - node.firstStep;
        node.controllerCount = static_cast<uint32_t>(controllers.size()) - node.firstController;
        const size_t own = pending.size();
        for (size_t i = 0; i < rect.ChildCount(); ++i) {
            auto* child = ComponentCast<RectTransform>(rect.GetChild(i));
            if (child == nullptr || !child->GetSceneObject().ActiveSelf()) continue;
            const auto at = static_cast<uint32_t>(nodes.size());
            if (Add(*child)) pending.push_back({i, at});
        }
        node.firstLink = static_cast<uint32_t>(links.size());
        node.linkCount = static_cast<uint32_t>(pending.size() - own);
        links.insert(links.end(), pending.begin() + static_cast<std::ptrdiff_t>(own), pending.end());
        pending.resize(own);
        if (node.stepCount == 0 && node.controllerCount == 0 && node.linkCount == 0 && index != 0) {
            nodes.pop_back();
            return false;
        }
        nodes[index] = node;
        return true;
    }

    void Build(RectTransform& root) {
        nodes.clear();
        steps.clear();
        controllers.clear();
        links.clear();
        pending.clear();
        version = SceneObject::HierarchyVersion();
        if (root.GetSceneObject().ActiveInHierarchy()) Add(root);
    }

    bool Current() const { return version == SceneObject::HierarchyVersion(); }

    // Each returns false when the hierarchy changed under it; it has then finished its own
    // subtree live, and the caller goes on live from the next sibling.
    bool CalculateInputs(uint32_t index, int axis) const {
        const Node& node = nodes[index];
        for (uint32_t l = 0; l < node.linkCount; ++l) {
            const Link& link = links[node.firstLink + l];
            if (!CalculateInputs(link.node, axis)) {
                for (size_t i = link.sibling + 1; i < node.rect->ChildCount(); ++i) {
                    if (auto* child = ComponentCast<RectTransform>(node.rect->GetChild(i))) LiveCalculateInputs(*child, axis, true);
                }
                ForEachActive<LayoutElementSource>(
                    node.rect->GetSceneObject(),
                    [axis](LayoutElementSource* s) {
                        if (axis == 0) s->CalculateLayoutInputHorizontal();
                        else s->CalculateLayoutInputVertical();
                    },
                    true);
                return false;
            }
        }
        for (uint32_t s = 0; s < node.stepCount; ++s) {
            LayoutElementSource* source = steps[node.firstStep + s];
            if (axis == 0) source->CalculateLayoutInputHorizontal();
            else source->CalculateLayoutInputVertical();
        }
        return Current();
    }

    bool SetLayouts(uint32_t index, int axis) const {
        const Node& node = nodes[index];
        RectTransform& rect = *node.rect;
        for (uint32_t c = 0; c < node.controllerCount; ++c) {
            LayoutController* controller = controllers[node.firstController + c];
            if (axis == 0) controller->SetLayoutHorizontal();
            else controller->SetLayoutVertical();
        }
        // As the live walk goes on from child `from`, reading this object's state for each.
        const auto finishLive = [&](size_t from) {
            for (size_t i = from; i < rect.ChildCount(); ++i) {
                auto* child = ComponentCast<RectTransform>(rect.GetChild(i));
                if (child != nullptr) LiveSetLayouts(*child, axis, node.controllerCount == 0 || rect.GetSceneObject().ActiveSelf());
            }
            return false;
        };
        if (!Current()) return finishLive(0);
        for (uint32_t l = 0; l < node.linkCount; ++l) {
            const Link& link = links[node.firstLink + l];
            if (!SetLayouts(link.node, axis)) return finishLive(link.sibling + 1);
        }
        return true;
    }
};

// The walks of an engine's layout roots. A pass holds its walk while it runs: a controller may
// start another pass, which may make the walks again.
// A change of the hierarchy leaves every walk stale, but the roots laid out before it are mostly
// laid out after it too (a panel switched on under a canvas whose label ticks each second), so
// their walks are made again in place, in the room they had. The walks of roots that no pass asked
// for over the last changes are given up, as those roots may be gone; a walk is only read once
// made again for a live root, so a gone root's walk is never followed.
// A panel kept inactive until it is first shown is a root no pass has seen: its walk, with the
// entry and the room that go with it, is taken from a few made ahead, while objects are being made,
// and a given-up walk goes back among them with its room.
class Walks final : public EngineExtension {
public:
    explicit Walks(Engine&) {
        walks_.reserve(kRoomForRoots);
        spares_.reserve(kSpareWalks);
        MakeSpares();
    }
    static Walks& Of(Engine& engine) { return engine.Extension<Walks>(); }
    std::shared_ptr<const Walk> For(RectTransform& root) {
        const uint64_t now = SceneObject::HierarchyVersion();
        if (version_ != now) {
            ++period_;
            GiveUpUnasked();
            version_ = now;
        }
        auto found = walks_.find(&root);
        if (found == walks_.end()) {
            found = Adopt(root);
        } else if (!found->second->Current()) {
            std::shared_ptr<Walk>& walk = found->second;
            // A pass still reads the stale one: the new one is made apart.
            if (walk.use_count() > 1) walk = std::make_shared<Walk>();
            walk->Build(root);
        }
        found->second->lastAsked = period_;
        return found->second;
    }

    void MakeSpares() {
        while (spares_.size() < kSpareWalks) {
            maker_.emplace(nullptr, std::make_shared<Walk>(kWalkRoom));
            spares_.push_back(maker_.extract(maker_.begin()));
        }
    }

private:
    using Map = std::unordered_map<const RectTransform*, std::shared_ptr<Walk>>;

    // The entry of a root laid out for the first time, its walk made.
    Map::iterator Adopt(RectTransform& root) {
        Map::iterator entry;
        if (spares_.empty()) {
            entry = walks_.emplace(&root, std::make_shared<Walk>()).first;
        } else {
            Map::node_type spare = std::move(spares_.back());
            spares_.pop_back();
            spare.key() = &root;
            entry = walks_.insert(std::move(spare)).position;
        }
        entry->second->Build(root);
        return entry;
    }

    void GiveUpUnasked() {
        for (auto it = walks_.begin(); it != walks_.end();) {
            if (it->second->lastAsked + kKeptPeriods >= period_) {
                ++it;
                continue;
            }
            const auto next = std::next(it);
            if (spares_.size() < kSpareWalks && it->second.use_count() == 1) {
                spares_.push_back(walks_.extract(it));
            } else {
                walks_.erase(it);
            }
            it = next;
        }
    }

    // A period runs from one change of the hierarchy seen here to the next.
    static constexpr uint64_t kKeptPeriods = 64;
    // Roots with children worth a walk: the panels, windows and lists of a game's screens.
    static constexpr size_t kRoomForRoots = 256;
    static constexpr size_t kSpareWalks = 16;
    static constexpr size_t kWalkRoom = 8;
    uint64_t version_ = 0;
    uint64_t period_ = 0;
    Map walks_;
    std::vector<Map::node_type> spares_;
    // Where the spare entries are made, one at a time.
    Map maker_;
};

// Most layout roots are a single object, a label or an image marked when it changes: what a walk
// of it keeps is no less than what it visits, so it is laid out live and keeps nothing.
void RebuildAlone(RectTransform& root) {
    for (const int axis : {0, 1}) {
        ++sizesEpoch;
        if (!root.GetSceneObject().ActiveInHierarchy()) return;
        LiveCalculateInputs(root, axis);
        LiveSetLayouts(root, axis);
    }
}

using LayoutUtility::Combination;

float Combined(const RectTransform& rect, float (LayoutElementSource::*get)() const, float fallback) {
    Combination c{fallback};
    ForEachActive<const LayoutElementSource>(rect.GetSceneObject(),
                                             [&](const LayoutElementSource* s) { c.Add((s->*get)(), s->LayoutPriority()); });
    return c.value;
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    RectTransform* root = &rect;
    for (auto* up = ComponentCast<RectTransform>(rect.Parent()); up != nullptr; up = ComponentCast<RectTransform>(up->Parent())) {
        if (!IsGroup(up->GetSceneObject())) break;
        root = up;
    }
    ++sizesEpoch;
    CanvasUpdateRegistry::Of(rect.GetEngine()).MarkLayoutRoot(*root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    Walks& walks = Walks::Of(root.GetEngine());
    if (root.ChildCount() == 0) {
        RebuildAlone(root);
        return;
    }
    for (const int axis : {0, 1}) {
        ++sizesEpoch;
        // Taken for each step: the one before may have changed the hierarchy.
        const std::shared_ptr<const Walk> inputs = walks.For(root);
        if (inputs->nodes.empty()) return;
        if (!inputs->CalculateInputs(0, axis)) {
            LiveSetLayouts(root, axis);
            continue;
        }
        const std::shared_ptr<const Walk> layouts = walks.For(root);
        if (layouts->nodes.empty()) return;
        layouts->SetLayouts(0, axis);
    }
}

void LayoutRebuilder::MakeRoomForNewRoots(Engine& engine) { Walks::Of(engine).MakeSpares(); }

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return Combined(rect, axis == 0 ? &LayoutElementSource::MinWidth : &LayoutElementSource::MinHeight, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    const float min = GetMinSize(rect, axis);
    return std::max(min, Combined(rect, axis == 0 ? &LayoutElementSource::PreferredWidth : &LayoutElementSource::PreferredHeight, 0.0f));
}

void LayoutUtility::GetSizes(const RectTransform& rect, int axis, float& min, float& preferred, float& flexible) {
    Combination mins;
    Combination preferreds;
    Combination flexibles;
    ForEachActive<const LayoutElementSource>(rect.GetSceneObject(),
                                             [&](const LayoutElementSource* s) { AddSizes(*s, axis, mins, preferreds, flexibles); });
    SizesOf(mins, preferreds, flexibles, min, preferred, flexible);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return Combined(rect, axis == 0 ? &LayoutElementSource::FlexibleWidth : &LayoutElementSource::FlexibleHeight, 0.0f);
}

}  // namespace engine::ui
