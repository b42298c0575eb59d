// A sound manager on a stepped engine, over the sound engine's stand-in with banks served from
// memory, and the two configuration records the start-up component would own.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "core/LogLevel.h"
#include "core/NiloDebuger.h"
#include "core/scene/Main.h"
#include "engine/Transform.h"
#include "platform/SoundEngine.h"
#include "sound/CWwiseBankMan.h"
#include "sound/ISoundMan.h"
#include "sound/SoundConfigFiles.h"
#include "sound/WwiseSoundMan.h"
#include "support/FrameHarness.h"

namespace soundtest {

// A bank holding `events`, each lasting `seconds`; "loop:" before a name makes it loop.
inline std::string BankJson(std::initializer_list<std::string> events, float seconds = 1.0f) {
  // With {"Hit", "loop:Long"} and 5 seconds the result is {"events": {"Hit": {"duration":
  // 5.000000}, "Long": {"duration": 5.000000, "loop": true}}}. Names go in unescaped, so they must
  // hold no quotes or backslashes.
  std::string json = R"({"events": {)";
  bool first = true;
  for (std::string name : events) {
    // Searching backwards from position 0 can match only at the very start, so "loop:" later in a
    // name stays part of it.
    const bool loop = name.rfind("loop:", 0) == 0;
    if (loop) name = name.substr(5);
    json += (first ? "" : ",") + std::string("\"") + name + "\": {\"duration\": " + std::to_string(seconds) +
            (loop ? ", \"loop\": true" : "") + "}";
    first = false;
  }
  return json + "}}";
}

class SoundFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    client::NiloDebuger::SetGameLogLevel(client::LogLevel::All);
    client::RegisterSoundTypes();
    client::Main::Reset();
    client::CWwiseBankMan::ClearInstance();
    sound = &platform::SoundEngineStandIn();
    sound->Reset();
    sound->SetClock({});
    // The map is searched on each read, so a bank added after SetUp is still found; an unknown
    // path reads as nullopt.
    sound->SetFileReader([this](const std::string& path) -> std::optional<std::string> {
      const auto found = files.find(path);
      if (found == files.end()) return std::nullopt;
      return found->second;
    });
    client::SoundServices& services = client::SoundServices::Current();
    services = {};
    services.bankConfig = [this] { return &banks; };
    services.soundConfig = [this] { return &config; };
    // Reads the member at call time: null until Start has run.
    services.soundMan = [this] { return static_cast<client::ISoundMan*>(man); };
  }
  void TearDown() override {
    // A test may have destroyed the manager already. It goes first, while the services and the
    // file reader are still in place.
    if (man != nullptr && man->IsAlive()) engine::Object::DestroyImmediate(&man->GetSceneObject());
    client::CWwiseBankMan::ClearInstance();
    // The service functions capture this fixture and must not outlive it; the same holds for the
    // file reader below.
    client::SoundServices::Current() = {};
    client::Main::Reset();
    sound->SetFileReader({});
    sound->Reset();
  }

  // The manager made and initialised as start-up does.
  client::WwiseSoundMan& Start() {
    // Assigned before Init runs, so the soundMan service already answers with it during start-up.
    man = client::WwiseSoundMan::Instance();
    man->StartRoutine(man->Init());
    h.Step(2);
    return *man;
  }
  void AddBank(const std::string& path, std::initializer_list<std::string> events, float seconds = 1.0f) {
    // A second call with the same path replaces the bank, as tests do to give Init.bnk other
    // events.
    files["Sound/" + path] = BankJson(events, seconds);
  }
  // A localized bank is served from a language folder: "Login.bnk" here pairs with
  // AddBank("English(US)/Login.bnk").
  static client::CBankConfigEntry Bank(std::string name, std::string navmesh = {}, bool localized = false) {
    return {std::move(name), std::move(navmesh), localized};
  }
  std::vector<std::string> Loaded() const {
    std::vector<std::string> names;
    for (const auto& [key, entry] : client::CWwiseBankMan::Instance().Loaded()) names.push_back(key);
    return names;
  }
  // The host player stands at `at`.
  engine::Transform& Host(glm::vec3 at) {
    engine::SceneObject& host = h.CreateObject("Host");
    host.GetTransform().SetPosition(at);
    client::Main::HostPalyer = engine::Handle<engine::Transform>(&host.GetTransform());
    return host.GetTransform();
  }

  support::FrameHarness h;
  platform::StandInSoundEngine* sound = nullptr;
  std::map<std::string, std::string> files;
  // Handed out by pointer, as is config, so edits made after Start are visible to the manager.
  client::WwiseBankConfigParams banks;
  client::WwiseSoundConfigParams config;
  client::WwiseSoundMan* man = nullptr;
};

}  // namespace soundtest
