/*
 * Runs the text, button, fade and particle items of a cut-scene. The text items take a line from
 * CGManager or from a label, and show a growing or shrinking part of it, measured in UTF-8 letters
 * by the share of the duration that has passed. Trigger prepares the text and the label,
 * UpdateTime shows the part due, and End sets the final state. The button items listen for clicks
 * and stop the current cut-scene or move its time, holding themselves through handles because a
 * click can arrive after the item is gone.
 */
#include "cutscene/CutsceneTextItems.h"

#include <cmath>

#include "timeline/Cutscene.h"
#include "timeline/TimelineTrack.h"
#include "timeline/TrackGroup.h"
#include "core/NiloDebuger.h"
#include "cutscene/CGGlobal.h"
#include "cutscene/CGManager.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "ui/GButton.h"

namespace client {

namespace {

// In UTF-8 the bytes after the first one of a character have the form 10xxxxxx. The mask keeps the
// top two bits: 0xBD gives 0x80 and continues a character, 0xE4 gives 0xC0 and starts one.
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

float Now(const engine::Component& component) { return component.GetEngine().GetTime().TimeSinceStart(); }

// A missing manager and an unknown id both come out as null, so callers have one case to handle.
const CG::Dialogue* DialogueLine(const std::string& id) {
  return CGManager::HasInstance() ? CGManager::Instance()->GetDialogueById(id) : nullptr;
}

// The dialogue text an item shows for its id; an id without a line leaves `shown` as it was.
// The whole line is put together in `shown` itself, so a name and content take no other room.
void FillDialogue(const std::string& id, Storyreel::DialogueType type, std::string& shown) {
  const CG::Dialogue* line = DialogueLine(id);
  if (line == nullptr) return;
  switch (type) {
    case Storyreel::DialogueType::Name: shown.assign(line->Name); return;
    case Storyreel::DialogueType::Content: shown.assign(line->Content); return;
    case Storyreel::DialogueType::All: shown.assign(line->Name).append(line->Content); return;
  }
  // Reached only by a value outside the three enumerators, for instance from bad data; the old
  // text is dropped so that it is not shown as the line.
  shown.clear();
  NiloDebuger::LogError("Error dialogueType!!!");
}

// Gives `shown` the room of the line FillDialogue will put there, while the cut-scene is being
// built: the line is typed in a frame of the cut-scene, and the text keeps its room from then on.
void ReserveDialogue(const std::string& id, Storyreel::DialogueType type, std::string& shown) {
  // The cases have to match those of FillDialogue, or the assignment there may allocate during
  // playback. Sizes are bytes, not letters: a name of 6 bytes and content of 30 reserve 36.
  const CG::Dialogue* line = DialogueLine(id);
  if (line == nullptr) return;
  switch (type) {
    case Storyreel::DialogueType::Name: shown.reserve(line->Name.size()); return;
    case Storyreel::DialogueType::Content: shown.reserve(line->Content.size()); return;
    case Storyreel::DialogueType::All: shown.reserve(line->Name.size() + line->Content.size()); return;
  }
}

engine::ui::Text* FirstActiveText(engine::SceneObject& actor) { return actor.GetComponentInChildren<engine::ui::Text>(false); }

// The typing shows a longer text only when a letter is added: the label takes the typed part
// straight from the whole text, and a frame that adds none leaves it as it is and copies nothing.
void ShowTyped(engine::ui::Text& label, std::string_view typed) { label.SetText(typed); }

}  // namespace

// Counts the bytes that start a character, so "né" has 3 bytes and 2 letters. An accent stored as
// a code point of its own counts as a letter too.
size_t LetterCount(const std::string& text) {
  size_t letters = 0;
  for (const char c : text) {
    if (!IsContinuation(static_cast<unsigned char>(c))) ++letters;
  }
  return letters;
}

// Cuts just before the first byte of the letter after the last one wanted, so a character is not
// split. For "né!" and a count of 2, the scan stops at byte 3 and returns "né". A count of 0 gives
// an empty view and a count beyond the end gives the whole text. The view points into the caller's
// text, which has to outlive it.
std::string_view FirstLetters(std::string_view text, size_t count) {
  size_t letters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsContinuation(static_cast<unsigned char>(text[i]))) continue;
    if (letters == count) return text.substr(0, i);
    ++letters;
  }
  return text;
}

