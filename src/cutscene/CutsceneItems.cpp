/*
 * Moves actors under a new parent, plays animation clips on them, and registers the cut-scene
 * component types with the engine. RegisterCutsceneTypes is the entry point: it registers the
 * timeline types first, then the types listed here, and then calls the package and inert
 * registrations. The animation item looks its clip up by name on the actor, adds it if it is
 * missing, and keeps the state it found together with the component that owns it for a later Stop.
 */
#include "cutscene/CutsceneItems.h"

#include "timeline/Registration.h"
#include "cutscene/CGEntity.h"
#include "cutscene/CGGlobal.h"
#include "cutscene/CutsceneInertItems.h"
#include "cutscene/CutsceneTextItems.h"
#include "cutscene/CutscenePackageItems.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Log.h"
#include "engine/render/GUILayer.h"

namespace client::Storyreel {

void SetParent::DeclareFields(engine::FieldList<SetParent>& fields) {
  fields.Add("parent", &SetParent::parent).Add("child", &SetParent::child);
  Helpers::RevertModes::DeclareFields(fields);
}

// An empty parent reference leaves the actor where it hangs; it is not detached to the root.
void SetParent::Trigger(engine::SceneObject& actor) {
  if (engine::SceneObject* target = parent.Get()) actor.GetTransform().SetParent(&target->GetTransform(), true);
}

// Trigger does not remember the old parent, so these records, one per actor, are what holds it for
// a revert.
void SetParent::CacheState(std::vector<Helpers::RevertInfo>& records) {
  for (engine::Transform* actor : GetActors()) {
    records.push_back(Helpers::RevertInfo::OfTransform(*this, *actor, Helpers::RevertValueType::Parent));
  }
}

void SetTransformEvent::DeclareFields(engine::FieldList<SetTransformEvent>& fields) {
  fields.Add("Transform", &SetTransformEvent::Transform);
  Helpers::RevertModes::DeclareFields(fields);
}

void PlayAnimationEvent::DeclareFields(engine::FieldList<PlayAnimationEvent>& fields) {
  fields.Add("animationClip", &PlayAnimationEvent::animationClip)
      .Add("wrapMode", &PlayAnimationEvent::wrapMode)
      .Add("length", &PlayAnimationEvent::length);
}

namespace {

// The clip under its own name, with the events authored on it, as the entities add theirs.
void AddClipTo(engine::Animation& animation, const engine::AnimationClip& clip) {
  engine::AnimationState& state =
      animation.AddClip(clip.Name(), clip.Length(), clip.Loops() ? engine::WrapMode::Loop : engine::WrapMode::Default);
  // The event list is replaced, not extended, so adding the same clip again would not make its
  // events fire twice.
  state.events.clear();
  for (const engine::AnimationClipEvent& event : clip.Events()) state.events.push_back({event.time, event.functionName, event.stringParameter});
}

}  // namespace

// The item's own wrapMode decides, not the clip's loop flag. With a clip of 2 seconds and a
// duration of 5, a mode other than Loop or PingPong cuts the duration to 2, while Loop keeps 5. A
// duration shorter than the clip is left alone.
void PlayAnimationEvent::Awake() {
  // A clip that does not repeat has nothing to show past its end.
  if (animationClip && wrapMode != engine::WrapMode::Loop && wrapMode != engine::WrapMode::PingPong &&
      duration > animationClip->Length()) {
    duration = animationClip->Length();
  }
}

void PlayAnimationEvent::Trigger(engine::SceneObject& actor) {
  // Activation comes before the checks, so an actor without a clip or Animation component still
  // ends up active.
  if (!actor.ActiveSelf()) actor.SetActive(true);
  engine::Animation* animation = actor.GetComponent<engine::Animation>();
  if (!animationClip || animation == nullptr) {
    engine::Log::Warning("animation = null when PlayAnimationEvent Trigger");
    return;
  }
  _state = animation->GetState(animationClip->Name());
  // The state belongs to this component, so the pair is written together, here and in Stop.
  _stateOwner = animation;
  if (_state == nullptr) AddClipTo(*animation, *animationClip);
  // Despite its name, the field length is the position at which the state starts, not the clip's
  // length.
  if (_state != nullptr) _state->time = length;
  animation->wrapMode = wrapMode;
  animation->Play(animationClip->Name());
}

// Stopping means jumping to the end of the clip. If no state is held, the first actor of the item
// is searched, and the given actor serves only when that list is empty. The clip is added there if
// needed and the state fetched again, so the jump also works when Trigger has not left a state
// behind.
void PlayAnimationEvent::Stop(engine::SceneObject& actor) {
  engine::AnimationState* state = State();
  if (state == nullptr && animationClip) {
    const std::vector<engine::Transform*> actors = GetActors();
    engine::SceneObject& owner = actors.empty() ? actor : actors.front()->GetSceneObject();
    if (engine::Animation* animation = owner.GetComponent<engine::Animation>()) {
      if (animation->GetState(animationClip->Name()) == nullptr) AddClipTo(*animation, *animationClip);
      animation->wrapMode = wrapMode;
      _state = animation->GetState(animationClip->Name());
      _stateOwner = animation;
      state = _state;
      if (state == nullptr) animation->Play(animationClip->Name());
    }
  }
  if (state != nullptr) state->time = state->length;
}

void RegisterCutsceneTypes() {
  static bool registered = false;
  if (registered) return;
  // Set before the work starts, so a further call returns at once.
  registered = true;
  RegisterTimelineTypes();
  engine::ComponentTypeRegistry& r = engine::ComponentTypeRegistry::Instance();
  r.Register<CGGlobal>("CGGlobal");
  r.Register<CGEntity>("CGEntity");
  r.Register<SetParent, StoryreelActorEvent>("SetParent");
  r.Register<SetTransformEvent, StoryreelActorEvent>("SetTransformEvent");
  r.Register<TextBubble>("TextBubble");
  r.Register<TextName>("TextName");
  r.Register<TextBubbleEvent, StoryreelActorAction>("TextBubbleEvent");
  r.Register<TextGenerationEvent, StoryreelActorAction>("TextGenerationEvent");
  r.Register<TextDegenerationEvent, StoryreelActorAction>("TextDegenerationEvent");
  r.Register<SetStopEvent, StoryreelActorAction>("SetStopEvent");
  r.Register<SetSkipEvent, StoryreelActorAction>("SetSkipEvent");
  // ScreenFade is entered ahead of the fades that name it as their base, including FadeFromWhite
  // in the package registration below. Keep a base in front of its derived types when adding more.
  r.Register<ScreenFade, StoryreelGlobalAction>("ScreenFade");
  r.Register<FadeFromBlack, ScreenFade>("FadeFromBlack");
  r.Register<FadeToBlack, ScreenFade>("FadeToBlack");
  r.Register<DisableGameObject, StoryreelActorEvent>("DisableGameObject");
  r.Register<PlayParticleSystemEvent, StoryreelActorEvent>("PlayParticleSystemEvent");
  r.Register<StopParticleSystemEvent, StoryreelActorEvent>("StopParticleSystemEvent");
  r.Register<PlayAnimationEvent, StoryreelActorAction>("PlayAnimationEvent");
  engine::GUILayer::RegisterType();
  RegisterCutscenePackageTypes();
  RegisterCutsceneInertTypes();
}

}  // namespace client::Storyreel
