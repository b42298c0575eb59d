/*
 * Plays named clips as watched sequences and turns incoming messages into further clips, sounds,
 * effects and handler calls. PlaySequence picks the state to watch, Update counts its time and
 * reports the end through OnSequenceEnd, and StopSequence drops it without a report. Messages
 * arrive by method name in OnMessage, which hands the text to one of the Event_ methods; that
 * method either looks the text up as a block name or passes it on to the sequence handlers.
 */
#include "ui/scene/GUIAnim.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/ControlEvent.h"
#include "ui/GNewUITools.h"
#include "ui/UiServices.h"

namespace client::GNewUI {

void AnimEventBlock::DeclareFields(engine::RecordFieldList<AnimEventBlock>& fields) {
  fields.Add<std::string>("Name", &AnimEventBlock::Name)
      .Add("Anim", &AnimEventBlock::Anim)
      .Add("AnimName", &AnimEventBlock::AnimName)
      .Add("CrossFade", &AnimEventBlock::CrossFade);
}

void SoundEventBlock::DeclareFields(engine::RecordFieldList<SoundEventBlock>& fields) {
  fields.Add<std::string>("Name", &SoundEventBlock::Name)
      .Add("SndPath", &SoundEventBlock::SndPath)
      .Add("Node", &SoundEventBlock::Node)
      .Add("LifeTime", &SoundEventBlock::LifeTime)
      .Add("Is2D", &SoundEventBlock::Is2D);
}

void FxEventBlock::DeclareFields(engine::RecordFieldList<FxEventBlock>& fields) {
  fields.Add<std::string>("Name", &FxEventBlock::Name)
      .Add("FxPath", &FxEventBlock::FxPath)
      .Add("IsUI", &FxEventBlock::IsUI)
      .Add("Anchor", &FxEventBlock::Anchor)
      .Add("Hook", &FxEventBlock::Hook)
      .Add("LifeTime", &FxEventBlock::LifeTime);
}

void AnimTransition::DeclareFields(engine::RecordFieldList<AnimTransition>& fields) {
  fields.Add<std::string>("Name", &AnimTransition::Name)
      .Add("Anim", &AnimTransition::Anim)
      .Add("Froms", &AnimTransition::Froms)
      .Add("CrossFadeTimes", &AnimTransition::CrossFadeTimes);
}

void GUIAnim::DeclareFields(engine::FieldList<GUIAnim>& fields) {
  fields.Add("TimeMark", &GUIAnim::TimeMark)
      .Add("AnimEvents", &GUIAnim::AnimEvents)
      .Add("SoundEvents", &GUIAnim::SoundEvents)
      .Add("FxEvents", &GUIAnim::FxEvents)
      .Add("AnimTrans", &GUIAnim::AnimTrans);
}

void GUIAnim::DeclareControlMethods() {
  using engine::ui::EventArgument;
  // An argument that holds no string is ignored, so an event wired without a name starts nothing.
  engine::ui::ControlMethods::Add("GUIAnim", "PlaySequence", [](engine::Component& c, const EventArgument& a) {
    if (const std::string* name = std::get_if<std::string>(&a)) static_cast<GUIAnim&>(c).PlaySequence(*name);
  });
  engine::ui::ControlMethods::Add("GUIAnim", "StopSequence",
                                  [](engine::Component& c, const EventArgument&) { static_cast<GUIAnim&>(c).StopSequence(); });
}

namespace {

// The first block of the list with that name.
template <class Block>
const Block* FindBlock(const std::vector<Block>& blocks, std::string_view name) {
  const auto found = std::find_if(blocks.begin(), blocks.end(), [&](const Block& b) { return b.Name == name; });
  // The pointer leads into the list itself and is good only until that list changes.
  return found != blocks.end() ? &*found : nullptr;
}

}  // namespace

void GUIAnim::OnSafeInit() {
  _CachedT = &GetTransform();
  _Animation = GetSceneObject().GetComponent<engine::Animation>();
}

// _CurState is a plain pointer to a state of the animation component, so it may be used only while
// the handle still finds that component.
engine::AnimationState* GUIAnim::WatchedState() const { return _Animation.Get() != nullptr ? _CurState : nullptr; }

// True for any clip on the component, including one started by Event_PlayAnim that is not the
// watched sequence.
bool GUIAnim::IsPlaying() const {
  const engine::Animation* anim = _Animation.Get();
  return anim != nullptr && anim->IsPlaying();
}

std::string GUIAnim::CurSequence() const {
  const engine::AnimationState* state = WatchedState();
  return IsPlaying() && state != nullptr ? state->name : std::string();
}

float GUIAnim::CurTime() const { return IsPlaying() ? _CurTime : 0.0f; }

engine::Animation* GUIAnim::GetAnimation() {
  SafeInit();
  return _Animation.Get();
}

// Returns the clip's length, 0 without an animation component, or -1 when the clip is unknown or
// does not start. A sequence still being watched is replaced without a call to its OnSequenceEnd.
float GUIAnim::PlaySequence(const std::string& name) {
  engine::Animation* anim = GetAnimation();
  if (anim == nullptr) return 0.0f;
  _CurState = anim->GetState(name);
  _CurTime = 0.0f;
  if (_CurState == nullptr || !anim->Play(name)) {
    _CurState = nullptr;
    return -1.0f;
  }
  return _CurState->length;
}

void GUIAnim::StopSequence() {
  // With no watched sequence the component is left alone, so clips started by Event_PlayAnim keep
  // running.
  if (WatchedState() == nullptr) return;
  if (engine::Animation* anim = _Animation.Get()) anim->Stop();
  _CurState = nullptr;
}

void GUIAnim::Update() {
  engine::AnimationState* state = WatchedState();
  if (state == nullptr) {
    _CurState = nullptr;
    return;
  }
  _CurTime += GetEngine().GetTime().DeltaTime();
  // A looping clip has no end to report; it stays watched until it is stopped or replaced.
  if (state->wrapMode == engine::WrapMode::Loop) return;
  // The end is judged by the time counted here: with a length of 1.0 and frames of 0.4, the sums
  // 0.4 and 0.8 pass and 1.2 ends the sequence in the third frame.
  if (_CurTime <= state->length) return;
  const std::string name = state->name;
  // Cleared before the callback runs, because the callback may start the next sequence and
  // clearing afterwards would lose it.
  _CurState = nullptr;
  // A copy: the callback may set another one.
  if (const SequenceCallback end = OnSequenceEnd) end(&GetSceneObject(), name);
}

// Finds the fade time for going to the target from whatever plays now. A result of 0 means that no
// rule applies, and Event_PlayAnim then uses the block's own CrossFade.
float GUIAnim::TransitionTime(const engine::Animation& anim, std::string_view target) const {
  if (!anim.IsPlaying()) return 0.0f;
  for (const AnimTransition& transition : AnimTrans) {
    if (transition.Anim.Get() != &anim || transition.Name != target) continue;
    // Arrays that disagree cannot say which time goes with which clip.
    if (transition.Froms.size() != transition.CrossFadeTimes.size()) return 0.0f;
    for (std::size_t i = 0; i < transition.Froms.size(); ++i) {
      // The first listed clip that is playing decides: with Froms idle and walk and times 0.2 and
      // 0.5, a playing walk gives 0.5. If none plays, later rules for the same target are still
      // tried.
      if (anim.IsPlaying(transition.Froms[i])) return std::max(transition.CrossFadeTimes[i], 0.0f);
    }
  }
  return 0.0f;
}

void GUIAnim::Event_PlayAnim(std::string_view name) {
  SafeInit();
  const AnimEventBlock* block = FindBlock(AnimEvents, name);
  engine::Animation* anim = block != nullptr ? block->Anim.Get() : nullptr;
  if (anim == nullptr) return;
  const float transition = TransitionTime(*anim, block->AnimName);
  anim->CrossFade(block->AnimName, transition > 0.0f ? transition : block->CrossFade);
}

void GUIAnim::Event_PlaySound(std::string_view name) {
  SafeInit();
  const SoundEventBlock* block = FindBlock(SoundEvents, name);
  engine::SceneObject* node = block != nullptr ? block->Node.Get() : nullptr;
  // The node is required for 2D sounds too, although only the attached 3D sound uses its
  // transform.
  if (node == nullptr) return;
  if (block->Is2D) {
    if (UiServices::Play2DAudio) UiServices::Play2DAudio(block->SndPath);
  } else if (UiServices::PlayAttached3DAudio) {
    UiServices::PlayAttached3DAudio(block->SndPath, node->GetTransform());
  }
}

void GUIAnim::Event_PlayFx(std::string_view name) {
  SafeInit();
  const FxEventBlock* block = FindBlock(FxEvents, name);
  if (block == nullptr) return;
  // A UI block without an anchor is logged there and plays nothing.
  GNewUITools::PlayFx(block->Hook.Get(), block->Anchor.Get(), nullptr, block->FxPath, block->LifeTime, block->IsUI, 0);
}

void GUIAnim::Event_RaiseMsg(std::string_view name) {
  SafeInit();
  const std::string text(name);
  // A copy: a handler may add or remove handlers.
  const std::vector<SequenceHandler> handlers = OnSequenceEvent;
  // A handler removed during this round is still called once more, since the copied list keeps it
  // alive.
  for (const SequenceHandler& handler : handlers) {
    if (handler && *handler) (*handler)(&GetSceneObject(), text);
  }
}

void GUIAnim::AddSequenceEventHandler(const SequenceHandler& handler) {
  if (handler) OnSequenceEvent.push_back(handler);
}

void GUIAnim::RemoveSequenceEventHandler(const SequenceHandler& handler) {
  // Handlers are matched by pointer, not by what they do, so the caller must keep the one it
  // added. One call removes one entry; a handler added twice needs two.
  const auto found = std::find(OnSequenceEvent.begin(), OnSequenceEvent.end(), handler);
  if (found != OnSequenceEvent.end()) OnSequenceEvent.erase(found);
}

void GUIAnim::OnMessage(std::string_view method, std::string_view text) {
  if (method == "Event_PlayAnim") {
    Event_PlayAnim(text);
  } else if (method == "Event_PlaySound") {
    Event_PlaySound(text);
  } else if (method == "Event_PlayFx") {
    Event_PlayFx(text);
  } else if (method == "Event_RaiseMsg") {
    Event_RaiseMsg(text);
  } else {
    // Other messages go to the base class, so they are not lost here.
    GNewUIBase::OnMessage(method, text);
  }
}

}  // namespace client::GNewUI
