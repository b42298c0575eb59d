// The list that ships in the shader bundle beside the shaders: the object template "ShaderList"
// carries this component, whose array names every shader of the bundle (an empty slot is null).
// The shader registry reads the array from the template without making an object of it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/ObjectTemplate.h"

namespace client {

class ShaderList final : public engine::Component {
 public:
  ShaderList() { RegisterType(); }
  bool TicksEachFrame() const override { return false; }

  // Slot by slot; an empty name is an empty slot.
  std::vector<std::string> Shaders;

  // The array of the root's ShaderList component; nothing when the template has no such
  // component or no array. Slots that are not names read as empty.
  static std::optional<std::vector<std::string>> FromTemplate(const engine::ObjectTemplate& shaderListObj);

  static void DeclareFields(engine::FieldList<ShaderList>& fields);
  static void RegisterType();
};

}  // namespace client
