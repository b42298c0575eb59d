// Two costs every chat line and every visible entity pays. Rich text: translating the markup and
// filling the mesh of a 1,000-character line with 10 links and 10 emoji, beside generating the
// same drawn text with no markup to translate. Name plates: the late step of 500 plates under a
// still camera, beside a bare loop doing the same depth tests, and under a moving camera.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "RatioReporter.h"
#include "support/UiFixture.h"
#include "core/scene/Main.h"
#include "engine/physics/Camera.h"
#include "engine/ui/Text.h"
#include "ui/UiFrameworkTypes.h"
#include "ui/hud/CHUDFollowTarget.h"
#include "ui/text/GText.h"

namespace {

namespace ui = engine::ui;

// About 1,000 characters: ten blocks of words, each with one link and one emoji. `variant`
// changes one letter, so every iteration is a text change.
std::string ChatMarkup(char variant) {
  std::string text;
  for (int i = 0; i < 10; ++i) {
    text += "the caravan leaves at dawn from the east gate, bring water and rope ";
    text += "[l]#00FF00 Shop of the Seven Winds[-] ";
    text += "[e]" + std::to_string(1001 + i) + "[-] ";
  }
  text[0] = variant;
  return text;
}

template <class T>
T& AddText(uitest::UiScene& scene, const char* name) {
  auto& object = scene.h.CreateObject(name, &scene.canvas->GetTransform());
  ui::EnsureRectTransform(object).SetSizeDelta({600, 800});
  T& text = object.AddComponent<T>();
  text.SetFontSize(20);
  return text;
}

void BM_RichTextTranslateAndFill(benchmark::State& state) {
  client::RegisterUiFrameworkTypes();
  uitest::UiScene scene;
  client::GText& text = AddText<client::GText>(scene, "Rich");
  const std::string variants[2] = {ChatMarkup('t'), ChatMarkup('T')};
  text.SetText(variants[0]);
  text.Rebuild();
  if (text.TextLinkModels().size() != 10 || text.GraphicItemModels().size() != 10) {
    state.SkipWithError("the markup did not translate into 10 links and 10 emoji");
    return;
  }
  int i = 0;
  for (auto _ : state) {
    text.SetText(variants[++i & 1]);
    text.Rebuild();
    benchmark::DoNotOptimize(text.LastMesh().vertices.data());
  }
}

void BM_PlainTextFill(benchmark::State& state) {
  client::RegisterUiFrameworkTypes();
  uitest::UiScene scene;
  client::GText& rich = AddText<client::GText>(scene, "Rich");
  ui::Text& text = AddText<ui::Text>(scene, "Plain");
  // The baseline draws exactly what the rich text draws: its translated text.
  std::string drawn[2];
  for (int k = 0; k < 2; ++k) {
    rich.SetText(ChatMarkup(k == 0 ? 't' : 'T'));
    drawn[k] = rich.BuildText();
  }
  text.SetText(drawn[0]);
  text.Rebuild();
  rich.Rebuild();
  if (text.LastMesh().vertices.size() != rich.LastMesh().vertices.size()) {
    state.SkipWithError("the plain text does not draw as many vertices as the rich one");
    return;
  }
  int i = 0;
  for (auto _ : state) {
    text.SetText(drawn[++i & 1]);
    text.Rebuild();
    benchmark::DoNotOptimize(text.LastMesh().vertices.data());
  }
}

constexpr int kPlates = 500;

struct Plates {
  Plates() {
    client::CHUDFollowTarget::RegisterType();
    auto& eye = scene.h.CreateObject("MainCamera");
    camera = &eye.AddComponent<engine::Camera>();
    client::Main::Main3DCamera = camera;
    for (int i = 0; i < kPlates; ++i) {
      auto& entity = scene.h.CreateObject("Npc");
      entity.GetTransform().SetPosition({static_cast<float>(i % 25) - 12.0f, 0.0f, 3.0f + static_cast<float>(i / 25)});
      entities.push_back(&entity);
      auto& plate = scene.h.CreateObject("Plate", &scene.canvas->GetTransform());
      ui::EnsureRectTransform(plate);
      auto& follow = plate.AddComponent<client::CHUDFollowTarget>();
      follow.FollowTarget = &entity;
      follow.Offset = {0.0f, 2.0f, 0.0f};
      follows.push_back(&follow);
    }
    scene.h.Step();
  }
  ~Plates() { client::Main::Reset(); }
  int Writes() const {
    int writes = 0;
    for (const auto* f : follows) writes += f->TransformWrites();
    return writes;
  }
  uitest::UiScene scene;
  engine::Camera* camera = nullptr;
  std::vector<engine::SceneObject*> entities;
  std::vector<client::CHUDFollowTarget*> follows;
};

void BM_PlatesStillCamera(benchmark::State& state) {
  Plates plates;
  const int before = plates.Writes();
  for (auto _ : state) {
    for (auto* f : plates.follows) f->Follow();
  }
  if (plates.Writes() != before) state.SkipWithError("plates wrote their transforms under a still camera");
}

void BM_PlatesBareDepthTests(benchmark::State& state) {
  Plates plates;
  const engine::Transform& view = plates.camera->GetTransform();
  for (auto _ : state) {
    // What each plate must do at least: find its anchor and its depth, and test the range.
    const glm::vec3 eye = view.Position();
    const glm::vec3 forward = view.Forward();
    int visible = 0;
    for (auto* f : plates.follows) {
      const glm::vec3 anchor = f->FollowTarget.Get()->GetTransform().Position() + f->Offset;
      const float depth = glm::dot(anchor - eye, forward);
      visible += depth > client::CHUDFollowTarget::UI_CULL_NEAR_DIST && depth < client::CHUDFollowTarget::UI_CULL_FAR_DIST;
    }
    benchmark::DoNotOptimize(visible);
  }
}

void BM_PlatesMovingCamera(benchmark::State& state) {
  Plates plates;
  float z = 0.0f;
  for (auto _ : state) {
    z = z > 1.0f ? 0.0f : z + 0.05f;
    plates.camera->GetTransform().SetPosition({0.0f, 0.0f, z});
    for (auto* f : plates.follows) f->Follow();
  }
}

BENCHMARK(BM_RichTextTranslateAndFill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainTextFill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlatesStillCamera)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlatesBareDepthTests)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlatesMovingCamera)->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::RatioReporter& report) {
  bench::RatioReporter::PrintRatio("rich text, 1,000 characters with 10 links and 10 emoji / plain (aim 2)",
                                   report.Get("BM_RichTextTranslateAndFill"), report.Get("BM_PlainTextFill"));
  bench::RatioReporter::PrintRatio("500 plates, still camera / bare depth tests (aim 1.5)", report.Get("BM_PlatesStillCamera"),
                                   report.Get("BM_PlatesBareDepthTests"));
  bench::RatioReporter::PrintRatio("500 plates, moving camera / bare depth tests", report.Get("BM_PlatesMovingCamera"),
                                   report.Get("BM_PlatesBareDepthTests"));
}

}  // namespace

int main(int argc, char** argv) { return bench::RunWithRatios(argc, argv, PrintRatios); }
