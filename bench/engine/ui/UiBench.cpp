// Two costs of the UI layer against bare loops doing the same arithmetic in this run:
// - a layout pass over a column of 1,000 widgets (sizes read from layout elements, rectangles set
//   on the children) against a loop doing the same arithmetic on both axes over plain records;
// - one injected pointer event (press, move or release through the ray casts and the dispatch)
//   over 100 and 1,000 ray-cast targets against a loop testing the point against as many
//   rectangles.
// After the usual report the program prints each as a ratio of its bare loop.
// And the heap a HUD frame takes: a frame-rate label whose text changes every frame (its mesh
// rebuilt, its panel laid out) while the mouse rests over a button of the panel (ray cast every
// frame), on its own and with the hierarchy changed elsewhere every frame, so that the targets
// and the layout walks are gathered again. Such frames must allocate nothing once warm
// ("allocs_per_frame"); the run is an error when one does.
// And the heap a text typed out a letter a frame takes (a cut-scene subtitle), outlined or not:
// each run makes a fresh label and types 64 or 512 letters into it, one frame each. Its text, its
// layout and its mesh must grow their room by doubling, so the whole typing may allocate a few
// times for each doubling of the text ("allocs_per_typing"), never once a letter.
// And the heap a screen's texts take the first time they are shown: a panel (a column holding a
// name and a subtitle line) made inactive, as a screen's prefab is, and then either shown with its
// texts set in one frame, or shown first and its line typed into it a letter a frame. Once the
// panel is made, neither may allocate ("allocs_per_showing").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <bit>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "AllocationCounter.h"

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ControlEvent.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/Text.h"
#include "RatioReporter.h"

