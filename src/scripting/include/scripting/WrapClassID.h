// The numeric class ids by which the scripts name bound classes in component queries
// (`obj:GetComponent(23)` asks for the effect slot class). Slots 0 to 59 are filled at binding;
// slot 60 stays empty.
#pragma once

#include <array>
#include <string_view>

#include "scripting/HostClass.h"

namespace client {

class WrapClassID {
 public:
  static constexpr int kSlotCount = 61;

  // Fills slots 0 to 59 from the class table, in id order.
  static void Register();
  // The class of slot id; null for id < 0, id >= 61 or an empty slot.
  static const HostClass* GetClassType(int id);
  // The id of a bound class, -1 when it has none.
  static int GetClassId(const HostClass& type);

  // The Lua name of every class with an id, in id order (slot 60 has none).
  static const std::array<std::string_view, 60>& ClassNames();
};

}  // namespace client
