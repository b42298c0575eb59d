// The makers' timeline items: dialogue lines typed into speech bubbles and texts, the stop and
// jump buttons, the fades, and the show, hide and particle events of actors.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "timeline/RevertInfo.h"
#include "timeline/TimelineItem.h"
#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace client {

// The first `count` letters (code points) of a UTF-8 text, and its letter count.
std::string_view FirstLetters(std::string_view text, size_t count);
size_t LetterCount(const std::string& text);
// The letters shown after `fraction` of the typing: the nearest whole count, halves to even.
size_t TypedLetters(size_t letters, float fraction);

// A speech bubble that follows its actor, faces the cut-scene's current camera and hides itself
// `Duration` seconds after it was laid out.
class TextBubble : public engine::Component {
 public:
  static constexpr int FONT_COUNT = 10;

  float Duration = 2.0f;
  glm::vec3 DeltaHeight{0.0f};
  engine::Handle<engine::ui::Image> image;
  engine::Handle<engine::ui::Text> text;
  engine::Handle<engine::Transform> target;
  float _startWidth = 30.0f;
  float _deltaWidth = 15.0f;
  float _startHeight = 10.0f;
  float _deltaHeight = 15.0f;

  void OnInit(size_t length);
  bool HidePending() const { return hideAt_ >= 0.0f; }

  static void DeclareFields(engine::FieldList<TextBubble>& fields);

 protected:
  void Update() override;
  void LateUpdate() override;

 private:
  float hideAt_ = -1.0f;
};

// Shows the line `NameId`'s speaker when it is created.
class TextName : public engine::Component {
 public:
  std::string NameId;
  engine::Handle<engine::ui::Text> Name;

  bool TicksEachFrame() const override { return false; }
  static void DeclareFields(engine::FieldList<TextName>& fields);

 protected:
  void Awake() override;
};

namespace Storyreel {

enum class DialogueType : int32_t { Name = 0, Content = 1, All = 2 };

class TextBubbleEvent : public StoryreelActorAction, public Helpers::RevertModes {
 public:
  engine::Handle<TextBubble> textBubble;
  std::string textValue;
  std::string realTextValue;
  DialogueType dialogueType = DialogueType::Content;
  std::string initialTextValue;

  void Trigger(engine::SceneObject& actor) override;
  void UpdateTime(engine::SceneObject& actor, float time, float deltaTime) override;
  void End(engine::SceneObject& actor) override;
  void ReverseTrigger(engine::SceneObject& actor) override;
  void SetTime(engine::SceneObject& actor, float time, float deltaTime) override;

  bool TicksEachFrame() const override { return false; }
  // Records nothing: what it changes is its own text or its listeners.
  void CacheState(std::vector<Helpers::RevertInfo>&) override {}
  void Initialize() override;
  static void DeclareFields(engine::FieldList<TextBubbleEvent>& fields);

 protected:
  void Awake() override;

 private:
  void Show(size_t letters);
};

class TextGenerationEvent : public StoryreelActorAction, public Helpers::RevertModes {
 public:
  std::string textValue;
  std::string realTextValue;
  DialogueType dialogueType = DialogueType::Content;
  std::string initialTextValue;
  engine::Handle<engine::ui::Text> _TextComp;

  void Trigger(engine::SceneObject& actor) override;
  void UpdateTime(engine::SceneObject& actor, float time, float deltaTime) override;
  void ReverseTrigger(engine::SceneObject& actor) override;
  void SetTime(engine::SceneObject& actor, float time, float deltaTime) override;

  bool TicksEachFrame() const override { return false; }
  // Records nothing: what it changes is its own text or its listeners.
  void CacheState(std::vector<Helpers::RevertInfo>&) override {}
  void Initialize() override;
  static void DeclareFields(engine::FieldList<TextGenerationEvent>& fields);

 protected:
  void Awake() override;
};

class TextDegenerationEvent : public StoryreelActorAction, public Helpers::RevertModes {
 public:
  std::string textValue;

  void Trigger(engine::SceneObject& actor) override;
  void UpdateTime(engine::SceneObject& actor, float time, float deltaTime) override;
  void End(engine::SceneObject& actor) override;
  void SetTime(engine::SceneObject& actor, float time, float deltaTime) override;

  bool TicksEachFrame() const override { return false; }
  // Records nothing: what it changes is its own text or its listeners.
  void CacheState(std::vector<Helpers::RevertInfo>&) override {}
  static void DeclareFields(engine::FieldList<TextDegenerationEvent>& fields);