namespace {

namespace ui = engine::ui;

constexpr int kWidgets = 1000;

float WidgetHeight(int i) { return 20.0f + static_cast<float>(i % 7); }

// What the pass reads of each widget (its layout element's sizes on both axes) and writes to it
// (anchors, size and anchored position), as plain records.
struct BareSizes {
    float min[2] = {0.0f, 0.0f};
    float preferred[2] = {0.0f, 0.0f};
    float flexible[2] = {0.0f, 0.0f};
};
struct BarePlacement {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 sizeDelta{100.0f};
    glm::vec2 anchored{0.0f};
};

// The column the panel below lays out: 400 wide, padding 10, spacing 2, widths stretched to the
// panel (force-expanded), heights as the widgets prefer, hung from the top left.
constexpr float kPanel[2] = {400.0f, 30000.0f};
constexpr float kPadding = 10.0f;
constexpr float kSpacing = 2.0f;
constexpr bool kForceExpand[2] = {true, false};

// The pass's arithmetic on both axes over the records: the column's totals (the widest child
// across, the sum down), then each child's size and place, written where the pass writes them.
// It was a loop over one axis with the width fixed, which left out half of what the pass
// computes.
void BareLayout(const std::vector<BareSizes>& sizes, std::vector<BarePlacement>& out) {
    for (int axis = 0; axis < 2; ++axis) {
        const bool across = axis == 0;
        const float padding = 2.0f * kPadding;
        float totalMin = padding, totalPreferred = padding, totalFlexible = 0.0f;
        for (const BareSizes& s : sizes) {
            const float flexible = kForceExpand[axis] ? std::max(s.flexible[axis], 1.0f) : s.flexible[axis];
            if (across) {
                totalMin = std::max(s.min[axis] + padding, totalMin);
                totalPreferred = std::max(s.preferred[axis] + padding, totalPreferred);
                totalFlexible = std::max(flexible, totalFlexible);
            } else {
                totalMin += s.min[axis] + kSpacing;
                totalPreferred += s.preferred[axis] + kSpacing;
                totalFlexible += flexible;
            }
        }
        if (!across && !sizes.empty()) {
            totalMin -= kSpacing;
            totalPreferred -= kSpacing;
        }
        totalPreferred = std::max(totalMin, totalPreferred);
        const float size = kPanel[axis];
        float pos = kPadding;
        float flexibleMultiplier = 0.0f;
        float lerp = 0.0f;
        if (!across) {
            const float surplus = size - totalPreferred;
            if (surplus > 0.0f && totalFlexible > 0.0f) flexibleMultiplier = surplus / totalFlexible;
            if (totalMin != totalPreferred) lerp = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
        }
        for (size_t i = 0; i < sizes.size(); ++i) {
            const BareSizes& s = sizes[i];
            const float flexible = kForceExpand[axis] ? std::max(s.flexible[axis], 1.0f) : s.flexible[axis];
            float childSize = 0.0f;
            float start = pos;
            if (across) {
                childSize = std::clamp(size - padding, s.min[axis], flexible > 0.0f ? size : std::max(s.min[axis], s.preferred[axis]));
                start = kPadding;
            } else {
                childSize = std::lerp(s.min[axis], s.preferred[axis], lerp) + flexible * flexibleMultiplier;
                pos += childSize + kSpacing;
            }
            BarePlacement& p = out[i];
            p.anchorMin = {0.0f, 1.0f};
            p.anchorMax = {0.0f, 1.0f};
            p.sizeDelta[axis] = childSize;
            p.anchored[axis] = across ? start + childSize * 0.5f : -start - childSize * 0.5f;
        }
    }
}

std::vector<BareSizes> BareColumn() {
    std::vector<BareSizes> sizes(kWidgets);
    for (int i = 0; i < kWidgets; ++i) sizes[static_cast<size_t>(i)].preferred[1] = WidgetHeight(i);
    return sizes;
}

void BM_BareLayoutLoop(benchmark::State& state) {
    std::vector<BareSizes> sizes = BareColumn();
    std::vector<BarePlacement> placements(kWidgets);
    int flip = 0;
    for (auto _ : state) {
        sizes.front().preferred[1] = 20.0f + static_cast<float>(flip++ % 2);
        BareLayout(sizes, placements);
        benchmark::DoNotOptimize(placements.data());
        benchmark::ClobberMemory();
    }
}

void BM_LayoutPass(benchmark::State& state) {
    engine::Engine engine;
    auto& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    auto& panel = engine.CreateObject("Panel", &canvas.GetTransform());
    auto& rect = ui::EnsureRectTransform(panel);
    rect.SetSizeDelta({kPanel[0], kPanel[1]});
    auto& group = panel.AddComponent<ui::VerticalLayoutGroup>();
    group.SetPadding({10, 10, 10, 10});
    group.SetSpacing(kSpacing);
    group.SetChildForceExpandHeight(kForceExpand[1]);
    std::vector<ui::LayoutElement*> elements;
    std::vector<ui::RectTransform*> widgets;
    for (int i = 0; i < kWidgets; ++i) {
        auto& child = engine.CreateObject("Widget", &panel.GetTransform());
        widgets.push_back(&ui::EnsureRectTransform(child));
        auto& element = child.AddComponent<ui::LayoutElement>();
        element.SetPreferredHeight(WidgetHeight(i));
        elements.push_back(&element);
    }
    engine.Step();
    // The ratio means something only if both sides place the same rectangles.
    std::vector<BarePlacement> bare(kWidgets);
    BareLayout(BareColumn(), bare);
    for (size_t i = 0; i < widgets.size(); ++i) {
        const ui::RectTransform& w = *widgets[i];
        if (w.AnchorMin() != bare[i].anchorMin || w.AnchorMax() != bare[i].anchorMax || w.AnchoredPosition() != bare[i].anchored ||
            w.SizeDelta() != bare[i].sizeDelta) {
            state.SkipWithError(("widget " + std::to_string(i) + " is not where the bare loop puts it").c_str());
            return;
        }
    }
    int flip = 0;
    for (auto _ : state) {
        // A changed size makes every rectangle below it move, as in a real list.
        elements.front()->SetPreferredHeight(20.0f + static_cast<float>(flip++ % 2));
        ui::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
        benchmark::ClobberMemory();
    }
}

// A screen of `n` targets in a grid of 40 x 40 pixel cells.
struct PointerScene {
    engine::Engine engine;
    ui::StandaloneInputModule* module = nullptr;
    std::vector<engine::SceneObject*> targets;
    explicit PointerScene(int n) {
        engine.GetSystemInfo().screenWidth = 1280;
        engine.GetSystemInfo().screenHeight = 720;
        auto& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<ui::Canvas>();
        canvas.AddComponent<ui::GraphicRaycaster>();
        for (int i = 0; i < n; ++i) {
            auto& target = engine.CreateObject("Target", &canvas.GetTransform());
            auto& r = ui::EnsureRectTransform(target);
            r.SetSizeDelta({36.0f, 36.0f});
            r.SetPosition({20.0f + static_cast<float>(i % 32) * 40.0f, 20.0f + static_cast<float>((i / 32) % 18) * 40.0f, 0.0f});
            target.AddComponent<ui::Image>();
            targets.push_back(&target);
        }
        auto& system = engine.CreateObject("EventSystem");
        system.AddComponent<ui::EventSystem>();
        module = &system.AddComponent<ui::StandaloneInputModule>();
        engine.GetInput().Next().mousePresent = false;
        engine.Step();
    }
};

std::vector<ui::Rect> BareTargets(int64_t n) {
    std::vector<ui::Rect> rects;
    for (int64_t i = 0; i < n; ++i) {
        rects.push_back({2.0f + static_cast<float>(i % 32) * 40.0f, 2.0f + static_cast<float>((i / 32) % 18) * 40.0f, 36.0f, 36.0f});
    }
    return rects;
}

// The last rectangle holding the point (the one drawn on top), or -1.
int BareHit(const std::vector<ui::Rect>& rects, const glm::vec2& p) {
    int hit = -1;
    for (size_t i = 0; i < rects.size(); ++i) {
        if (rects[i].Contains(p)) hit = static_cast<int>(i);
    }
    return hit;
}

void BM_PointerEvent(benchmark::State& state) {
    PointerScene scene(static_cast<int>(state.range(0)));
    // Both sides must find the same target at every point the run uses.
    const std::vector<ui::Rect> bare = BareTargets(state.range(0));
    ui::EventSystem* system = ui::EventSystem::Current(scene.engine);
    for (int dx = 0; dx < 40; ++dx) {
        const glm::vec2 p(300.0f + static_cast<float>(dx), 300.0f);
        ui::PointerEventData data(system);
        data.position = p;
        std::vector<ui::RaycastResult> results;
        system->RaycastAll(data, results);
        const int hit = BareHit(bare, p);
        const engine::SceneObject* found = results.empty() ? nullptr : results.front().gameObject.Get();
        if (found != (hit < 0 ? nullptr : scene.targets[static_cast<size_t>(hit)])) {
            state.SkipWithError(("the pipeline and the bare loop disagree at x " + std::to_string(p.x)).c_str());
            return;
        }
    }
    engine::Input& input = scene.engine.GetInput();
    int frame = 0;
    int step = 0;
    for (auto _ : state) {
        auto& touches = input.Next().touches;
        const float x = 300.0f + static_cast<float>(step % 40);
        if (step % 3 == 0) {
            touches.clear();
            touches.push_back({1, {x, 300.0f}, {0.0f, 0.0f}, engine::TouchPhase::Began, engine::TouchType::Direct});
        } else {
            touches.back().position = {x, 300.0f};
            touches.back().phase = step % 3 == 1 ? engine::TouchPhase::Moved : engine::TouchPhase::Ended;
        }
        ++step;
        input.BeginFrame(++frame);
        scene.module->Process();
        benchmark::ClobberMemory();
    }
}

void BM_BarePointInRect(benchmark::State& state) {
    const std::vector<ui::Rect> rects = BareTargets(state.range(0));
    int step = 0;
    for (auto _ : state) {
        const glm::vec2 p(300.0f + static_cast<float>(step++ % 40), 300.0f);
        benchmark::DoNotOptimize(BareHit(rects, p));
    }
}

// A HUD panel: a backdrop with a column (a layout group under a canvas group) holding a frame-rate
// label with an outline and a row of buttons, the mouse resting over one of them (two hits).
struct HudScene {
    engine::Engine engine;
    ui::Text* label = nullptr;
    engine::SceneObject* hovered = nullptr;
    glm::vec2 mouse{0.0f};
    HudScene() {
        engine.GetSystemInfo().screenWidth = 1280;
        engine.GetSystemInfo().screenHeight = 720;
        auto& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<ui::Canvas>();
        canvas.AddComponent<ui::GraphicRaycaster>();
        auto& panel = engine.CreateObject("Panel", &canvas.GetTransform());
        auto& rect = ui::EnsureRectTransform(panel);
        rect.SetSizeDelta({300.0f, 400.0f});
        rect.SetPosition({200.0f, 400.0f, 0.0f});
        panel.AddComponent<ui::Image>();
        panel.AddComponent<ui::CanvasGroup>();
        panel.AddComponent<ui::VerticalLayoutGroup>().SetSpacing(4.0f);
        auto& labelObject = engine.CreateObject("Fps", &panel.GetTransform());
        ui::EnsureRectTransform(labelObject);
        label = &labelObject.AddComponent<ui::Text>();
        labelObject.AddComponent<ui::Outline>();
        for (int i = 0; i < 8; ++i) {
            auto& button = engine.CreateObject("Button", &panel.GetTransform());
            ui::EnsureRectTransform(button).SetSizeDelta({280.0f, 30.0f});
            button.AddComponent<ui::LayoutElement>().SetPreferredHeight(30.0f);
            button.AddComponent<ui::Image>();
            if (i == 3) hovered = &button;
        }
        auto& system = engine.CreateObject("EventSystem");
        system.AddComponent<ui::EventSystem>();
        system.AddComponent<ui::StandaloneInputModule>();
        engine.Step();
        mouse = glm::vec2(ui::EnsureRectTransform(*hovered).Position());
    }
    // The label shows a new count, the mouse moves by a pixel and back, and the frame runs.
    void Frame(int frame, bool hierarchyChanged) {
        char digits[16] = "fps ";
        const auto end = std::to_chars(digits + 4, digits + sizeof digits, 30 + frame % 31).ptr;
        label->SetText(std::string_view(digits, static_cast<size_t>(end - digits)));
        auto& next = engine.GetInput().Next();
        next.mousePresent = true;
        next.mousePosition = mouse + glm::vec2(static_cast<float>(frame % 2), 0.0f);
        if (hierarchyChanged) engine::SceneObject::HierarchyChanged();
        engine.Step();
    }
    // What the pointer lies over, through the same casts the input module makes.
    const engine::SceneObject* UnderMouse() {
        ui::EventSystem* system = ui::EventSystem::Current(engine);
        ui::PointerEventData data(system);
        data.position = mouse;
        std::vector<ui::RaycastResult> results;
        system->RaycastAll(data, results);
        return results.empty() ? nullptr : results.front().gameObject.Get();
    }
};

void BM_HudFrameHeap(benchmark::State& state) {
    const bool hierarchyChanged = state.range(0) != 0;
    HudScene scene;
    // Warm: the first frames give every kept list and builder the room the frame needs.
    constexpr int kWarmFrames = 64;
    int frame = 0;
    for (; frame < kWarmFrames; ++frame) scene.Frame(frame, hierarchyChanged);
    if (scene.UnderMouse() != scene.hovered) {
        state.SkipWithError("the mouse is not over the button the frame casts at");
        return;
    }
    const size_t quads = scene.label->GetText().size();
    // Two triangles a character, drawn five times: four outline copies and the text.
    if (scene.label->LastMesh().vertices.size() != quads * 6 * 5) {
        state.SkipWithError("the label's mesh is not its outlined text");
        return;
    }
    long long frames = 0;
    long long allocated = 0;
    for (auto _ : state) {
        const long long before = bench::Allocations();
        scene.Frame(frame++, hierarchyChanged);
        allocated += bench::Allocations() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocated) / static_cast<double>(frames) : 0.0;
    if (allocated != 0) state.SkipWithError("a warm HUD frame allocated");
}

// A canvas that a fresh label is typed into, one letter a frame.
struct TypingScene {
    engine::Engine engine;
    engine::SceneObject* canvas = nullptr;
    std::string whole;
    explicit TypingScene(int letters) {
        engine.GetSystemInfo().screenWidth = 1280;
        engine.GetSystemInfo().screenHeight = 720;
        canvas = &engine.CreateObject("Canvas");
        canvas->AddComponent<ui::Canvas>();
        static constexpr std::string_view kLine = "the letters come one by one ";
        while (whole.size() < static_cast<size_t>(letters)) whole += kLine;
        whole.resize(static_cast<size_t>(letters));
        engine.Step();
    }
    // A label with nothing in it yet, through its first frame.
    ui::Text& MakeLabel(bool outlined) {
        auto& object = engine.CreateObject("Subtitle", &canvas->GetTransform());
        ui::EnsureRectTransform(object).SetSizeDelta({600.0f, 400.0f});
        auto& label = object.AddComponent<ui::Text>();
        label.SetVerticalOverflow(ui::VerticalWrapMode::Overflow);
        if (outlined) object.AddComponent<ui::Outline>();
        engine.Step();
        return label;
    }
    // The label shows one letter more every frame until it shows the whole text.
    void Type(ui::Text& label) {
        for (size_t typed = 1; typed <= whole.size(); ++typed) {
            label.SetText(std::string_view(whole).substr(0, typed));
            engine.Step();
        }
    }
};

void BM_GrowingTextHeap(benchmark::State& state) {
    const int letters = static_cast<int>(state.range(0));
    const bool outlined = state.range(1) != 0;
    TypingScene scene(letters);
    // Warm: one typing gives the builders every label shares the room of the longest mesh.
    {
        ui::Text& warm = scene.MakeLabel(outlined);
        scene.Type(warm);
        engine::Object::DestroyImmediate(&warm.GetSceneObject());
    }
    // What grows with the text: the text, the layout's vertices and lines, the mesh's vertices and
    // indices. Each may move once for every doubling, and a couple of times more getting started.
    constexpr long long kGrowingLists = 5;
    const long long doublings = std::bit_width(static_cast<unsigned>(letters));
    const long long allowed = kGrowingLists * (doublings + 2);
    // Four vertices a letter; outlined, two triangles a letter drawn five times.
    const size_t perLetter = outlined ? 6 * 5 : 4;
    long long runs = 0;
    long long allocated = 0;
    long long worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ui::Text& label = scene.MakeLabel(outlined);
        state.ResumeTiming();
        const long long before = bench::Allocations();
        scene.Type(label);
        const long long made = bench::Allocations() - before;
        state.PauseTiming();
        if (label.LastMesh().vertices.size() != scene.whole.size() * perLetter) {
            state.SkipWithError("the label's mesh is not its whole text");
            return;
        }
        engine::Object::DestroyImmediate(&label.GetSceneObject());
        state.ResumeTiming();
        allocated += made;
        worst = std::max(worst, made);
        ++runs;
    }
    state.counters["allocs_per_typing"] = runs > 0 ? static_cast<double>(allocated) / static_cast<double>(runs) : 0.0;
    state.counters["allowed"] = static_cast<double>(allowed);
    if (worst > allowed) {
        state.SkipWithError(("typing " + std::to_string(letters) + " letters allocated " + std::to_string(worst) +
                             " times, more than " + std::to_string(allowed))
                                .c_str());
    }
}

