#include "support/FrameHarness.h"

#include <cmath>
#include <cstdlib>
#include <system_error>

#include "engine/SceneObject.h"
#include "engine/Transform.h"

namespace support {
namespace {

std::filesystem::path MakeRunDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "frame-harness.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

void DescribeObject(const engine::SceneObject& object, int depth, std::string& out) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += object.Name();
    if (!object.ActiveSelf()) out += " (inactive)";
    out += '\n';
    const engine::Transform& t = object.GetTransform();
    for (size_t i = 0; i < t.ChildCount(); ++i) DescribeObject(t.GetChild(i)->GetSceneObject(), depth + 1, out);
}

}  // namespace

FrameHarness::FrameHarness(HarnessOptions options)
    : runDir_(MakeRunDir()),
      logSubscription_([this](const std::string& condition, const std::string&, engine::LogType type) {
          log_.push_back(std::string(engine::LogTypeName(type)) + ": " + condition);
      }) {
    engine::EngineSettings settings;
    settings.fixedStep = options.fixedStep;
    settings.randomSeed = options.randomSeed;
    engine_ = std::make_unique<engine::Engine>(settings);
    auto& app = engine_->GetApplication();
    app.SetPersistentDataPath(runDir_);
    app.SetTemporaryCachePath(runDir_ / "cache");
    if (!options.resourceRoot.empty()) {
        engine_->GetResources().SetRoot(options.resourceRoot);
        app.SetDataPath(options.resourceRoot);
    }
}

FrameHarness::~FrameHarness() {
    engine_.reset();
    logSubscription_.Reset();
    std::error_code ec;
    if (!runDir_.empty()) std::filesystem::remove_all(runDir_, ec);
}

int FrameHarness::Step(int frames) {
    int run = 0;
    while (run < frames && engine_->Step()) ++run;
    return run;
}

int FrameHarness::StepSeconds(float seconds) {
    const float step = engine_->FixedStep();
    const int frames = static_cast<int>(std::ceil(seconds / step - 1e-4f));
    return Step(frames);
}

void FrameHarness::RaiseQuit() {
    engine_->Quit();
    engine_->Step();
}

std::string FrameHarness::Describe() const {
    std::string out;
    const auto& scenes = engine_->GetSceneManager();
    for (size_t i = 0; i < scenes.SceneCount(); ++i) {
        for (const engine::SceneObject* root : scenes.GetSceneAt(i).RootObjects()) DescribeObject(*root, 0, out);
    }
    for (const engine::SceneObject* root : scenes.DontDestroyOnLoadScene().RootObjects()) DescribeObject(*root, 0, out);
    return out;
}

bool FrameHarness::LogContains(std::string_view text) const {
    for (const std::string& line : log_) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace support
