// The memory census files developers read when hunting a leak on a device: the scene objects,
// the components, the textures and the materials the engine holds, each written to a text file
// of the document directory when Lua asks for it.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "engine/bundles/ObjectCensus.h"

namespace client {

class EngineMemoryDump {
 public:
  struct STextureInfo {
    std::string name;
    engine::TextureFormat format = engine::TextureFormat::RGBA32;
    int width = 0;
    int height = 0;
    bool operator==(const STextureInfo&) const = default;
  };
  struct SGameObjectInfo {
    int instanceId = 0;
    std::string name;
    std::string fullName;
  };

  // Each writer replaces the file with a new census. The file is written under a temporary name
  // and renamed when complete, so a census that fails (std::runtime_error) leaves the previous
  // file, or none, never half of one. The object census also counts the start-up component's
  // frame and late timers, which the caller reads.
  static void DumpGameObjects(const std::string& fileName, int timerCount, int lateTimerCount);
  static void DumpComponents(const std::string& fileName);
  static void DumpTextures(const std::string& fileName);
  static void DumpMaterials(const std::string& fileName);

  // The file name of a census kind (0 objects, 1 components, 2 textures, 3 materials) at a local
  // time, as "COMPONENT-12-5_9_7_3.txt"; "" for any other kind.
  static std::string FileName(int kind, const std::tm& localTime);

  // "name:\t\tcount".
  static std::string GetCountString(std::string_view name, int count);
  // The object's name and each ancestor's up to the root ("Arm -> Body -> Hero"); `topName`
  // receives the root's name.
  static std::string GetGameObjectFullName(const engine::ObjectCensus& census, int object, std::string& topName);
};

}  // namespace client