// A canvas that panels of a name and a subtitle line are made in, inactive, to be shown later.
struct FirstShowScene {
    // A subtitle line: such lines are held to about 42 characters.
    static constexpr std::string_view kLine = "Long ago the river had no bridge at all.";
    static constexpr std::string_view kName = "Narrator: ";
    engine::Engine engine;
    engine::SceneObject* canvas = nullptr;
    struct Panel {
        engine::SceneObject* object = nullptr;
        ui::Text* name = nullptr;
        ui::Text* line = nullptr;
    };
    FirstShowScene() {
        engine.GetSystemInfo().screenWidth = 1280;
        engine.GetSystemInfo().screenHeight = 720;
        canvas = &engine.CreateObject("Canvas");
        canvas->AddComponent<ui::Canvas>();
        engine.Step();
    }
    // The panel and its texts, empty, through the frame that makes them.
    Panel MakeHidden() {
        Panel p;
        p.object = &engine.CreateObject("Dialogue", &canvas->GetTransform());
        ui::EnsureRectTransform(*p.object).SetSizeDelta({600.0f, 200.0f});
        p.object->AddComponent<ui::Image>();
        p.object->AddComponent<ui::VerticalLayoutGroup>().SetSpacing(4.0f);
        for (ui::Text** text : {&p.name, &p.line}) {
            auto& child = engine.CreateObject("Text", &p.object->GetTransform());
            ui::EnsureRectTransform(child).SetSizeDelta({580.0f, 40.0f});
            *text = &child.AddComponent<ui::Text>();
        }
        p.object->SetActive(false);
        engine.Step();
        return p;
    }
    void Show(const Panel& p) {
        p.object->SetActive(true);
        p.name->SetText(kName);
        p.line->SetText(kLine);
        engine.Step();
    }
    void ShowTyping(const Panel& p) {
        p.object->SetActive(true);
        p.name->SetText(kName);
        for (size_t typed = 1; typed <= kLine.size(); ++typed) {
            p.line->SetText(kLine.substr(0, typed));
            engine.Step();
        }
    }
};

