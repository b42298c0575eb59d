/*
 * Answers which cutscene is current: the CurCutscene hook decides whenever it is set, even if it
 * gives null, and otherwise the last started one counts.
 */
#include "timeline/CurrentCutscene.h"

#include "timeline/Cutscene.h"
#include "engine/Handle.h"

namespace client::Storyreel {

namespace {
engine::Handle<Cutscene>& LastStarted() {
  static engine::Handle<Cutscene> last;
  return last;
}
}  // namespace

Cutscene* CurrentCutscene::Get() {
  if (CurCutscene) return CurCutscene();
  return LastStarted().Get();
}

void CurrentCutscene::NoteStarted(Cutscene& cutscene) { LastStarted() = &cutscene; }

void CurrentCutscene::Reset() {
  CurCutscene = nullptr;
  LastStarted() = nullptr;
}

}  // namespace client::Storyreel
