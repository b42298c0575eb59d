// The bundle reader and the asset decoder of every kind over arbitrary bytes. A refusal says
// why; a bundle that opens gives its payloads, each of which decodes or says why, and encoding
// what was read makes a bundle that reads back the same. The bytes are also decoded as the payload
// of every kind, since a bundle's payloads are where hostile content would sit.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "engine/bundles/AssetCodec.h"
#include "engine/bundles/AssetKind.h"
#include "engine/bundles/BundleFile.h"

namespace {

[[noreturn]] void Fail(const std::string& why) { fuzz::Fail("bundle fuzzer", why); }

constexpr engine::AssetKind kKinds[] = {
    engine::AssetKind::Text,          engine::AssetKind::Template,  engine::AssetKind::Texture,
    engine::AssetKind::Material,      engine::AssetKind::AnimationClip, engine::AssetKind::AudioClip,
    engine::AssetKind::Mesh,          engine::AssetKind::Manifest,  engine::AssetKind::Cubemap,
};

void Decode(const engine::BundleEntry& entry, const std::string& payload) {
  std::string error;
  if (engine::AssetCodec::Decode(entry, payload, error) == nullptr && error.empty())
    Fail("an asset refused without a reason: " + entry.name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const engine::AssetKind kind : kKinds) Decode(engine::BundleEntry{"Fuzz/Asset", kind}, bytes);

  const std::string path = fuzz::WorkDir() + "/input.bundle";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  std::string error;
  const auto file = engine::BundleFile::Open(path, error);
  if (!file) {
    if (error.empty()) Fail("a bundle refused without a reason");
    return 0;
  }
  std::vector<engine::BundleSource> sources;
  for (const engine::BundleEntry& entry : file->Entries()) {
    const auto payload = file->ReadPayload(entry, error);
    if (!payload) {
      if (error.empty()) Fail("a payload refused without a reason: " + entry.name);
      continue;
    }
    Decode(entry, *payload);
    sources.push_back({entry.name, entry.kind, *payload});
  }
  const std::string rebuilt = fuzz::WorkDir() + "/rebuilt.bundle";
  std::ofstream(rebuilt, std::ios::binary | std::ios::trunc) << engine::BundleFile::Encode(file->BundleName(), sources);
  const auto reread = engine::BundleFile::Open(rebuilt, error);
  if (!reread) Fail("a rebuilt bundle does not open: " + error);
  // A name given twice is looked up as its first entry, in the rebuilt bundle as in the original.
  std::set<std::string> seen;
  for (const engine::BundleSource& source : sources) {
    if (!seen.insert(source.name).second) continue;
    const engine::BundleEntry* entry = reread->Find(source.name);
    if (entry == nullptr || entry->kind != source.kind) Fail("a rebuilt bundle lost " + source.name);
    if (reread->ReadPayload(*entry, error) != source.payload) Fail("a rebuilt bundle changed " + source.name);
  }
  return 0;
}
