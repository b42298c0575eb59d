// The headless engine: owns the scene objects, scenes, clock, routines, delayed calls and the
// application services, and drives frames. One instance per process (or per test); the newest
// living one is the current engine.
//
// A frame (Step) runs, in order: the input snapshot; posted messages; queued scene loads and
// unloads; Start of the components about to tick for the first time; the before-update pass (the
// UI event system, so managers ticking in Update see this frame's pointer records); Update; the
// routine pass (every wait but end of frame); delayed calls; the tween update (scaled and
// unscaled tweens, so LateUpdate sees this frame's tweened values); LateUpdate; the
// after-late-update pass (UI layout, then the rebuild of dirty UI meshes); the GUI pass (OnGUI of
// the components that draw with the immediate-mode GUI); end-of-frame waits;
// deferred destroys; then, when quit was
// asked for, the quit calls. Two modes: fixed step (every frame advances the clock by the same
// step, as fast as the machine allows; the same inputs give the same frames) and real time
// (frames paced at the target frame rate, the clock follows the wall clock). An exception thrown
// by a hook, a delayed call or an event handler is logged as an engine exception
// ("Door.Update: <message>") and the frame goes on.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/Application.h"
#include "engine/Event.h"
#include "engine/Gui.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/RoutineScheduler.h"
#include "engine/SceneManager.h"
#include "engine/SystemInfo.h"
#include "engine/Time.h"

namespace engine {

class Component;
class DelayedCalls;
class ObjectTemplate;
class SceneObject;
class Transform;

struct EngineSettings {
    bool realtime = false;
    // The frame step of fixed mode in seconds; 0 follows the target frame rate (30 by default).
    float fixedStep = 0.0f;
    uint32_t randomSeed = 1;
};

enum class FramePhase { Idle, Messages, Scenes, Start, Update, Routines, DelayedCalls, Tweens, LateUpdate, Gui, EndOfFrame, Destroy, Quit };

// A per-engine service of a library above the engine that runs once a frame at its fixed place.
class FrameService {
public:
    virtual ~FrameService() = default;
    virtual void RunFrame() = 0;
};

// Per-engine state of a library above the engine (the UI layer's rebuild lists), made on first
// use and dropped with the engine after its objects.
class EngineExtension {
public:
    virtual ~EngineExtension() = default;
};

class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The current engine, or null when none exists.
    static Engine* Current();

    const EngineSettings& Settings() const { return settings_; }
    void SetRealtime(bool realtime) { settings_.realtime = realtime; }
    void SetFixedStep(float seconds) { settings_.fixedStep = seconds; }
    // The step that the next fixed-mode frame takes.
    float FixedStep() const;

    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    Application& GetApplication() { return application_; }
    const Application& GetApplication() const { return application_; }
    SystemInfo& GetSystemInfo() { return systemInfo_; }
    Random& GetRandom() { return random_; }
    Resources& GetResources() { return resources_; }
    SceneManager& GetSceneManager() { return *scenes_; }
    const SceneManager& GetSceneManager() const { return *scenes_; }
    Input& GetInput() { return input_; }
    // The immediate-mode GUI that OnGUI hooks draw with and tests script.
    Gui& GetGui() { return gui_; }
    RoutineScheduler& GetRoutines() { return *routines_; }
    // Each extension type gets a fixed slot number on its first use: widgets ask for theirs on
    // every change, too often to hash a type's name each time.
    template <class T>
    T& Extension() {
        static const size_t slot = NextExtensionSlot();
        if (slot >= extensions_.size() || !extensions_[slot]) {
            // Made before it is stored: its constructor may ask for other extensions.
            auto made = std::make_unique<T>(*this);
            if (slot >= extensions_.size()) extensions_.resize(slot + 1);
            extensions_[slot] = std::move(made);
        }
        return static_cast<T&>(*extensions_[slot]);
    }
    DelayedCalls& GetDelayedCalls() { return *delayedCalls_; }
    // The tween engine's manager, run in the tween update of each frame; null until one is set.
    FrameService* TweenService() const { return tweenService_.get(); }
    void SetTweenService(std::unique_ptr<FrameService> service) { tweenService_ = std::move(service); }

