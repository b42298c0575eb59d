// A button click from the pointer event to the panel's Lua function, against a raw protected call
// of the same function in the same run; and wiring a 1,000-control panel from its holder, against
// the same panel found by searching its hierarchy. After the usual report the program prints each
// as a ratio of its baseline.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "support/UiFixture.h"
#include "scripting/ComponentWrap.h"
#include "scripting/LuaFunction.h"
#include "scripting/LuaScriptMgr.h"
#include "scripting/LuaTable.h"
#include "scripting/SceneObjectWrap.h"
#include "scripting/WrapClassID.h"
#include "ui/GButton.h"
#include "ui/InteractableUIHolder.h"
#include "ui/UIEventListener.h"
#include "ui/UiFrameworkTypes.h"

namespace {

using client::LuaScriptMgr;

// A bound state whose panel table counts its clicks; no other Lua function runs on a click.
struct LuaPanel {
  LuaPanel() {
    client::RegisterUiFrameworkTypes();
    mgr = &LuaScriptMgr::Instance();
    L = mgr->GetL();
    client::WrapClassID::Register();
    client::ComponentWrap::Register(L);
    client::SceneObjectWrap::Register(L);
    mgr->DoString("clicks = 0 Panel = {} function Panel:OnClick(name) clicks = clicks + 1 end");
    lua_getglobal(L, "Panel");
    table = LuaScriptMgr::GetLuaTable(L, -1);
    lua_pop(L, 1);
  }
  ~LuaPanel() {
    table.reset();
    LuaScriptMgr::Instance().Destroy();
  }
  LuaScriptMgr* mgr = nullptr;
  lua_State* L = nullptr;
  client::LuaTablePtr table;
};

void BM_RawProtectedCall(benchmark::State& state) {
  LuaPanel lua;
  const client::LuaValue value = lua.table->Get("OnClick");
  const client::LuaFunctionPtr function = std::get<client::LuaFunctionPtr>(value);
  const std::string name = "Btn_Bag";
  for (auto _ : state) function->Call({lua.table, name});
}

void BM_ButtonClickToLua(benchmark::State& state) {
  LuaPanel lua;
  uitest::UiScene scene;
  auto& root = scene.h.CreateObject("Panel_Main", &scene.canvas->GetTransform());
  auto& listener = root.AddComponent<client::UIEventListener>();
  auto& button = scene.Box("Btn_Bag", {640, 360}, {100, 100}, &root).AddComponent<client::GButton>();
  listener.SetLuaHandlerLink(lua.table);
  listener.RegisterHandler();
  listener.EnableUIEvent(true);
  engine::ui::PointerEventData click(scene.events);
  for (auto _ : state) button.OnPointerClick(click);
}

engine::SceneObject& BigPanel(uitest::UiScene& scene, bool withHolder) {
  auto& root = scene.h.CreateObject("Panel_Big", &scene.canvas->GetTransform());
  root.AddComponent<client::UIEventListener>();
  client::InteractableUIHolder* holder = withHolder ? &root.AddComponent<client::InteractableUIHolder>() : nullptr;
  // Ten groups of a hundred buttons, each under a frame of plain objects, as panels nest them.
  for (int g = 0; g < 10; ++g) {
    auto& frame = scene.h.CreateObject("Frame", &root.GetTransform());
    for (int i = 0; i < 100; ++i) {
      auto& holderOfButton = scene.h.CreateObject("Cell", &frame.GetTransform());
      scene.h.CreateObject("Icon", &holderOfButton.GetTransform());
      auto& button = scene.h.CreateObject("Btn", &holderOfButton.GetTransform()).AddComponent<client::GButton>();
      if (holder != nullptr) holder->GBtns.emplace_back(&button);
    }
  }
  return root;
}

void RegisterPanel(benchmark::State& state, bool withHolder) {
  uitest::UiScene scene;
  auto* listener = BigPanel(scene, withHolder).GetComponent<client::UIEventListener>();
  for (auto _ : state) {
    listener->RegisterHandler();
    listener->RemoveHandler();
  }
}

void BM_RegisterHandlerSearch(benchmark::State& state) { RegisterPanel(state, false); }
void BM_RegisterHandlerHolder(benchmark::State& state) { RegisterPanel(state, true); }

BENCHMARK(BM_RawProtectedCall);
BENCHMARK(BM_ButtonClickToLua);
BENCHMARK(BM_RegisterHandlerSearch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RegisterHandlerHolder)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) times_[run.run_name.str()] = run.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    Print("click to Lua / raw protected call", "BM_ButtonClickToLua", "BM_RawProtectedCall");
    Print("register by search / from holder", "BM_RegisterHandlerSearch", "BM_RegisterHandlerHolder");
  }

 private:
  void Print(const char* what, const std::string& measured, const std::string& baseline) const {
    const auto m = times_.find(measured);
    const auto b = times_.find(baseline);
    if (m != times_.end() && b != times_.end() && b->second > 0.0) std::printf("%s: %.2f\n", what, m->second / b->second);
  }
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
