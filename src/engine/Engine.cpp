/*
 * Owns the scene objects, runs their components' hooks and drives the frame. Step advances time
 * and input, delivers posted messages, applies scene operations, then goes through Start, Update,
 * routines, delayed calls, tweens, LateUpdate and the GUI before carrying out deferred destroys.
 * Ticking components sit in lists whose positions hold during a pass: one that leaves becomes a
 * null hole, closed at the end of the frame. Destroyed objects are marked, so handles to them read
 * null, and buried, so pointers still in use on the stack stay valid until the graveyard is
 * cleared.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <thread>

#include "engine/Component.h"
#include "engine/DelayedCalls.h"
#include "engine/Log.h"
#include "engine/ObjectTemplate.h"
#include "engine/SceneObject.h"
#include "engine/Scratch.h"
#include "engine/Transform.h"
#include "HookGuard.h"
#include "engine/ComponentTypeRegistry.h"

namespace engine {
namespace {

Engine* currentEngine = nullptr;

// "Door.Update" for the log line of a failed hook.
std::string HookName(const Component& component, const char* hook) {
    return ComponentTypeRegistry::Instance().Name(component.TypeId()) + "." + hook;
}

template <class Call>
void Hook(Component& component, const char* hook, const Call& call) {
    // The guard gets a function instead of text, so the name is not put together here for each
    // hook call.
    CallGuardedAs([&] { return HookName(component, hook); }, call);
}
// The largest index means "not listed", which leaves 0 free as a real position.
constexpr size_t kNotTicking = static_cast<size_t>(-1);

}  // namespace

Engine::Engine(EngineSettings settings)
    : settings_(settings),
      previous_(currentEngine),
      application_(*this),
      random_(settings.randomSeed),
      resources_(*this),
      routines_(std::make_unique<RoutineScheduler>(time_)),
      delayedCalls_(std::make_unique<DelayedCalls>(time_)) {
    // Set before the scene manager is made, so anything its constructor reaches already finds this
    // engine through Current.
    currentEngine = this;
    scenes_ = std::make_unique<SceneManager>(*this);
    startTime_ = std::chrono::steady_clock::now();
    nextFrameTime_ = startTime_;
}

Engine::~Engine() {
    Shutdown();
    // Tween callbacks may hold script references; they go while the rest of the engine stands.
    tweenService_.reset();
    // Extensions hold handlers on the engine's events: they go while the events still stand.
    extensions_.clear();
    // Nested engines have to go in the reverse order of their making, as previous_ is handed back
    // just as it was stored.
    if (currentEngine == this) currentEngine = previous_;
}

Engine* Engine::Current() { return currentEngine; }

// One counter serves the whole process and each call uses up a number, so a caller must keep its
// slot and not ask again.
size_t Engine::NextExtensionSlot() {
    static size_t next = 0;
    return next++;
}

// A positive step from the settings wins. Otherwise it is one frame at the target rate: 60 gives
// 1/60 s, and a rate of 0 or less counts as 30.
float Engine::FixedStep() const {
    if (settings_.fixedStep > 0.0f) return settings_.fixedStep;
    const int fps = application_.TargetFrameRate();
    return 1.0f / static_cast<float>(fps > 0 ? fps : 30);
}

// ---- objects ----------------------------------------------------------------------------------

SceneObject& Engine::NewObject(std::string name) {
    std::unique_ptr<SceneObject> object(new SceneObject(*this, std::move(name)));
    SceneObject& ref = *object;
    // Must match the object's position in objects_: DestroyObjectNow uses it to remove the object
    // without a search.
    ref.storeIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    return ref;
}

SceneObject& Engine::CreateObject(std::string name, Transform* parent) {
    SceneObject& object = NewObject(std::move(name));
    object.scene_ = &scenes_->ActiveScene();
    object.scene_->AddRoot(&object);
    if (parent != nullptr) object.GetTransform().SetParent(parent, false);
    return object;
}

SceneObject& Engine::Instantiate(const ObjectTemplate& objectTemplate, Transform* parent, bool worldPositionStays) {
    return objectTemplate.Instantiate(*this, parent, worldPositionStays);
}

SceneObject& Engine::Instantiate(const ObjectTemplate& objectTemplate, const glm::vec3& position,
                                 const glm::quat& rotation, Transform* parent) {
    return objectTemplate.Instantiate(*this, position, rotation, parent);
}

// Copies by taking a template from the original and instantiating that under the same parent.
SceneObject& Engine::Clone(const SceneObject& original) {
    Transform* parent = original.GetTransform().Parent();
    SceneObject& copy = ObjectTemplate::FromObject(original).Instantiate(*this, parent, false);
    if (parent == nullptr) {
        // A root copy lands in the original's scene, beside it.
        Scene* scene = original.GetScene();
        if (scene != nullptr && scene != copy.scene_) {
            copy.scene_->RemoveRoot(&copy);
            copy.scene_ = scene;
            scene->AddRoot(&copy);
        }
    }
    return copy;
}

SceneObject& Engine::Clone(const SceneObject& original, Transform* parent, bool worldPositionStays) {
    if (!worldPositionStays) return ObjectTemplate::FromObject(original).Instantiate(*this, parent, false);
    // Beside the original first, so the copy has its world pose (scale included), then moved.
    SceneObject& copy = Clone(original);
    copy.GetTransform().SetParent(parent, true);
    return copy;
}

// ---- lifecycle --------------------------------------------------------------------------------

void Engine::Wake(Component& component) {
    if (component.awoken_) return;
    // Set before the hook, so that waking the component again from inside Awake does nothing.
    component.awoken_ = true;
    Hook(component, "Awake", [&] { component.Awake(); });
}

void Engine::EnableNow(Component& component) {
    if (component.enableCalled_ || component.destroying_) return;
    // The flag and the lists are settled before the hook runs, so OnEnable may disable the
    // component again and DisableNow can undo both.
    component.enableCalled_ = true;
    AddTicking(component);
    Hook(component, "OnEnable", [&] { component.OnEnable(); });
}

void Engine::DisableNow(Component& component) {
    if (!component.enableCalled_) return;
    component.enableCalled_ = false;
    RemoveTicking(component);
    Hook(component, "OnDisable", [&] { component.OnDisable(); });
}

namespace {

// `index` is a pointer to member that names which of the component's position fields belongs to
// this list.
void Append(std::vector<Component*>& list, Component& component, size_t Component::*index) {
    component.*index = list.size();
    list.push_back(&component);
}

// Leaves a hole where the component was; answers whether there was one.
bool Unlist(std::vector<Component*>& list, Component& component, size_t Component::*index) {
    if (component.*index == kNotTicking) return false;
    // The other entries keep their places, so a pass walking the list by index neither skips nor
    // repeats one.
    list[component.*index] = nullptr;
    component.*index = kNotTicking;
    return true;
}

// Closes the holes in place, keeps the order and updates the positions: [A, null, B] becomes [A,
// B] and B's index goes from 2 to 1. Writing while reading works because `keep` never passes the
// entry being read.
void Compact(std::vector<Component*>& list, size_t Component::*index) {
    size_t keep = 0;
    for (Component* c : list) {
        if (c == nullptr) continue;
        c->*index = keep;
        list[keep++] = c;
    }
    list.resize(keep);
}

}  // namespace

void Engine::AddTicking(Component& component) {
    if (!component.TicksEachFrame() || component.tickIndex_ != kNotTicking) return;
    Append(ticking_, component, &Component::tickIndex_);
    // A component already found to lack a hook is left out of that hook's list when it is enabled
    // again.
    if ((component.missingHooks_ & Component::kMissingUpdate) == 0) {
        Append(updates_, component, &Component::updateIndex_);
    }
    if ((component.missingHooks_ & Component::kMissingLateUpdate) == 0) {
        Append(lateUpdates_, component, &Component::lateUpdateIndex_);
    }
    if ((component.missingHooks_ & Component::kMissingOnGUI) == 0) {
        Append(guis_, component, &Component::guiIndex_);
    }
    // Counts listed components whose Start has not run, which lets RunStartPass return at once
    // when there are none.
    if (!component.started_) ++pendingStarts_;
}

void Engine::CountTickable(const Component& component, bool joined) {
    if (!component.TicksEachFrame()) return;
    if (!joined) {
        if (tickable_ > 0) --tickable_;
        return;
    }
    ++tickable_;
    for (std::vector<Component*>* list : {&ticking_, &updates_, &lateUpdates_, &guis_}) {
        // Room is made when a component joins, not when it is enabled. Growth at least doubles:
        // with a capacity of 8 and 9 tickable components, 16 entries are reserved.
        if (list->capacity() < tickable_) list->reserve(std::max(tickable_, list->capacity() * 2));
    }
}

void Engine::RemoveTicking(Component& component) {
    // A second call finds the position already cleared and stops here, so pendingStarts_ is not
    // lowered twice. The destroy functions count on this, as they call it again after the hooks.
    if (!Unlist(ticking_, component, &Component::tickIndex_)) return;
    Unlist(updates_, component, &Component::updateIndex_);
    Unlist(lateUpdates_, component, &Component::lateUpdateIndex_);
    Unlist(guis_, component, &Component::guiIndex_);
    // One step covers all four lists, because CompactTicking only asks whether the count is zero.
    ++tickingHoles_;
    if (!component.started_) --pendingStarts_;
}

void Engine::CompactTicking() {
    if (tickingHoles_ == 0) return;
    Compact(ticking_, &Component::tickIndex_);
    Compact(updates_, &Component::updateIndex_);
    Compact(lateUpdates_, &Component::lateUpdateIndex_);
    Compact(guis_, &Component::guiIndex_);
    tickingHoles_ = 0;
}

// The object is kept as a handle, so one destroyed by other means before the pass reads null and
// is skipped.
void Engine::DestroyLater(Object& object) { pendingDestroys_.emplace_back(&object); }

void Engine::Bury(std::unique_ptr<Object> object) { graveyard_.push_back(std::move(object)); }

void Engine::DestroyComponentNow(Component& component) {
    if (component.destroying_) return;
    // Set before any hook runs: a hook that destroys the component again returns at the check
    // above, and EnableNow refuses the component from here on.
    component.destroying_ = true;
    CountTickable(component, false);
    // It stops counting as active and enabled here, before its last callbacks run.
    SceneObject::HierarchyChanged();
    SceneObject& owner = *component.owner_;
    if (component.enableCalled_) {
        component.enableCalled_ = false;
        RemoveTicking(component);
        Hook(component, "OnDisable", [&] { component.OnDisable(); });
    }
    if (component.awoken_) Hook(component, "OnDestroy", [&] { component.OnDestroy(); });
    routines_->StopAllOf(&component);
    // This comes after OnDestroy, so delayed calls that the hook itself added are cancelled too.
    delayedCalls_->CancelAll(component);
    RemoveTicking(component);
    auto& list = owner.components_;
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    // When the whole object is being destroyed, the component stays in its owner's list and is
    // freed along with the object.
    if (it != list.end() && !owner.destroying_) {
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
        Bury(std::move(owned));
    }
    // Handles read null from here on; the memory goes at the end of the frame.
    component.MarkDestroyed();
    SceneObject::HierarchyChanged();
}

void Engine::DestroyObjectNow(SceneObject& object) {
    if (object.destroying_) return;
    object.destroying_ = true;

    // Pre-order: the object's components go first, then each child's subtree.
    Scratch<Handle<Component>> components;
    // Handles are gathered because a hook may destroy a sibling; its handle then reads null and
    // the loops below pass over it.
    for (const auto& c : object.components_) components->emplace_back(c.get());
    // OnDisable gets a pass of its own ahead of OnDestroy, so the destroy hooks do not run while
    // siblings are still waiting to be disabled.
    for (const auto& handle : *components) {
        Component* c = handle.Get();
        if (c == nullptr || c->destroying_ || c->enableCalled_ == false) continue;
        c->enableCalled_ = false;
        RemoveTicking(*c);
        Hook(*c, "OnDisable", [&] { c->OnDisable(); });
    }
    for (const auto& handle : *components) {
        Component* c = handle.Get();
        if (c == nullptr || c->destroying_) continue;
        c->destroying_ = true;
        CountTickable(*c, false);
        SceneObject::HierarchyChanged();
        if (c->awoken_) Hook(*c, "OnDestroy", [&] { c->OnDestroy(); });
        routines_->StopAllOf(c);
        delayedCalls_->CancelAll(*c);
        RemoveTicking(*c);
    }
    Scratch<Handle<SceneObject>> children;
    // The children are listed first, since each one detaches itself while it is destroyed and so
    // changes the child list.
    for (size_t i = 0; i < object.transform_->ChildCount(); ++i) {
        children->emplace_back(&object.transform_->GetChild(i)->GetSceneObject());
    }
    for (const auto& child : *children) {
        if (SceneObject* c = child.Get()) DestroyObjectNow(*c);
    }

    // Leave the hierarchy, then the store; the memory goes at the end of the frame.
    object.transform_->DetachFromParent();
    // A child that is still attached, such as one a hook added meanwhile, must not keep a pointer
    // to a transform about to be freed.
    for (Transform* child : object.transform_->children_) child->parent_ = nullptr;
    object.transform_->children_.clear();
    if (object.scene_ != nullptr) {
        object.scene_->RemoveRoot(&object);
        object.scene_ = nullptr;
    }
    for (auto& c : object.components_) c->MarkDestroyed();
    object.MarkDestroyed();
    SceneObject::HierarchyChanged();

    const size_t index = object.storeIndex_;
    std::unique_ptr<SceneObject> owned = std::move(objects_[index]);
    // The last object fills the gap: removing index 1 of 4 moves the object at 3 there and sets
    // its storeIndex_ to 1. An object that is itself last only needs the pop.
    if (index + 1 != objects_.size()) {
        objects_[index] = std::move(objects_.back());
        objects_[index]->storeIndex_ = index;
    }
    objects_.pop_back();
    Bury(std::move(owned));
}

void Engine::RunDeferredDestroys() {
    // A destroy asked for during this pass (by OnDestroy) still happens in this frame.
    for (size_t i = 0; i < pendingDestroys_.size(); ++i) {
        // Read by index on each turn, because the list may grow while an object is being
        // destroyed.
        Object* object = pendingDestroys_[i].Get();
        if (object != nullptr) Object::DestroyImmediate(object);
    }
    pendingDestroys_.clear();
}

// ---- frames -----------------------------------------------------------------------------------

double Engine::NextFrameStep() {
    if (!settings_.realtime) {
        const double step = FixedStep();
        // Fixed mode neither sleeps nor reads the clock: time is the sum of the steps, so it does
        // not depend on how fast frames are computed.
        lastRealtime_ += step;
        return step;
    }
    const int target = application_.TargetFrameRate();
    const int fps = target > 0 ? target : 30;
    {
        // The deadline moves on from the previous deadline and not from now, so a small oversleep
        // does not add up. At 30 frames a second it advances by 33,333,333 ns.
        nextFrameTime_ += std::chrono::nanoseconds(1000000000LL / fps);
        const auto now = std::chrono::steady_clock::now();
        if (nextFrameTime_ > now) {
            std::this_thread::sleep_until(nextFrameTime_);
        } else {
            nextFrameTime_ = now;  // late: do not try to catch up
        }
    }
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - startTime_).count();
    // The clock is read again after the sleep, so the step is the time that really passed, waiting
    // included.
    const double step = now - lastRealtime_;
    lastRealtime_ = now;
    return step;
}

void Engine::RunStartPass() {
    phase_ = FramePhase::Start;
    if (pendingStarts_ == 0) return;
    // Components that start ticking during the pass wait for the next frame.
    const size_t count = ticking_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = ticking_[i];
        if (c == nullptr || c->destroying_ || c->started_) continue;
        // Both are settled before the hook: if Start disables the component, RemoveTicking sees it
        // as started and does not lower the count again.
        c->started_ = true;
        --pendingStarts_;
        Hook(*c, "Start", [&] { c->Start(); });
    }
}

template <class Call>
void Engine::RunHookPass(FramePhase phase, std::vector<Component*>& list, size_t Component::*index,
                         unsigned char missing, const char* hook, const Call& call) {
    phase_ = phase;
    // Components that start ticking during the pass wait for the next frame.
    const size_t count = list.size();
    // The components live apart on the heap: fetching a few ahead hides the wait for each.
    constexpr size_t kAhead = 48;
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count && list[i + kAhead] != nullptr) {
            const Component* ahead = list[i + kAhead];
            // Its first line (the virtual table), the line of its flags, and the line where the
            // derived component's own members start.
            __builtin_prefetch(ahead);
            __builtin_prefetch(&ahead->destroying_);
            __builtin_prefetch(reinterpret_cast<const char*>(ahead) + sizeof(Component));
        }
        Component* c = list[i];
        // A component enabled during the Start pass is already listed here but not yet started, so
        // its first Update waits until the next frame has run its Start.
        if (c == nullptr || c->destroying_ || !c->started_) continue;
        Hook(*c, hook, [&] { call(*c); });
        // Still listed (the hook may have disabled or destroyed it) and found to have no such hook.
        if (list[i] == c && (c->missingHooks_ & missing) != 0 && Unlist(list, *c, index)) {
            // Makes CompactTicking close the hole. The component stays in ticking_ and in its
            // other hook lists.
            ++tickingHoles_;
        }
    }
}

void Engine::RunGuiPass() {
    // The area is taken from the screen size anew on each pass, so a changed size takes effect
    // with the next one.
    gui_.BeginPass(GuiRect{0.0f, 0.0f, static_cast<float>(systemInfo_.screenWidth),
                           static_cast<float>(systemInfo_.screenHeight)});
    RunHookPass(FramePhase::Gui, guis_, &Component::guiIndex_, Component::kMissingOnGUI, "OnGUI",
                [this](Component& c) {
                    gui_.BeginComponent();
                    c.OnGUI();
                });
    gui_.EndPass();
}

void Engine::DeliverMessages() {
    {
        std::lock_guard<std::mutex> lock(messagesMutex_);
        // Most frames have none: an empty queue is left alone, so the frame allocates nothing.
        if (messages_.empty()) return;
    }
    std::deque<PostedMessage> messages;
    {
        std::lock_guard<std::mutex> lock(messagesMutex_);
        // The queue is swapped out and the lock released before delivery, so a handler can post
        // again without blocking on the mutex. What it posts waits for the next frame.
        messages.swap(messages_);
    }
    for (const PostedMessage& message : messages) {
        // The target is looked up by name on delivery, so an object made after the message was
        // posted can still receive it.
        SceneObject* target = scenes_->FindObject(message.object);
        if (target == nullptr) {
            Log::Error("SendMessage: object " + message.object + " not found!");
            continue;
        }
        target->SendMessage(message.method, message.text);
    }
}

bool Engine::Step() {
    if (!playing_ || shutDown_) return false;
    const double step = NextFrameStep();
    time_.BeginFrame(step, lastRealtime_, settings_.realtime);
    input_.BeginFrame(time_.FrameCount());

    phase_ = FramePhase::Messages;
    DeliverMessages();
    phase_ = FramePhase::Scenes;
    // Runs ahead of the Start pass, so components that a scene operation brings in can start and
    // update in this same frame.
    scenes_->ProcessOperations();
    RunStartPass();
    CallGuarded("before-update pass", [&] { beforeUpdate_.Raise(); });
    RunHookPass(FramePhase::Update, updates_, &Component::updateIndex_, Component::kMissingUpdate, "Update",
                [](Component& c) { c.Update(); });
    phase_ = FramePhase::Routines;
    routines_->ResumeWaiting();
    phase_ = FramePhase::DelayedCalls;
    delayedCalls_->RunDue();
    if (tweenService_) {
        phase_ = FramePhase::Tweens;
        CallGuarded("tween update", [&] { tweenService_->RunFrame(); });
    }
    RunHookPass(FramePhase::LateUpdate, lateUpdates_, &Component::lateUpdateIndex_, Component::kMissingLateUpdate,
                "LateUpdate", [](Component& c) { c.LateUpdate(); });
    CallGuarded("after-late-update pass", [&] { afterLateUpdate_.Raise(); });
    RunGuiPass();
    phase_ = FramePhase::EndOfFrame;
    routines_->ResumeEndOfFrame();
    phase_ = FramePhase::Destroy;
    RunDeferredDestroys();
    // The destroys above leave holes and fill the graveyard, so closing the lists and freeing the
    // memory have to follow them. By now no hook pass is walking the lists.
    CompactTicking();
    graveyard_.clear();
    // A quit request waits for here, so the frame in which it was made runs to its end. SendQuit
    // clears playing_, which makes Step return false.
    if (quitRequested_) {
        phase_ = FramePhase::Quit;
        SendQuit();
    }
    phase_ = FramePhase::Idle;
    CallGuarded("frame-end handler", [&] { frameEnded_.Raise(); });
    return playing_;
}

template <class Call>
void Engine::Broadcast(const char* hook, const Call& call) {
    // Targets are gathered before any hook runs, as a hook may create or destroy objects. One
    // destroyed meanwhile reads null and is skipped.
    std::vector<Handle<Component>> targets;
    for (SceneObject* object : scenes_->AllObjects(false)) {
        for (const auto& c : object->components_) {
            if (c->awoken_ && !c->destroying_) targets.emplace_back(c.get());
        }
    }
    for (const auto& handle : targets) {
        if (Component* c = handle.Get()) Hook(*c, hook, [&] { call(*c); });
    }
}

void Engine::SendQuit() {
    // Keeps the quit hooks from being sent twice when Shutdown follows a quit that a frame has
    // already handled.
    if (!playing_) return;
    Broadcast("OnApplicationQuit", [](Component& c) { c.OnApplicationQuit(); });
    playing_ = false;
}

void Engine::RaisePause(bool paused) {
    // Subscribers to the engine's event hear of the change before the components do.
    CallGuarded("pause handler", [&] { pauseChanged_.Raise(paused); });
    Broadcast("OnApplicationPause", [paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::RaiseLowMemory() {
    CallGuarded("low-memory handler", [&] { lowMemory_.Raise(); });
    Broadcast("OnLowMemory", [](Component& c) { c.OnLowMemory(); });
}

void Engine::PostMessage(std::string objectName, std::string method, std::string text) {
    // Only the queue is touched, under its mutex, so other threads may post; delivery happens in a
    // later DeliverMessages on the stepping thread.
    std::lock_guard<std::mutex> lock(messagesMutex_);
    messages_.push_back({std::move(objectName), std::move(method), std::move(text)});
}

void Engine::Shutdown() {
    if (shutDown_) return;
    SendQuit();
    shutDown_ = true;
    phase_ = FramePhase::Destroy;
    // The scenes go first; the loop after this takes whatever is left in the store, starting from
    // the back.
    scenes_->DestroyAll();
    while (!objects_.empty()) DestroyObjectNow(*objects_.back());
    // Stopped before the graveyard is cleared, so no routine is left when the objects' memory
    // goes.
    routines_->StopAll();
    graveyard_.clear();
    phase_ = FramePhase::Idle;
}

}  // namespace engine
