// One chat line of 10 KB, 1 MB and 10 MB laid out by the rich-text widget (a 400 x 100 chat box,
// font size 20, the emoji atlas loaded): a line of emoji codes and a line of plain text of the
// same length, each into a fresh widget per iteration. Each run reports the most heap the layout
// held at once beyond what it started with, per byte of the line ("heap_per_byte"), and its time;
// the ratios that end the report are the emoji line against plain text per byte, and the largest
// line against the smallest per byte, which stay flat when the layout is linear in time and memory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "HeapPeak.h"
#include "RatioReporter.h"
#include "support/UiFixture.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "ui/UiFrameworkTypes.h"
#include "ui/text/CEmojiManager.h"
#include "ui/text/GText.h"

namespace {

namespace ui = engine::ui;

// Set when a line cannot be laid out; the program then ends with a failure status.
bool failed = false;

std::shared_ptr<client::GTextEmotionAssets> Atlas() {
  auto set = std::make_shared<client::GTextEmotionAssets>();
  set->SetSysEmojiCount(40);
  std::vector<client::GEmotionAsset> entries;
  for (int i = 0; i < 40; ++i) {
    client::GEmotionAsset e;
    e.IconName = "emoji_" + std::to_string(i);
    e.IconRect = {static_cast<float>(i * 16), 0.0f, 16.0f, 16.0f};
    entries.push_back(e);
  }
  set->SetEmotionAssets(std::move(entries));
  set->Bind(std::make_shared<engine::Texture2D>("EmojiAtlas", engine::TextureFormat::RGBA32, 1024, 32,
                                                std::vector<uint8_t>(1024 * 32 * 4, 255)));
  return set;
}

std::string LineOf(const std::string& part, std::size_t bytes) {
  std::string line;
  line.reserve(bytes + part.size());
  while (line.size() + part.size() <= bytes) line += part;
  return line;
}

void LayOut(benchmark::State& state, const std::string& part) {
  client::RegisterUiFrameworkTypes();
  const std::shared_ptr<client::GTextEmotionAssets> atlas = Atlas();
  client::CEmojiManager::Instance().SetLoader([atlas] { return atlas; });
  const std::string line = LineOf(part, static_cast<std::size_t>(state.range(0)));
  uitest::UiScene scene;
  double heap = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    auto& object = scene.h.CreateObject("Chat", &scene.canvas->GetTransform());
    auto& rect = ui::EnsureRectTransform(object);
    rect.SetSizeDelta({400.0f, 100.0f});
    rect.SetPosition({640.0f, 360.0f, 0.0f});
    client::GText& text = object.AddComponent<client::GText>();
    text.SetFontSize(20);
    const std::size_t start = bench::HeapInUse();
    bench::ResetHeapPeak();
    state.ResumeTiming();
    text.SetText(line);
    text.Rebuild();
    state.PauseTiming();
    heap += static_cast<double>(bench::HeapPeak() - start);
    if (text.LastMesh().vertices.empty()) {
      state.SkipWithError("the line drew nothing");
      failed = true;
    }
    engine::Object::DestroyImmediate(&object);
    scene.h.Step();
    state.ResumeTiming();
  }
  client::CEmojiManager::Instance().SetLoader(&client::CEmojiManager::LoadFromBundle);
  client::CEmojiManager::Instance().Cleanup();
  state.counters["heap_per_byte"] = heap / static_cast<double>(state.iterations()) / static_cast<double>(line.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(line.size()));
}

void BM_PlainLine(benchmark::State& state) { LayOut(state, "hello there, "); }
void BM_EmojiLine(benchmark::State& state) { LayOut(state, "[e]E_12[-]"); }

BENCHMARK(BM_PlainLine)->Arg(10 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmojiLine)->Arg(10 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

void PrintRatios(const bench::RatioReporter& report) {
  for (const char* size : {"10240", "1048576", "10485760"}) {
    bench::RatioReporter::PrintRatio((std::string("emoji line / plain text per byte, ") + size + " bytes").c_str(),
                                     report.PerItem(std::string("BM_EmojiLine/") + size),
                                     report.PerItem(std::string("BM_PlainLine/") + size));
  }
  for (const char* kind : {"BM_PlainLine", "BM_EmojiLine"}) {
    bench::RatioReporter::PrintRatio((std::string(kind) + " per byte, 10 MB / 10 KB (flat is 1)").c_str(),
                                     report.PerItem(std::string(kind) + "/10485760"), report.PerItem(std::string(kind) + "/10240"));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int status = bench::RunWithRatios(argc, argv, PrintRatios);
  if (failed) std::fprintf(stderr, "rich text layout bench: a line drew nothing, so its size was not measured\n");
  return status != 0 || failed ? 1 : status;
}
