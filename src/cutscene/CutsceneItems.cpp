#include "cutscene/CutsceneItems.h"

#include "camera/cutscene/timeline/Registration.h"
#include "cutscene/CGEntity.h"
#include "cutscene/CGGlobal.h"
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
}

}  // namespace client::Storyreel
