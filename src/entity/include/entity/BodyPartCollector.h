// Up to six optional extra part renderers of a model (a cloak, a quiver, a mask) that the scripts
// may hide or show; the entity model cache reverts them before it parks or destroys a model, so a
// reused model shows its parts as authored.
#pragma once

#include <array>
#include <cstdint>

#include "assets/IRecyclable.h"
#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"

namespace client {

enum class BodyPartEnum : std::int32_t {
  ExPart1 = 1,
  ExPart2 = 2,
  ExPart3 = 3,
  ExPart4 = 4,
  ExPart5 = 5,
  ExPart6 = 6,
  MaxCount = 6,
};

class BodyPartCollector : public engine::Component, public IRecyclable {
 public:
  // The part renderer numbered 1 to 6 (null when empty); any other id logs an error.
  engine::Component* GetRenderById(BodyPartEnum id) const;
  // Puts every part back to the enabled state it had when the model was made.
  void Revert();
  bool RevertInfo(int index) const { return _RevertInfos.at(static_cast<std::size_t>(index)); }

  void OnRecycle() override { Revert(); }
  bool TicksEachFrame() const override { return false; }
  static void DeclareFields(engine::FieldList<BodyPartCollector>& fields);

  // Renderers of the model; any component type whose enabled flag shows or hides the part.
  engine::Handle<engine::Component> _ExPart1;
  engine::Handle<engine::Component> _ExPart2;
  engine::Handle<engine::Component> _ExPart3;
  engine::Handle<engine::Component> _ExPart4;
  engine::Handle<engine::Component> _ExPart5;
  engine::Handle<engine::Component> _ExPart6;

 protected:
  void Awake() override;

 private:
  engine::Component* Part(int index) const;
  std::array<bool, 6> _RevertInfos{};
};

}  // namespace client
