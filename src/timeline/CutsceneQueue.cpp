/*
 * Plays the listed cutscenes one after another: PlayAt listens for the end of the cutscene it
 * starts, and that event moves on to the next index. An index out of range or an empty entry ends
 * the chain.
 */
#include "timeline/CutsceneQueue.h"

#include "timeline/Cutscene.h"

namespace client::Storyreel {

void CutsceneQueue::DeclareFields(engine::FieldList<CutsceneQueue>& fields) { fields.Add("Cutscenes", &CutsceneQueue::Cutscenes); }

void CutsceneQueue::Start() { PlayAt(0); }

void CutsceneQueue::PlayAt(int at) {
  if (Cutscene* previous = subscribed_.Get()) previous->CutsceneFinished.Remove(token_);
  subscribed_ = nullptr;
  index = at;
  if (at < 0 || at >= static_cast<int>(Cutscenes.size())) return;
  Cutscene* cutscene = Cutscenes[static_cast<size_t>(at)].Get();
  if (cutscene == nullptr) return;
  subscribed_ = cutscene;
  // Subscribing before Play means a finish raised during that call still advances the queue.
  token_ = cutscene->CutsceneFinished.Add([this](Cutscene& finished, const CutsceneEventArgs&) { OnFinished(finished); });
  cutscene->Play();
}

void CutsceneQueue::OnFinished(Cutscene& cutscene) {
  (void)cutscene;
  PlayAt(index + 1);
}

void CutsceneQueue::OnDestroy() {
  if (Cutscene* cutscene = subscribed_.Get()) cutscene->CutsceneFinished.Remove(token_);
}

}  // namespace client::Storyreel
