/*
 * Reads the shader names out of an object template without creating the component, and registers
 * ShaderList as a component type.
 */
#include "fx/post/ShaderList.h"

#include "engine/ComponentTypeRegistry.h"

namespace client {

std::optional<std::vector<std::string>> ShaderList::FromTemplate(const engine::ObjectTemplate& shaderListObj) {
  for (const engine::TemplateComponent& component : shaderListObj.Root().components) {
    if (component.type != "ShaderList") continue;
    const auto it = component.fields.find("Shaders");
    // The first ShaderList component decides: a missing or malformed field ends the search.
    if (it == component.fields.end() || !it->is_array()) return std::nullopt;
    std::vector<std::string> names;
    names.reserve(it->size());
    // A slot that is not a string becomes an empty name, so the indices still match the authored
    // array.
    for (const auto& slot : *it) names.push_back(slot.is_string() ? slot.get<std::string>() : std::string());
    return names;
  }
  return std::nullopt;
}

void ShaderList::DeclareFields(engine::FieldList<ShaderList>& fields) { fields.Add("Shaders", &ShaderList::Shaders); }

void ShaderList::RegisterType() {
  static const bool registered = [] {
    engine::ComponentTypeRegistry::Instance().Register<ShaderList>("ShaderList");
    return true;
  }();
  (void)registered;
}

}  // namespace client
