// How the timeline finds the cut-scene being played. The cut-scene manager answers it once it
// exists; until then the answer is the cut-scene that last started playing.
#pragma once

#include <functional>

namespace client::Storyreel {

class Cutscene;

struct CurrentCutscene {
  static inline std::function<Cutscene*()> CurCutscene;

  static Cutscene* Get();
  static void NoteStarted(Cutscene& cutscene);
  static void Reset();
};

}  // namespace client::Storyreel
