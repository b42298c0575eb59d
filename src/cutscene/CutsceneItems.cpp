#include "cutscene/CutsceneItems.h"

#include "camera/cutscene/timeline/Registration.h"
#include "cutscene/CGEntity.h"
#include "cutscene/CGGlobal.h"
#include "cutscene/CutsceneTextItems.h"
#include "engine/ComponentTypeRegistry.h"

namespace client::Storyreel {

void SetParent::DeclareFields(engine::FieldList<SetParent>& fields) {
  fields.Add("parent", &SetParent::parent).Add("child", &SetParent::child);
  Helpers::RevertModes::DeclareFields(fields);
}

void SetParent::Trigger(engine::SceneObject& actor) {
  if (engine::SceneObject* target = parent.Get()) actor.GetTransform().SetParent(&target->GetTransform(), true);
}

void SetParent::CacheState(std::vector<Helpers::RevertInfo>& records) {
  for (engine::Transform* actor : GetActors()) {
    records.push_back(Helpers::RevertInfo::OfTransform(*this, *actor, Helpers::RevertValueType::Parent));
  }
}

void SetTransformEvent::DeclareFields(engine::FieldList<SetTransformEvent>& fields) {
  fields.Add("Transform", &SetTransformEvent::Transform);
  Helpers::RevertModes::DeclareFields(fields);
}

void RegisterCutsceneTypes() {
  static bool registered = false;
  if (registered) return;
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
  r.Register<ScreenFade, StoryreelGlobalAction>("ScreenFade");
  r.Register<FadeFromBlack, ScreenFade>("FadeFromBlack");
  r.Register<FadeToBlack, ScreenFade>("FadeToBlack");
  r.Register<DisableGameObject, StoryreelActorEvent>("DisableGameObject");
  r.Register<PlayParticleSystemEvent, StoryreelActorEvent>("PlayParticleSystemEvent");
  r.Register<StopParticleSystemEvent, StoryreelActorEvent>("StopParticleSystemEvent");
}

}  // namespace client::Storyreel