 private:
  engine::Handle<engine::ui::Text> text_;
};

// The escape key (or a tap on the actor's button) brings up `StopButton`; pressing on within
// `_DisTime` seconds, or a tap on the stop button, stops the cut-scene.
class SetStopEvent : public StoryreelActorAction, public Helpers::RevertModes {
 public:
  engine::Handle<engine::SceneObject> StopButton;
  engine::Handle<engine::SceneObject> _Btn_Jump;
  int32_t _ClickCount = 0;
  int32_t _MaxCount = 2;
  float _DisTime = 3.0f;

  void Trigger(engine::SceneObject& actor) override;
  void JumpClick();
  void StopClick();

  // Records nothing: what it changes is its own text or its listeners.
  void CacheState(std::vector<Helpers::RevertInfo>&) override {}
  static void DeclareFields(engine::FieldList<SetStopEvent>& fields);

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void ListenTo(engine::SceneObject& object, bool stop);
  void RemoveListeners();
  float resetAt_ = -1.0f;
  struct Listening {
    engine::Handle<engine::SceneObject> object;
    uint64_t token = 0;
    bool toolkit = false;
  };
  // The jump button (the actor) and the stop button: a trigger lets go of the last ones first,
  // so two records always do and none comes from the heap in the frame that listens.
  std::array<Listening, 2> listening_{};
  size_t listeningCount_ = 0;
};

// A button that jumps the cut-scene to `setRunTime`.
class SetSkipEvent : public StoryreelActorAction, public Helpers::RevertModes {
 public:
  float setRunTime = 0.0f;

  void Trigger(engine::SceneObject& actor) override;
  void End(engine::SceneObject& actor) override;

  bool TicksEachFrame() const override { return false; }
  // Records nothing: what it changes is its own text or its listeners.
  void CacheState(std::vector<Helpers::RevertInfo>&) override {}
  static void DeclareFields(engine::FieldList<SetSkipEvent>& fields);

 private:
  engine::Handle<engine::SceneObject> button_;
  uint64_t clickAction = 0;
};

class ScreenFade : public StoryreelGlobalAction {
 public:
  engine::Handle<engine::ui::Image> image;
  glm::vec4 From{0.0f, 0.0f, 0.0f, 1.0f};
  glm::vec4 To{0.0f, 0.0f, 0.0f, 0.0f};

  void Trigger() override;
  void UpdateTime(float time, float deltaTime) override;
  void End() override;
  void ReverseTrigger() override;
  void ReverseEnd() override;
  void SetTime(float time, float deltaTime) override;
  void Stop() override;

  bool TicksEachFrame() const override { return false; }
  static void DeclareFields(engine::FieldList<ScreenFade>& fields);

 protected:
  ScreenFade(glm::vec4 from, glm::vec4 to) : From(from), To(to) {}
  void SetImage(bool enabled);
  // Whether a game-camera cut-scene moves the fade onto the UI layer when it begins.
  virtual bool PlacesOnUiLayer() const { return true; }
};

class FadeFromBlack : public ScreenFade {
 public:
  FadeFromBlack() : ScreenFade({0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}) {}
};

class FadeToBlack : public ScreenFade {
 public:
  FadeToBlack() : ScreenFade({0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}) {}
};

// Not run by any track; it stands in the package beside the black fades.
class FadeFromWhite : public ScreenFade {
 public:
  FadeFromWhite() : ScreenFade({1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f}) {}

 protected:
  bool PlacesOnUiLayer() const override { return false; }
};

class DisableGameObject : public StoryreelActorEvent, public Helpers::RevertModes {
 public:
  void Trigger(engine::SceneObject& actor) override { actor.SetActive(false); }
  void Reverse(engine::SceneObject& actor) override { actor.SetActive(true); }
  void CacheState(std::vector<Helpers::RevertInfo>& records) override;

  bool TicksEachFrame() const override { return false; }
  static void DeclareFields(engine::FieldList<DisableGameObject>& fields) { Helpers::RevertModes::DeclareFields(fields); }
};

class PlayParticleSystemEvent : public StoryreelActorEvent {
 public:
  void Trigger(engine::SceneObject& actor) override;
  void Reverse(engine::SceneObject& actor) override;
  bool TicksEachFrame() const override { return false; }
};

class StopParticleSystemEvent : public StoryreelActorEvent {
 public:
  void Trigger(engine::SceneObject& actor) override;
  void Reverse(engine::SceneObject& actor) override;
  bool TicksEachFrame() const override { return false; }
};

}  // namespace Storyreel
}  // namespace client
