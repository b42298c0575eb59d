// The entity layer's component types, registered under the names the templates and the scripts'
// class ids use.
#pragma once

namespace client {

class EntityTypes {
 public:
  // Idempotent; every user of the layer calls it before making or naming its components.
  static void Register();
};

}  // namespace client