void BM_FirstShownTextHeap(benchmark::State& state) {
    const bool typed = state.range(0) != 0;
    FirstShowScene scene;
    const auto show = [&](const FirstShowScene::Panel& p) { typed ? scene.ShowTyping(p) : scene.Show(p); };
    // Warm: the engine's own lists get the room of a shown panel.
    {
        const FirstShowScene::Panel warm = scene.MakeHidden();
        show(warm);
        engine::Object::DestroyImmediate(warm.object);
    }
    long long showings = 0;
    long long allocated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const FirstShowScene::Panel panel = scene.MakeHidden();
        state.ResumeTiming();
        const long long before = bench::Allocations();
        show(panel);
        allocated += bench::Allocations() - before;
        state.PauseTiming();
        if (panel.line->LastMesh().vertices.size() != 4 * FirstShowScene::kLine.size() ||
            panel.name->LastMesh().vertices.size() != 4 * FirstShowScene::kName.size()) {
            state.SkipWithError("the panel's texts are not in their meshes");
            return;
        }
        engine::Object::DestroyImmediate(panel.object);
        state.ResumeTiming();
        ++showings;
    }
    state.counters["allocs_per_showing"] =
        showings > 0 ? static_cast<double>(allocated) / static_cast<double>(showings) : 0.0;
    if (allocated != 0) state.SkipWithError("showing a panel's texts for the first time allocated");
}