    // A new root object in the active scene, or a child of `parent` (local pose identity).
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    SceneObject& Instantiate(const ObjectTemplate& objectTemplate, Transform* parent = nullptr,
                             bool worldPositionStays = false);
    SceneObject& Instantiate(const ObjectTemplate& objectTemplate, const glm::vec3& position,
                             const glm::quat& rotation, Transform* parent = nullptr);
    // A copy of a live object and its subtree; by default beside the original (same parent and
    // local pose); under `parent` with its local pose, or keeping the original's world pose.
    SceneObject& Clone(const SceneObject& original);
    SceneObject& Clone(const SceneObject& original, Transform* parent, bool worldPositionStays = false);

    // Runs one frame. False (and nothing runs) once the game no longer plays.
    bool Step();
    FramePhase Phase() const { return phase_; }
    bool IsPlaying() const { return playing_; }
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // Sends the quit calls if still playing, then destroys every object. Also run by ~Engine.
    void Shutdown();

    // Application events, raised on request (the platform layer, tests).
    void RaisePause(bool paused);
    void RaiseLowMemory();
    Event<>& LowMemory() { return lowMemory_; }
    Event<bool>& PauseChanged() { return pauseChanged_; }
    // Raised after Start and before Update, and after LateUpdate (see the frame above).
    Event<>& BeforeUpdate() { return beforeUpdate_; }
    Event<>& AfterLateUpdate() { return afterLateUpdate_; }
    // Raised at the end of every frame, after deferred destroys.
    Event<>& FrameEnded() { return frameEnded_; }

    // Queues a text message for the active object named `objectName`, delivered to its
    // components' OnMessage at the start of the next frame. Safe from any thread (the SDK's
    // results arrive this way). An object that cannot be found is logged.
    void PostMessage(std::string objectName, std::string method, std::string text);

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;

    // Lifecycle plumbing used by objects and components.
    void Wake(Component& component);
    void EnableNow(Component& component);
    void DisableNow(Component& component);
    void AddTicking(Component& component);
    void RemoveTicking(Component& component);
    // A component that can tick joined (or left) an object: the ticking lists keep room for all
    // such components, so one switched on in some later frame joins them without growing them.
    void CountTickable(const Component& component, bool joined);
    void DestroyComponentNow(Component& component);
    void DestroyObjectNow(SceneObject& object);
    void DestroyLater(Object& object);
    void Bury(std::unique_ptr<Object> object);
    SceneObject& NewObject(std::string name);

    void RunStartPass();
    template <class Call>
    void RunHookPass(FramePhase phase, std::vector<Component*>& list, size_t Component::*index,
                     unsigned char missing, const char* hook, const Call& call);
    void DeliverMessages();
    void RunGuiPass();
    void RunDeferredDestroys();
    void CompactTicking();
    void SendQuit();
    template <class Call>
    void Broadcast(const char* hook, const Call& call);
    double NextFrameStep();

    EngineSettings settings_;
    Engine* previous_ = nullptr;
    Time time_;
    Application application_;
    SystemInfo systemInfo_;
    Random random_;
    Resources resources_;
    Input input_;
    Gui gui_;
    static size_t NextExtensionSlot();
    std::vector<std::unique_ptr<EngineExtension>> extensions_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<DelayedCalls> delayedCalls_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::unique_ptr<SceneManager> scenes_;
    // Every ticking component, for Start; and, kept apart so that a component without a hook is
    // not visited for it, those that have Update, LateUpdate and OnGUI. Removal leaves holes, closed at
    // the end of the frame.
    std::vector<Component*> ticking_;
    std::vector<Component*> updates_;
    std::vector<Component*> lateUpdates_;
    std::vector<Component*> guis_;
    size_t tickingHoles_ = 0;
    size_t tickable_ = 0;  // attached components that tick each frame when enabled
    size_t pendingStarts_ = 0;  // ticking components whose Start has not run
    std::vector<ObjectRef> pendingDestroys_;
    std::vector<std::unique_ptr<Object>> graveyard_;
    FramePhase phase_ = FramePhase::Idle;
    bool playing_ = true;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    Event<> lowMemory_;
    Event<bool> pauseChanged_;
    Event<> frameEnded_;
    Event<> beforeUpdate_;
    Event<> afterLateUpdate_;
    struct PostedMessage {
        std::string object;
        std::string method;
        std::string text;
    };
    std::mutex messagesMutex_;
    std::deque<PostedMessage> messages_;
    std::chrono::steady_clock::time_point startTime_;
    std::chrono::steady_clock::time_point nextFrameTime_;
    double lastRealtime_ = 0.0;
    std::unique_ptr<FrameService> tweenService_;
};

}  // namespace engine

#include "engine/SceneObject.h"
