// A test-scene component that runs a Lua chunk when it starts: the authored chunk asks the Lua API
// to load an object template from a test bundle and place a copy of it in the scene.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/FieldList.h"

namespace client {

class LoadCube final : public engine::Component {
 public:
  // The chunk a new component carries.
  static const char* const kDefaultChunk;

  LoadCube();
  static void RegisterType();
  static void DeclareFields(engine::FieldList<LoadCube>& fields);

  std::string lua_exp = kDefaultChunk;

 protected:
  void Start() override;
};

}  // namespace client
