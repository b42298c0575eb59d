/*
 * Gives access to six optional body parts by number and can put their enabled flags back as they
 * were. Awake records the flags, so it must run before anything toggles a part and before Revert.
 */
#include "entity/BodyPartCollector.h"

#include <string>

#include "core/NiloDebuger.h"

namespace client {
namespace {

using Part = engine::Handle<engine::Component> BodyPartCollector::*;
// The order is fixed: entry k belongs to id k + 1, to _RevertInfos[k] and to the field name built
// in DeclareFields.
constexpr Part kParts[] = {
    &BodyPartCollector::_ExPart1, &BodyPartCollector::_ExPart2, &BodyPartCollector::_ExPart3,
    &BodyPartCollector::_ExPart4, &BodyPartCollector::_ExPart5, &BodyPartCollector::_ExPart6,
};

std::string BodyPartName(std::int32_t id) {
  if (id >= 1 && id <= 6) {
    return "ExPart" + std::to_string(id);
  }
  return std::to_string(id);
}

}  // namespace

engine::Component* BodyPartCollector::Part(int index) const { return (this->*kParts[index]).Get(); }

void BodyPartCollector::Awake() {
  for (int k = 0; k < 6; ++k) {
    const engine::Component* part = Part(k);
    // A missing part is recorded as disabled, so one assigned later is switched off by Revert.
    _RevertInfos[static_cast<std::size_t>(k)] = part != nullptr && part->Enabled();
  }
}

engine::Component* BodyPartCollector::GetRenderById(BodyPartEnum id) const {
  const auto number = static_cast<std::int32_t>(id);
  if (number < 1 || number > 6) {
    NiloDebuger::LogError("error occur in GetRenderById id = " + BodyPartName(number));
    return nullptr;
  }
  return Part(number - 1);
}

void BodyPartCollector::Revert() {
  for (int k = 0; k < 6; ++k) {
    if (engine::Component* part = Part(k)) {
      part->SetEnabled(_RevertInfos[static_cast<std::size_t>(k)]);
    }
  }
}

void BodyPartCollector::DeclareFields(engine::FieldList<BodyPartCollector>& fields) {
  for (int k = 0; k < 6; ++k) {
    fields.Add("_ExPart" + std::to_string(k + 1), kParts[k]);
  }
}

}  // namespace client
