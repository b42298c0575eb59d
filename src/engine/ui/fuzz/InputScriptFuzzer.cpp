// The input file reader over arbitrary text. A refusal says why; a file that reads makes no more
// steps than a file may, and the steps of its first frames apply to an input state.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "engine/Input.h"
#include "engine/ui/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto script = engine::ui::InputScript::Parse(text, error);
  if (!script) {
    if (error.empty()) fuzz::Fail("input script fuzzer", "a file refused without a reason");
    return 0;
  }
  if (script->Steps().StepCount() > engine::ui::InputScript::kMaxSteps) fuzz::Fail("input script fuzzer", "a file past the step bound was read");
  engine::InputState state;
  for (int frame = 1; frame <= std::min(script->Steps().LastFrame(), 64); ++frame) script->Steps().Apply(state, frame);
  return 0;
}