// Rounds to the nearest letter; in the default rounding mode halves go to the even number, so 5
// letters at 0.5 give 2 and 7 letters give 4. The upper limit keeps a fraction above 1 at the full
// text.
size_t TypedLetters(size_t letters, float fraction) {
  const double typed = std::nearbyint(static_cast<double>(letters) * static_cast<double>(fraction));
  // Written as a negation so that NaN also ends here. It must come before the cast, since turning
  // a negative double into size_t is undefined.
  if (!(typed > 0.0)) return 0;
  return std::min(letters, static_cast<size_t>(typed));
}

// ---- TextBubble ----

void TextBubble::DeclareFields(engine::FieldList<TextBubble>& fields) {
  fields.Add("Duration", &TextBubble::Duration)
      .Add("DeltaHeight", &TextBubble::DeltaHeight)
      .Add("image", &TextBubble::image)
      .Add("text", &TextBubble::text)
      .Add("target", &TextBubble::target);
}

// Takes the length in letters and sizes the bubble in rows of FONT_COUNT, rounding up. If
// FONT_COUNT were 10, a text of 23 letters would have 10 per row and 3 rows: the bubble floats 3 *
// 0.2 + 1.7 = 2.3 above its target, its width grows by 9 steps and its height by 5.
void TextBubble::OnInit(size_t length) {
  const size_t perLine = std::min<size_t>(length, FONT_COUNT);
  const size_t lines = (length + FONT_COUNT - 1) / FONT_COUNT;
  DeltaHeight = {0.0f, static_cast<float>(lines) * 0.2f + 1.7f, 0.0f};
  const float width = _startWidth + _deltaWidth * (static_cast<float>(perLine) - 1.0f);
  const float height = _startHeight + _deltaHeight * (2.0f * static_cast<float>(lines) - 1.0f);
  if (engine::ui::Image* bubble = image.Get()) {
    if (auto* rect = dynamic_cast<engine::ui::RectTransform*>(&bubble->GetTransform())) rect->SetSizeDelta({width, height});
  }
  if (engine::ui::Text* label = text.Get()) {
    if (auto* rect = dynamic_cast<engine::ui::RectTransform*>(&label->GetTransform())) {
      // The label takes the bubble's width but keeps its own height.
      rect->SetSizeDelta({width, rect->SizeDelta().y});
    }
  }
  GetSceneObject().SetActive(true);
  // Each call starts the display time afresh, so a bubble used for a second line stays for the
  // full Duration again.
  hideAt_ = Now(*this) + Duration;
}

// A negative hideAt_ means that no hiding is due. It is reset before the object is switched off,
// so one OnInit leads to one hiding.
void TextBubble::Update() {
  if (hideAt_ >= 0.0f && Now(*this) >= hideAt_) {
    hideAt_ = -1.0f;
    GetSceneObject().SetActive(false);
  }
}

// Keeps the bubble above its target and gives it the camera's rotation, so that it lies parallel
// to the screen. The current camera is asked for on each call, which lets the bubble follow a
// camera change. With no target or camera it stays where it was.
void TextBubble::LateUpdate() {
  engine::Transform* followed = target.Get();
  CGGlobal* global = GetSceneObject().GetComponentInParent<CGGlobal>(true);
  engine::Camera* camera = global != nullptr ? global->Current() : nullptr;
  if (followed == nullptr || camera == nullptr) return;
  GetTransform().SetPosition(followed->Position() + DeltaHeight);
  GetTransform().SetRotation(camera->GetTransform().Rotation());
}

void TextName::DeclareFields(engine::FieldList<TextName>& fields) {
  fields.Add("NameId", &TextName::NameId).Add("Name", &TextName::Name);
}

// Fills the label once. If the manager, the line or the label is missing, the label keeps the text
// it had.
void TextName::Awake() {
  if (!CGManager::HasInstance()) return;
  const CG::Dialogue* line = CGManager::Instance()->GetDialogueById(NameId);
  if (engine::ui::Text* label = Name.Get(); label != nullptr && line != nullptr) label->SetText(line->Name);
}

