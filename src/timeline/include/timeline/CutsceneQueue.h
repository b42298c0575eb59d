// Plays a list of cut-scenes one after another, starting when it starts.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"

namespace client::Storyreel {

class Cutscene;

class CutsceneQueue : public engine::Component {
 public:
  std::vector<engine::Handle<Cutscene>> Cutscenes;

  int Index() const { return index; }
  static void DeclareFields(engine::FieldList<CutsceneQueue>& fields);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void PlayAt(int at);
  void OnFinished(Cutscene& cutscene);

  int index = 0;
  engine::Handle<Cutscene> subscribed_;
  uint64_t token_ = 0;
};

// Marks an object that starts a cut-scene; the scripts give it its meaning.
class CutsceneTrigger : public engine::Component {};

}  // namespace client::Storyreel
