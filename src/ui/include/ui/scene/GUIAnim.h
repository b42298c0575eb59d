// One channel of a panel's small 3-D stage: it plays named sequences (clips of the legacy
// animation component on its object), tells when a one-shot sequence has run its length, and
// answers the events authored on the clips' timelines: cross-fades, sounds, effects and messages
// forwarded to whoever listens (the stage and, through it, the scripts).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/animation/Animation.h"
#include "ui/GNewUIBase.h"

namespace client::GNewUI {

// The block kinds a clip event can name.
enum class AimEventType { Anim = 0, Sound = 1, Fx = 2, AnimTransition = 3, Total = 4 };

// What every block has: the key a clip event's text finds it by.
struct EventBlock {
  std::string Name;
};

struct AnimEventBlock : EventBlock {
  engine::Handle<engine::Animation> Anim;
  std::string AnimName;
  float CrossFade = 0.0f;
  static void DeclareFields(engine::RecordFieldList<AnimEventBlock>& fields);
};

struct SoundEventBlock : EventBlock {
  std::string SndPath;
  engine::Handle<engine::SceneObject> Node;
  float LifeTime = 0.0f;  // authored, never read
  bool Is2D = false;
  static void DeclareFields(engine::RecordFieldList<SoundEventBlock>& fields);
};

struct FxEventBlock : EventBlock {
  std::string FxPath;
  bool IsUI = false;
  engine::Handle<engine::Transform> Anchor;
  engine::Handle<engine::Transform> Hook;
  float LifeTime = 0.0f;
  static void DeclareFields(engine::RecordFieldList<FxEventBlock>& fields);
};

// Fade times into the clip `Name` that depend on the clip playing before it.
struct AnimTransition : EventBlock {
  engine::Handle<engine::Animation> Anim;
  std::vector<std::string> Froms;
  std::vector<float> CrossFadeTimes;
  static void DeclareFields(engine::RecordFieldList<AnimTransition>& fields);
};

// A listener of a channel: (the channel's object, the sequence or event name). Held by pointer so
// that one can be added and removed again by identity.
using SequenceCallback = std::function<void(engine::SceneObject*, const std::string&)>;
using SequenceHandler = std::shared_ptr<const SequenceCallback>;

class GUIAnim : public GNewUIBase {
 public:
  // It counts the watched sequence's time each frame.
  bool TicksEachFrame() const override { return true; }

  float TimeMark = 0.0f;
  std::vector<AnimEventBlock> AnimEvents;
  std::vector<SoundEventBlock> SoundEvents;
  std::vector<FxEventBlock> FxEvents;
  std::vector<AnimTransition> AnimTrans;

  // Raised by the clips' message events; each handler once per event, in the order added.
  std::vector<SequenceHandler> OnSequenceEvent;
  // Raised once when a non-looping sequence has run its length.
  SequenceCallback OnSequenceEnd;

  bool IsPlaying() const;
  std::string CurSequence() const;
  float CurTime() const;
  engine::Animation* GetAnimation();

  // The clip's length in seconds; 0 without an animation component; -1 when the clip cannot be
  // played, leaving nothing watched.
  float PlaySequence(const std::string& name);
  void StopSequence();

  // The entry points the clips' events call, each with the event's text.
  void Event_PlayAnim(std::string_view name);
  void Event_PlaySound(std::string_view name);
  void Event_PlayFx(std::string_view name);
  void Event_RaiseMsg(std::string_view name);

  void AddSequenceEventHandler(const SequenceHandler& handler);
  void RemoveSequenceEventHandler(const SequenceHandler& handler);

  // The fade time a transition gives for cross-fading `anim` into `target`; 0 for none.
  float TransitionTime(const engine::Animation& anim, std::string_view target) const;

  static void DeclareFields(engine::FieldList<GUIAnim>& fields);
  // What authored calls may ask of a channel: play a sequence by name, stop it.
  static void DeclareControlMethods();

 protected:
  void OnSafeInit() override;
  void Update() override;
  void OnMessage(std::string_view method, std::string_view text) override;

 private:
  engine::Handle<engine::Transform> _CachedT;
  engine::Handle<engine::Animation> _Animation;
  // The state of the watched sequence; states keep their addresses while their component lives,
  // so it is read only while `_Animation` does.
  engine::AnimationState* _CurState = nullptr;
  float _CurTime = 0.0f;

  engine::AnimationState* WatchedState() const;
};

}  // namespace client::GNewUI
