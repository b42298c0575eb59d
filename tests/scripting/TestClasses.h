// Small host classes bound only by the tests: a base and a derived class with methods, overloads
// and properties, to drive the class metatables and the glue.
#pragma once

#include <string>

#include "scripting/HostClass.h"
#include "scripting/LuaGlue.h"
#include "scripting/LuaScriptMgr.h"

namespace client::test {

struct Animal {
  std::string name = "rex";
  int legs = 4;
  bool alive = true;
};
struct Dog : Animal {
  int barks = 0;
};

inline const HostClass kAnimalClass{"Animal", "test.Animal", nullptr};
inline const HostClass kDogClass{"Dog", "test.Dog", &kAnimalClass};
inline const HostClass kStoneClass{"Stone", "test.Stone", nullptr};

// Liveness of test objects: slot 1 is alive while `animalsAlive` says so.
inline bool animalsAlive = true;
inline bool AnimalAlive(std::uint32_t, std::uint32_t) { return animalsAlive; }

}  // namespace client::test

namespace client {
template <>
struct LuaClassOf<test::Animal> {
  static const HostClass& Type() { return test::kAnimalClass; }
  static HostObject Wrap(test::Animal* a) {
    return HostObject::Tracked(a, test::kAnimalClass, &test::AnimalAlive, 1, 1);
  }
};
template <>
struct LuaClassOf<test::Dog> {
  static const HostClass& Type() { return test::kDogClass; }
  static HostObject Wrap(test::Dog* d) {
    return HostObject::Tracked(d, test::kDogClass, &test::AnimalAlive, 1, 1);
  }
};
}  // namespace client

namespace client::test {

inline std::string Speak(Animal* self, const std::string& word) { return self->name + ":" + word; }
inline int Legs(Animal* self) { return self->legs; }
inline void SetLegs(Animal* self, int legs) { self->legs = legs; }
inline std::string Name(Animal* self) { return self->name; }
inline void Bark(Dog* self) { ++self->barks; }
inline double MoveXYZ(Dog*, double x, double y, double z) { return x + y + z; }
inline double MoveVector(Dog*, glm::vec3 v) { return 100 + v.x + v.y + v.z; }
inline int Twice(int value) { return value * 2; }
inline std::string Greet(Dog*, const std::string& word, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += word;
  return text;
}

inline const LuaMethod kAnimalMethods[] = {
    {"Speak", &LuaGlue::Method<&Speak>},
};
inline const LuaField kAnimalFields[] = {
    {"legs", &LuaGlue::Getter<"legs", &Legs>, &LuaGlue::Setter<"legs", &SetLegs>},
    {"name", &LuaGlue::Getter<"name", &Name>, nullptr},
};
inline const LuaMethod kDogMethods[] = {
    {"Bark", &LuaGlue::Method<&Bark>},
    {"Move", &LuaGlue::Overloads<&MoveXYZ, &MoveVector>},
    {"Greet", &LuaGlue::Method<&Greet>},
    {"New", &LuaGlue::Static<&Twice>},
};

inline void RegisterTestClasses(lua_State* L) {
  // The derived class first: its base's metatable is made empty and filled later.
  LuaScriptMgr::RegisterLib(L, "Dog", kDogClass, kDogMethods, {}, &kAnimalClass);
  LuaScriptMgr::RegisterLib(L, "zoo.Animal", kAnimalClass, kAnimalMethods, kAnimalFields, nullptr);
}

}  // namespace client::test