namespace Storyreel {

// ---- TextBubbleEvent ----

void TextBubbleEvent::DeclareFields(engine::FieldList<TextBubbleEvent>& fields) {
  fields.Add("textBubble", &TextBubbleEvent::textBubble)
      .Add("textValue", &TextBubbleEvent::textValue)
      .Add("realTextValue", &TextBubbleEvent::realTextValue)
      .Add("dialogueType", &TextBubbleEvent::dialogueType)
      .Add("initialTextValue", &TextBubbleEvent::initialTextValue);
  Helpers::RevertModes::DeclareFields(fields);
}

// Room is reserved here and in Initialize. Repeating it does no harm to the text, and the later
// call helps when the dialogue line could not be found at the first.
void TextBubbleEvent::Awake() { ReserveDialogue(textValue, dialogueType, realTextValue); }
void TextBubbleEvent::Initialize() { ReserveDialogue(textValue, dialogueType, realTextValue); }

void TextBubbleEvent::Show(size_t letters) {
  TextBubble* bubble = textBubble.Get();
  if (engine::ui::Text* label = bubble != nullptr ? bubble->text.Get() : nullptr) ShowTyped(*label, FirstLetters(realTextValue, letters));
}

// The text is fetched first because the bubble is sized by its letter count.
void TextBubbleEvent::Trigger(engine::SceneObject&) {
  FillDialogue(textValue, dialogueType, realTextValue);
  TextBubble* bubble = textBubble.Get();
  if (bubble == nullptr) return;
  bubble->OnInit(LetterCount(realTextValue));
  if (engine::ui::Text* label = bubble->text.Get()) {
    // Saved before the label is cleared, as ReverseTrigger puts this text back.
    initialTextValue = label->GetText();
    label->SetText("");
  }
}

// With 20 letters and a duration of 4, a time of 1 shows 5 letters. A zero duration shows the
// whole line instead of dividing by zero.
void TextBubbleEvent::UpdateTime(engine::SceneObject&, float time, float) {
  const float fraction = duration > 0.0f ? time / duration : 1.0f;
  Show(TypedLetters(LetterCount(realTextValue), fraction));
}

// Shows the full line whatever the last frame had reached. For an item with practically no
// duration the bubble is also sized and its display time started from here.
void TextBubbleEvent::End(engine::SceneObject&) {
  if (duration < 1e-5f) {
    if (TextBubble* bubble = textBubble.Get()) bubble->OnInit(LetterCount(realTextValue));
  }
  Show(LetterCount(realTextValue));
}

void TextBubbleEvent::ReverseTrigger(engine::SceneObject&) {
  TextBubble* bubble = textBubble.Get();
  if (engine::ui::Text* label = bubble != nullptr ? bubble->text.Get() : nullptr) label->SetText(initialTextValue);
}

// A jump to a time within the item runs the whole Trigger, which sizes the bubble again and
// empties the label; the letters for that time are put in by UpdateTime.
void TextBubbleEvent::SetTime(engine::SceneObject& actor, float time, float) {
  if (time > 0.0f && time <= duration) Trigger(actor);
}

// ---- TextGenerationEvent ----

void TextGenerationEvent::DeclareFields(engine::FieldList<TextGenerationEvent>& fields) {
  fields.Add("textValue", &TextGenerationEvent::textValue)
      .Add("realTextValue", &TextGenerationEvent::realTextValue)
      .Add("dialogueType", &TextGenerationEvent::dialogueType)
      .Add("initialTextValue", &TextGenerationEvent::initialTextValue);
  Helpers::RevertModes::DeclareFields(fields);
}

void TextGenerationEvent::Awake() { ReserveDialogue(textValue, dialogueType, realTextValue); }
void TextGenerationEvent::Initialize() { ReserveDialogue(textValue, dialogueType, realTextValue); }

void TextGenerationEvent::Trigger(engine::SceneObject& actor) {
  FillDialogue(textValue, dialogueType, realTextValue);
  // Has to come before the search for the label, which asks for an active one and would find
  // nothing under an inactive actor.
  if (!actor.ActiveSelf()) actor.SetActive(true);
  _TextComp = FirstActiveText(actor);
  if (engine::ui::Text* label = _TextComp.Get()) {
    initialTextValue = label->GetText();
    label->SetText("");
  }
}

void TextGenerationEvent::UpdateTime(engine::SceneObject& actor, float time, float) {
  // SetTime calls this method directly, so a jump into the middle can arrive without a Trigger.
  // The missing label shows that, and the preparation is made up for here.
  if (_TextComp.Get() == nullptr) Trigger(actor);
  const float fraction = duration > 0.0f ? time / duration : 1.0f;
  if (engine::ui::Text* label = _TextComp.Get()) {
    ShowTyped(*label, FirstLetters(realTextValue, TypedLetters(LetterCount(realTextValue), fraction)));
  }
}

void TextGenerationEvent::ReverseTrigger(engine::SceneObject&) {
  if (engine::ui::Text* label = _TextComp.Get()) label->SetText(initialTextValue);
}

// Time 0 and times past the duration are ignored, so a jump outside the item leaves the label as
// it is.
void TextGenerationEvent::SetTime(engine::SceneObject& actor, float time, float deltaTime) {
  if (time > 0.0f && time <= duration) UpdateTime(actor, time, deltaTime);
}

// ---- TextDegenerationEvent ----

void TextDegenerationEvent::DeclareFields(engine::FieldList<TextDegenerationEvent>& fields) {
  fields.Add("textValue", &TextDegenerationEvent::textValue);
  Helpers::RevertModes::DeclareFields(fields);
}

// Here textValue is no dialogue id: it receives the text on the label at this moment, which
// UpdateTime then shortens.
void TextDegenerationEvent::Trigger(engine::SceneObject& actor) {
  text_ = FirstActiveText(actor);
  if (engine::ui::Text* label = text_.Get()) textValue = label->GetText();
}

// Runs the typing backwards. With 10 letters, a duration of 2 and a time of 0.5, the fraction is
// 0.75, and 7.5 rounds to 8 letters still shown. A zero duration leaves none.
void TextDegenerationEvent::UpdateTime(engine::SceneObject&, float time, float) {
  const float fraction = duration > 0.0f ? 1.0f - time / duration : 0.0f;
  if (engine::ui::Text* label = text_.Get()) ShowTyped(*label, FirstLetters(textValue, TypedLetters(LetterCount(textValue), fraction)));
}

// Clears the label outright, so no letter is left over from the rounding of the last frame.
void TextDegenerationEvent::End(engine::SceneObject&) {
  if (engine::ui::Text* label = text_.Get()) label->SetText("");
}

void TextDegenerationEvent::SetTime(engine::SceneObject& actor, float time, float deltaTime) {
  if (time > 0.0f && time <= duration) UpdateTime(actor, time, deltaTime);
}

// ---- SetStopEvent ----

void SetStopEvent::DeclareFields(engine::FieldList<SetStopEvent>& fields) {
  fields.Add("StopButton", &SetStopEvent::StopButton)
      .Add("_MaxCount", &SetStopEvent::_MaxCount)
      .Add("_DisTime", &SetStopEvent::_DisTime);
  Helpers::RevertModes::DeclareFields(fields);
}

// The first actor serves as the jump button; without actors the reference stays empty.
void SetStopEvent::Awake() {
  const std::vector<engine::Transform*> actors = GetActors();
  _Btn_Jump = actors.empty() ? nullptr : &actors.front()->GetSceneObject();
}

void SetStopEvent::ListenTo(engine::SceneObject& object, bool stop) {
  // Only Trigger listens, to two buttons, after letting go of the ones before.
  if (listeningCount_ == listening_.size()) return;
  // The click handler captures a handle and not a bare this, because the button can outlive the
  // item. A click after that finds null and does nothing.
  engine::Handle<SetStopEvent> self(this);
  auto handler = [self, stop] {
    if (SetStopEvent* item = self.Get()) stop ? item->StopClick() : item->JumpClick();
  };
  if (auto* button = object.GetComponent<engine::ui::Button>()) {
    // This kind of button holds a list of listeners, so the token is kept to take off just this
    // one. A GButton has a single OnClick slot: setting it replaces what was there, and
    // RemoveListeners empties it.
    listening_[listeningCount_++] = {&object, button->OnClick().AddListener(handler), true};
  } else if (auto* gbutton = object.GetComponent<GButton>()) {
    gbutton->OnClick = [handler](engine::SceneObject*) { handler(); };
    listening_[listeningCount_++] = {&object, 0, false};
  }
}

// Looks each button up again through its handle and skips objects that are gone. The list is
// emptied at the end, so calling it again has no effect.
void SetStopEvent::RemoveListeners() {
  for (size_t i = 0; i < listeningCount_; ++i) {
    const Listening& entry = listening_[i];
    engine::SceneObject* object = entry.object.Get();
    if (object == nullptr) continue;
    if (entry.toolkit) {
      if (auto* button = object->GetComponent<engine::ui::Button>()) button->OnClick().RemoveListener(entry.token);
    } else if (auto* gbutton = object->GetComponent<GButton>()) {
      gbutton->OnClick = nullptr;
    }
  }
  listening_ = {};
  listeningCount_ = 0;
}

// Letting go of the old listeners first keeps a repeated Trigger from counting each click twice
// and frees both places in the list. The actor's own button counts clicks, the stop button ends
// the cut-scene.
void SetStopEvent::Trigger(engine::SceneObject& actor) {
  RemoveListeners();
  ListenTo(actor, false);
  if (engine::SceneObject* stop = StopButton.Get()) ListenTo(*stop, true);
}

// Shows the stop button and opens a time window that each click starts anew. With _DisTime at 3, a
// click at second 10 sets the reset to 13, and another at 12 moves it to 15.
void SetStopEvent::JumpClick() {
  ++_ClickCount;
  if (engine::SceneObject* stop = StopButton.Get()) stop->SetActive(true);
  resetAt_ = Now(*this) + _DisTime;
}

// The listeners and the pending reset go before the cut-scene is stopped, so no further click
// reaches this item and Update does not hide the button later.
void SetStopEvent::StopClick() {
  RemoveListeners();
  resetAt_ = -1.0f;
  _ClickCount = 0;
  if (Cutscene* cutscene = CurrentCutscene()) cutscene->Stop();
}

// When the window has passed without a new click, counting starts again from zero and the stop
// button disappears.
void SetStopEvent::Update() {
  if (resetAt_ >= 0.0f && Now(*this) >= resetAt_) {
    resetAt_ = -1.0f;
    _ClickCount = 0;
    if (engine::SceneObject* stop = StopButton.Get()) stop->SetActive(false);
  }
}

// Escape stands in for both buttons, provided the manager forbids input and allows skipping. With
// _MaxCount at 1, the first press acts as a jump click and raises the count to 1; a second press
// within the window finds the count reached and stops the cut-scene. After the window the count is
// back at 0 and the next press only shows the button again.
void SetStopEvent::LateUpdate() {
  if (!CGManager::HasInstance()) return;
  const CGManager& manager = *CGManager::Instance();
  if (!manager.IsForbidInput() || !manager.CanSkip() || !GetEngine().GetInput().GetKeyDown(engine::KeyCode::Escape)) return;
  if (_ClickCount != _MaxCount) {
    JumpClick();
  } else {
    StopClick();
  }
}

// ---- SetSkipEvent ----

void SetSkipEvent::DeclareFields(engine::FieldList<SetSkipEvent>& fields) {
  fields.Add("setRunTime", &SetSkipEvent::setRunTime);
  Helpers::RevertModes::DeclareFields(fields);
}

// Without both a RectTransform and a button on the actor an error is logged and nothing is
// listened to.
void SetSkipEvent::Trigger(engine::SceneObject& actor) {
  auto* button = actor.GetComponent<engine::ui::Button>();
  if (dynamic_cast<engine::ui::RectTransform*>(&actor.GetTransform()) == nullptr || button == nullptr) {
    NiloDebuger::LogErrorFormat("SetSkipEvent: {0} has no RectTransform with a button", actor.Name());
    return;
  }
  engine::Handle<SetSkipEvent> self(this);
  button_ = &actor;
  clickAction = button->OnClick().AddListener([self] {
    SetSkipEvent* item = self.Get();
    if (item == nullptr) return;
    if (Cutscene* cutscene = CurrentCutscene()) cutscene->SetRunningTime(item->setRunTime);
    item->End(*item->button_.Get());
  });
}

// Reached from the timeline or from a click, whichever comes first. Token 0 means that no listener
// is held, so a later End finds nothing to remove.
void SetSkipEvent::End(engine::SceneObject&) {
  engine::SceneObject* object = button_.Get();
  auto* button = object != nullptr ? object->GetComponent<engine::ui::Button>() : nullptr;
  if (button != nullptr && clickAction != 0) button->OnClick().RemoveListener(clickAction);
  clickAction = 0;
}

// ---- Fades ----

void ScreenFade::DeclareFields(engine::FieldList<ScreenFade>& fields) {
  fields.Add("image", &ScreenFade::image).Add("From", &ScreenFade::From).Add("To", &ScreenFade::To);
}

void ScreenFade::SetImage(bool enabled) {
  if (engine::ui::Image* picture = image.Get()) picture->SetEnabled(enabled);
}

// Shows the image in its start colour at once, so the first frame does not carry a colour left
// from earlier use.
void ScreenFade::Trigger() {
  const CGGlobal* global = CGManager::HasInstance() ? CGManager::Instance()->CurCGGlobal() : nullptr;
  // In the game camera the fade must be drawn by the UI camera to cover the scene.
  if (PlacesOnUiLayer() && global != nullptr && global->cameraType == CGGlobal::CameraType::GameCamera) {
    GetSceneObject().SetLayer(engine::LayerMask::NameToLayer("UI"));
  }
  if (engine::ui::Image* picture = image.Get()) {
    picture->SetEnabled(true);
    picture->SetColor(From);
  }
}

// Blends each colour channel in a straight line. From alpha 1 to alpha 0 over 2 seconds, a time of
// 0.5 gives t = 0.25 and an alpha of 0.75. A zero duration goes straight to the end colour.
void ScreenFade::UpdateTime(float time, float) {
  const float t = duration > 0.0f ? std::clamp(time / duration, 0.0f, 1.0f) : 1.0f;
  if (engine::ui::Image* picture = image.Get()) picture->SetColor(From + (To - From) * t);
}

// The image is switched off when the fade is over, so the end colour does not stay on the screen.
void ScreenFade::End() { SetImage(false); }
void ScreenFade::ReverseTrigger() { SetImage(false); }

// Playing backwards enters the item at its end, hence the image returns in the end colour and not
// in From.
void ScreenFade::ReverseEnd() {
  if (engine::ui::Image* picture = image.Get()) {
    picture->SetEnabled(true);
    picture->SetColor(To);
  }
}

// Decides only whether the image is visible; its colour is left to UpdateTime. Both ends of the
// range count as inside, unlike in the text items, which ignore time 0.
void ScreenFade::SetTime(float time, float) {
  engine::ui::Image* picture = image.Get();
  if (picture == nullptr) return;
  const bool inside = time >= 0.0f && time <= duration;
  if (!inside && picture->Enabled()) picture->SetEnabled(false);
  if (inside) picture->SetEnabled(true);
}

void ScreenFade::Stop() { SetImage(false); }

// ---- Show, hide and particles ----

void DisableGameObject::CacheState(std::vector<Helpers::RevertInfo>& records) {
  for (engine::Transform* actor : GetActors()) records.push_back(Helpers::RevertInfo::Active(*this, actor->GetSceneObject()));
}

void PlayParticleSystemEvent::Trigger(engine::SceneObject& actor) {
  // Comes first, because particles of an inactive object are not shown.
  actor.SetActive(true);
  if (auto* system = actor.GetComponent<engine::ParticleSystem>()) system->Play(true);
}

// Ends the emission only: particles already in the air live out their time, and the actor stays
// active.
void PlayParticleSystemEvent::Reverse(engine::SceneObject& actor) {
  if (auto* system = actor.GetComponent<engine::ParticleSystem>()) system->Stop(true, engine::ParticleSystemStopBehavior::StopEmitting);
}

void StopParticleSystemEvent::Trigger(engine::SceneObject& actor) {
  actor.SetActive(false);
  if (auto* system = actor.GetComponent<engine::ParticleSystem>()) system->Stop(true, engine::ParticleSystemStopBehavior::StopEmitting);
}

void StopParticleSystemEvent::Reverse(engine::SceneObject& actor) {
  // An inactive object shows no particles: the actor comes back with its system.
  actor.SetActive(true);
  if (auto* system = actor.GetComponent<engine::ParticleSystem>()) system->Play(true);
}

}  // namespace Storyreel
}  // namespace client
