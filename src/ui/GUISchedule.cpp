/*
 * Runs delayed UI actions such as tweens, effects, sounds and Lua calls. The Add methods wrap an
 * action in a TLEvent and pass it to Add, which gives it an id and puts it in _AllEvents; Tick
 * counts the delays down, runs what is due and removes it. Events can be cancelled by id or by
 * key, even from inside a running action.
 */
#include "ui/GUISchedule.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <string>

#include "camera/shake/CameraShaker.h"
#include "core/NiloDebuger.h"
#include "core/scene/Main.h"
#include "engine/animation/Animation.h"
#include "scripting/LuaException.h"
#include "scripting/LuaFunction.h"
#include "ui/GNewUITools.h"
#include "ui/UiServices.h"
#include "ui/widgets/TweenGroupPlayer.h"

namespace client {
namespace {

// Like the other events aimed at a scene object, this one holds a handle, so a target destroyed
// during the delay turns the action into a no-op.
struct UEvtTween : TLEvent {
  UEvtTween() : TLEvent(UEEventType::PlayTween) {}
  engine::Handle<TweenGroupPlayer> TweenPlayer;
  std::string Id;
  void Run() override {
    if (TweenGroupPlayer* player = TweenPlayer.Get()) player->Restart(Id);
  }
};

struct UEvtUIFx : TLEvent {
  UEvtUIFx() : TLEvent(UEEventType::UIFx) {}
  std::string Path;
  engine::Handle<engine::Transform> Holder, Target;
  engine::Handle<engine::SceneObject> Clipper;
  float LifeTime = 0.0f;
  int OrderOffset = 0;
  void Run() override {
    GNewUITools::PlayFx(Holder.Get(), Target.Get(), Clipper.Get(), Path, LifeTime, true, OrderOffset);
  }
};

struct UEvtActive : TLEvent {
  UEvtActive() : TLEvent(UEEventType::SetActive) {}
  engine::Handle<engine::SceneObject> Go;
  bool ActiveState = false;
  void Run() override {
    if (engine::SceneObject* go = Go.Get()) go->SetActive(ActiveState);
  }
};

struct UEvtShake : TLEvent {
  UEvtShake() : TLEvent(UEEventType::ShakeScreen) {}
  float Mag = 0.0f, LifeTime = 0.0f;
  void Run() override {
    // The shaker is looked up when the event runs, not when it is scheduled, so a panel root set
    // in the meantime is used.
    engine::Transform* root = Main::PanelRoot.Get();
    auto* shaker = root != nullptr ? root->GetSceneObject().GetComponent<Jolter::CameraShaker>() : nullptr;
    if (shaker != nullptr) shaker->ShakeOnce(Mag, 10.0f, 0.15f, 0.15f, LifeTime, "ui");
  }
};

struct UEvtAnim : TLEvent {
  UEvtAnim() : TLEvent(UEEventType::PlayAnim) {}
  engine::Handle<engine::Animation> Anim;
  std::string Path;
  void Run() override {
    if (engine::Animation* anim = Anim.Get()) anim->Play(Path);
  }
};

struct UEvtLua : TLEvent {
  UEvtLua() : TLEvent(UEEventType::Lua) {}
  LuaFunctionPtr LuaFunc;
  void Run() override {
    if (LuaFunc) LuaFunc->Call();
  }
};

struct UEvtUISound : TLEvent {
  UEvtUISound() : TLEvent(UEEventType::UISound) {}
  std::string Path;
  void Run() override {
    if (UiServices::Play2DAudio) UiServices::Play2DAudio(Path);
  }
};

}  // namespace

int GUISchedule::Add(const std::optional<std::string>& key, float delay, std::unique_ptr<TLEvent> event) {
  // Exceeding the limit only logs a warning; the event is still added.
  if (static_cast<int>(_AllEvents.size()) > COUNT_LIMIT) {
    NiloDebuger::LogWarning("Schedule on " + _Tag + " exceeds limit: " + std::to_string(COUNT_LIMIT));
  }
  // -1 answers a refused adder and 0 is no event, so neither is handed out after the wrap. (Kept
  // loop-free: GCC 12 at -O2 folds a retry loop around the wrap test into a plain increment.)
  int next = uniID == INT_MAX ? INT_MIN + 1 : uniID + 1;
  // Ids run from INT_MAX to INT_MIN + 1, climb through the negatives to -2 and then jump to 1.
  // Negative ids are therefore valid, and a caller must compare with -1 to detect a refusal
  // instead of testing for less than zero.
  if (next == -1 || next == 0) next = 1;
  uniID = next;
  event->KeyID = uniID;
  event->StartTime = delay;
  event->KeyName = key;
  _AllEvents.push_back(std::move(event));
  return uniID;
}

int GUISchedule::AddPlayTween(const std::optional<std::string>& key, float delay, TweenGroupPlayer* player, std::string id) {
  if (player == nullptr) return -1;
  auto event = std::make_unique<UEvtTween>();
  event->TweenPlayer = player;
  event->Id = std::move(id);
  return Add(key, delay, std::move(event));
}

int GUISchedule::AddPlayFx(const std::optional<std::string>& key, float delay, std::string path, engine::Transform* holder,
                           engine::Transform* target, engine::SceneObject* clipper, float lifeTime, int orderOffset) {
  // Null transforms are not refused here: an id is returned, and PlayFx logs the missing hook or
  // anchor when the event runs.
  auto event = std::make_unique<UEvtUIFx>();
  event->Path = std::move(path);
  event->Holder = holder;
  event->Target = target;
  event->Clipper = clipper;
  event->LifeTime = lifeTime;
  event->OrderOffset = orderOffset;
  return Add(key, delay, std::move(event));
}

int GUISchedule::AddSetActive(const std::optional<std::string>& key, float delay, engine::SceneObject* object, bool state) {
  if (object == nullptr) return -1;
  auto event = std::make_unique<UEvtActive>();
  event->Go = object;
  event->ActiveState = state;
  return Add(key, delay, std::move(event));
}

int GUISchedule::AddShake(const std::optional<std::string>& key, float delay, float magnitude, float lifeTime) {
  auto event = std::make_unique<UEvtShake>();
  event->Mag = magnitude;
  event->LifeTime = lifeTime;
  return Add(key, delay, std::move(event));
}

int GUISchedule::AddPlayAnim(const std::optional<std::string>& key, float delay, engine::Animation* animation,
                             std::string clipName) {
  if (animation == nullptr) return -1;
  auto event = std::make_unique<UEvtAnim>();
  event->Anim = animation;
  event->Path = std::move(clipName);
  return Add(key, delay, std::move(event));
}

int GUISchedule::AddLuaCB(const std::optional<std::string>& key, float delay, LuaFunctionPtr function) {
  if (function == nullptr) return -1;
  auto event = std::make_unique<UEvtLua>();
  event->LuaFunc = std::move(function);
  return Add(key, delay, std::move(event));
}

int GUISchedule::AddPlaySound(const std::optional<std::string>& key, float delay, std::string path) {
  auto event = std::make_unique<UEvtUISound>();
  event->Path = std::move(path);
  return Add(key, delay, std::move(event));
}

void GUISchedule::CloseEvent(int id) {
  // An unknown id, including the -1 of a refused adder, matches nothing and leaves the list
  // unchanged.
  const auto found = std::find_if(_AllEvents.begin(), _AllEvents.end(), [id](const auto& e) { return e->KeyID == id; });
  if (found != _AllEvents.end()) _AllEvents.erase(found);
}

void GUISchedule::CloseSchedule(const std::optional<std::string>& key) {
  // Two empty optionals compare equal, so an empty key removes all events that were added without
  // one.
  std::erase_if(_AllEvents, [&key](const auto& e) { return e->KeyName == key; });
}

// Visits events by index because an action may add or close events while the loop runs. The tick
// number stamped on an event marks it as handled in this pass, so a restart from the front does
// not count its delay down twice.
void GUISchedule::Tick(float deltaSeconds) {
  const std::uint64_t tick = ++tick_;
  std::size_t i = 0;
  while (i < _AllEvents.size()) {
    // This shared pointer keeps the event alive even if its own action closes it.
    const std::shared_ptr<TLEvent> event = _AllEvents[i];
    if (event->visitedTick == tick) {
      ++i;
      continue;
    }
    event->visitedTick = tick;
    event->StartTime -= deltaSeconds;
    // StartTime holds the time left. A delay of 0.1 with steps of 0.04 leaves 0.06, 0.02 and then
    // -0.02, so it runs on the third tick; a delay of 0 runs on the first tick that reaches it.
    if (event->StartTime > 0.0f) {
      ++i;
      continue;
    }
    // A failing action is dropped like one that ran: running it again each frame would repeat
    // the failure forever.
    try {
      event->Run();
    } catch (const LuaScriptException& error) {
      NiloDebuger::LogErrorFormat("LuaScriptException: {0}", error.what());
    } catch (const std::exception& error) {
      NiloDebuger::LogError(std::string("Schedule on ") + _Tag + " event failed: " + error.what());
    }
    // The index may be out of date after Run, so the event is searched for by identity. Erasing it
    // moves the next event into position i, which is why i is not advanced.
    const auto found = std::find(_AllEvents.begin(), _AllEvents.end(), event);
    if (found != _AllEvents.end()) {
      i = static_cast<std::size_t>(found - _AllEvents.begin());
      _AllEvents.erase(found);
    } else {
      i = 0;  // its action reshaped the list: visited events are skipped on the way
    }
  }
}

}  // namespace client