// A control's code listeners: a script listens to a button for good (a listener too big to sit
// inside std::function, as a Lua one is), and in every round a cut-scene's stop item listens with
// two small ones, the button is clicked and the item lets go. Once the button and the script's
// listener exist, nothing of it takes from the heap.
void BM_ControlListenersHeap(benchmark::State& state) {
    ui::ControlEvent<> onClick;
    std::string heard;
    heard.reserve(8);
    const std::string script(48, 'l');
    onClick.AddListener([&heard, script] { heard += script.front(); });
    const bench::AllocationRounds counted = bench::CountAfterWarmUp(state, 0, [&] {
        heard.clear();
        const auto jump = onClick.AddListener([&heard] { heard += 'j'; });
        const auto stop = onClick.AddListener([&heard] { heard += 's'; });
        onClick.Invoke();
        onClick.RemoveListener(jump);
        onClick.RemoveListener(stop);
    });
    state.counters["allocs_per_round"] = counted.PerRound();
    if (heard != "ljs" || onClick.ListenerCount() != 1) {
        state.SkipWithError("the listeners were not all called once, or the item's were not let go");
    } else if (counted.allocations != 0) {
        state.SkipWithError("listening to a control, firing it or letting go allocated");
    }
}

BENCHMARK(BM_BareLayoutLoop);
BENCHMARK(BM_LayoutPass);
BENCHMARK(BM_BarePointInRect)->Arg(100)->Arg(1000);
BENCHMARK(BM_PointerEvent)->Arg(100)->Arg(1000);
BENCHMARK(BM_HudFrameHeap)->ArgName("hierarchy_changed")->Arg(0)->Arg(1);
BENCHMARK(BM_GrowingTextHeap)->ArgNames({"letters", "outlined"})->ArgsProduct({{64, 512}, {0, 1}});
BENCHMARK(BM_FirstShownTextHeap)->ArgName("typed")->Arg(0)->Arg(1);
BENCHMARK(BM_ControlListenersHeap);

void PrintRatios(const bench::RatioReporter& report) {
    const auto print = [&](const char* what, const char* measured, const char* bare) {
        bench::RatioReporter::PrintRatio(what, report.Get(measured), report.Get(bare), " of the bare loop");
    };
    print("layout pass over 1000 widgets", "BM_LayoutPass", "BM_BareLayoutLoop");
    print("pointer event over 100 targets", "BM_PointerEvent/100", "BM_BarePointInRect/100");
    print("pointer event over 1000 targets", "BM_PointerEvent/1000", "BM_BarePointInRect/1000");
    bench::RatioReporter::PrintRatio("pointer event, 1000 targets over 100", report.Get("BM_PointerEvent/1000"),
                                     report.Get("BM_PointerEvent/100"));
}

}  // namespace

int main(int argc, char** argv) { return bench::RunWithRatios(argc, argv, PrintRatios); }
