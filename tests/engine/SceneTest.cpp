/*
 * Drives a scene manager one frame at a time and compares what it leaves behind: the hierarchy as
 * text, component callbacks as an ordered trace, search results and logged errors. Scenes are
 * registered as descriptions under a name. The asynchronous requests answer with an operation that
 * finishes during a later step of the harness, so a test asks, steps once and then looks.
 * Harnesses are built afresh inside the tests, and the name search builds one for each of its
 * cases, so no hierarchy carries over. The last test covers objects that an engine makes on
 * request and keeps one of per type.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <vector>

#include "Recorder.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/ObjectTemplate.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"
#include "support/FrameHarness.h"

using enginetest::Recorder;
using Trace = std::vector<std::string>;

namespace {

// Exists to own the routine: it sits on the kept object, so the coroutine is still there to resume
// after the scene that was active at its start is gone.
class Loader : public engine::Component {};
class Marker : public engine::Component {};

engine::SceneDescription Named(std::string objectName) {
    engine::SceneDescription description;
    // The name is captured by value because the callback runs when the scene is loaded, long after
    // Named has returned.
    description.build = [objectName](engine::Scene& scene) {
        engine::Engine::Current()->CreateObject(objectName);
        (void)scene;
    };
    return description;
}

}  // namespace

TEST(Scenes, AsyncLoadReplacesScenesButKeepsSurvivors) {
    Trace trace;  // outlives the harness, whose shutdown still reports to it
    support::FrameHarness h;
    auto& scenes = h.Engine().GetSceneManager();
    scenes.Register("First", Named("FirstObject"));
    scenes.Register("Second", Named("SecondObject"));
    ASSERT_NE(scenes.LoadScene("First"), nullptr);
    auto& keeper = h.CreateObject("Keeper");
    auto& loader = keeper.AddComponent<Loader>();
    keeper.AddComponent<Recorder>(trace, "keeper");
    // Keeping the object takes it out of its scene, which is why Keeper is listed after Doomed
    // below although it was created first.
    scenes.DontDestroyOnLoad(keeper);
    auto& doomed = h.CreateObject("Doomed");
    doomed.AddComponent<Recorder>(trace, "doomed");

    std::vector<std::pair<float, bool>> seen;
    // The lambda needs a named variable: a coroutine reaches its captures through the lambda
    // object, so a temporary would already be destroyed when the routine resumes inside Step.
    auto load = [&]() -> engine::Routine {
        auto op = scenes.LoadSceneAsync("Second");
        // One sample is taken on each side of the wait, giving {0, false} before the load and {1,
        // true} after it.
        seen.emplace_back(op->Progress(), op->IsDone());
        co_await op;
        seen.emplace_back(op->Progress(), op->IsDone());
    };
    loader.StartRoutine(load());
    EXPECT_EQ(h.Describe(), "FirstObject\nDoomed\nKeeper\n") << "nothing happens before the next frame";
    // A single frame both finishes the load and resumes the waiting routine. The swap comes before
    // the frame's Start calls: Doomed is destroyed without ever starting, while Keeper starts and
    // updates in that same frame.
    h.Step();
    EXPECT_EQ(h.Describe(), "SecondObject\nKeeper\n");
    EXPECT_EQ(scenes.ActiveScene().Name(), "Second");
    // The kept objects do not count as a scene of their own.
    EXPECT_EQ(scenes.SceneCount(), 1u);
    EXPECT_EQ(seen, (std::vector<std::pair<float, bool>>{{0.0f, false}, {1.0f, true}}));
    // The doomed object was torn down with its scene; the survivor ticks on.
    EXPECT_EQ(trace, (Trace{"keeper.Awake", "keeper.OnEnable", "doomed.Awake", "doomed.OnEnable", "doomed.OnDisable",
                            "doomed.OnDestroy", "keeper.Start", "keeper.Update", "keeper.LateUpdate"}));
}

TEST(Scenes, AdditiveLoadUnloadAndSearches) {
    support::FrameHarness h;
    auto& scenes = h.Engine().GetSceneManager();
    // A description with a template root as well as built objects.
    engine::SceneDescription extra = Named("ExtraObject");
    std::string error;
    auto root = engine::ObjectTemplate::Parse(R"({"name": "Landscape", "children": [{"name": "Hill"}]})", error);
    // Parse answers an optional, so the test has to stop here on failure, before the value is
    // moved out below.
    ASSERT_TRUE(root.has_value()) << error;
    extra.roots.push_back(std::make_shared<const engine::ObjectTemplate>(std::move(*root)));
    scenes.Register("Extra", std::move(extra));
    h.CreateObject("Base");
    auto load = scenes.LoadSceneAsync("Extra", engine::LoadSceneMode::Additive);
    h.Step();
    ASSERT_TRUE(load->IsDone());
    EXPECT_EQ(scenes.SceneCount(), 2u);
    EXPECT_EQ(scenes.ActiveScene().Name(), "Untitled") << "an additive load keeps the active scene";
    EXPECT_NE(h.Find("ExtraObject"), nullptr);
    EXPECT_EQ(h.Describe(), "Base\nLandscape\n  Hill\nExtraObject\n") << "template roots first, then built ones";
    // A path with a leading slash is followed from the roots, while a bare name is searched for at
    // any depth; both must reach the same child.
    EXPECT_EQ(h.Find("/Landscape/Hill"), h.Find("Hill"));
    EXPECT_EQ(h.Find("Hill")->GetScene(), scenes.GetSceneByName("Extra"));

    auto& hidden = h.CreateObject("Hidden");
    hidden.AddComponent<Marker>();
    // An inactive object is passed over by the default search and found only when the caller
    // passes true.
    hidden.SetActive(false);
    EXPECT_EQ(scenes.FindFirstComponent<Marker>(), nullptr);
    EXPECT_EQ(scenes.FindFirstComponent<Marker>(true), hidden.GetComponent<Marker>());
    // The search by runtime id must agree with the templated one, including its flag for inactive
    // objects.
    const engine::ComponentTypeId markerType = engine::ComponentTypeRegistry::Instance().IdOf<Marker>();
    EXPECT_EQ(scenes.FindFirstComponent(markerType, true), hidden.GetComponent<Marker>());

    auto unload = scenes.UnloadSceneAsync("Extra");
    ASSERT_NE(unload, nullptr);
    h.Step();
    EXPECT_TRUE(unload->IsDone());
    // ExtraObject was found by name before the unload, so this also shows that the search does not
    // answer from an outdated index.
    EXPECT_EQ(h.Find("ExtraObject"), nullptr);
    EXPECT_EQ(scenes.SceneCount(), 1u);
}

// Each case changes the hierarchy after a first search (which builds the index by name) and names
// what a search for the name must then find: the first active object of that name, depth first,
// loaded scenes before the kept objects.
TEST(Scenes, NameSearchFollowsEveryChangeOfTheHierarchy) {
    // The starting tree is A/Target, B/Target and Solo, in that root order, so an unchanged search
    // for Target meets the one under A first.
    struct World {
        engine::SceneObject* a;
        engine::SceneObject* targetInA;
        engine::SceneObject* b;
        engine::SceneObject* targetInB;
        engine::SceneObject* solo;
    };
    struct Case {
        const char* what;
        const char* name;
        std::function<engine::SceneObject*(support::FrameHarness&, World&)> change;  // answers the expected
    };
    const std::vector<Case> cases = {
        {"unchanged", "Target", [](auto&, World& w) { return w.targetInA; }},
        {"the first renamed", "Target", [](auto&, World& w) { w.targetInA->SetName("Other"); return w.targetInB; }},
        {"found by its new name", "Other", [](auto&, World& w) { w.targetInA->SetName("Other"); return w.targetInA; }},
        {"its old name no longer", "Solo", [](auto&, World& w) { w.solo->SetName("Fresh"); return nullptr; }},
        {"its parent deactivated", "Target", [](auto&, World& w) { w.a->SetActive(false); return w.targetInB; }},
        {"itself deactivated", "Target", [](auto&, World& w) { w.targetInA->SetActive(false); return w.targetInB; }},
        {"destroyed", "Target",
         [](auto&, World& w) {
             // Destroys at once, with no frame step needed before the search. The pointer in the
             // World dangles from here on, so the case answers with the other target.
             engine::Object::DestroyImmediate(w.targetInA);
             return w.targetInB;
         }},
        {"a later one moved before it", "Target",
         [](auto&, World& w) {
             w.targetInB->GetTransform().SetParent(&w.a->GetTransform(), false);
             // Being a child of A is not enough: it must also stand ahead of the Target already
             // there for the depth-first walk to meet it first.
             w.targetInB->GetTransform().SetAsFirstSibling();
             return w.targetInB;
         }},
        {"its root moved after another", "Target",
         [](auto&, World& w) {
             w.b->GetTransform().SetAsFirstSibling();
             return w.targetInB;
         }},
        {"its root kept across loads", "Target",
         [](support::FrameHarness& h, World& w) {
             // A moves behind the loaded scenes in search order, so B's target now comes first
             // although A was created earlier.
             h.Engine().GetSceneManager().DontDestroyOnLoad(*w.a);
             return w.targetInB;
         }},
        {"a new root", "Newcomer", [](support::FrameHarness& h, World&) { return &h.CreateObject("Newcomer"); }},
        {"a new child after the first", "Target",
         [](support::FrameHarness& h, World& w) {
             // The order becomes A/Target, B/Target, B/Target; adding a later match must not
             // displace the first.
             h.CreateObject("Target", &w.b->GetTransform());
             return w.targetInA;
         }},
    };
    for (const Case& c : cases) {
        support::FrameHarness h;
        World w{};
        w.a = &h.CreateObject("A");
        w.targetInA = &h.CreateObject("Target", &w.a->GetTransform());
        w.b = &h.CreateObject("B");
        w.targetInB = &h.CreateObject("Target", &w.b->GetTransform());
        w.solo = &h.CreateObject("Solo");
        ASSERT_EQ(h.Find("Target"), w.targetInA) << c.what;
        // Newcomer and Other do not exist yet, so for them this search is a miss, and the search
        // after the change must not repeat that miss from memory.
        ASSERT_EQ(h.Find(c.name) != nullptr, std::string_view(c.name) != "Newcomer" && std::string_view(c.name) != "Other")
            << c.what << ": before the change";
        engine::SceneObject* const expected = c.change(h, w);
        EXPECT_EQ(h.Find(c.name), expected) << c.what;
    }
}

TEST(Scenes, UnknownScenesAreLoggedErrors) {
    support::FrameHarness h;
    auto& scenes = h.Engine().GetSceneManager();
    EXPECT_EQ(scenes.LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(scenes.LoadScene("Nowhere"), nullptr);
    EXPECT_EQ(scenes.UnloadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(h.LogContains("Scene 'Nowhere' couldn't be loaded"));
    EXPECT_TRUE(h.LogContains("Scene 'Nowhere' couldn't be unloaded"));
    auto& root = h.CreateObject("Root");
    auto& child = h.CreateObject("Child", &root.GetTransform());
    // The request is made for a child on purpose: it must leave the object in its scene.
    scenes.DontDestroyOnLoad(child);
    EXPECT_EQ(child.GetScene(), &scenes.ActiveScene()) << "only roots can be kept";
}

namespace {

struct Counts : engine::EngineExtension {
    explicit Counts(engine::Engine&) {}
    int value = 0;
};

// Asks for another extension while it is being made.
struct Dependent : engine::EngineExtension {
    // Asking for Counts here re-enters Extension while the engine is still making Dependent, so
    // the lookup has to cope with a nested creation. The increment leaves a mark for each time a
    // Dependent is constructed.
    explicit Dependent(engine::Engine& engine) : counts(engine.Extension<Counts>()) { ++counts.value; }
    Counts& counts;
};

}  // namespace

TEST(Scenes, ExtensionsAreOnePerTypeAndPerEngine) {
    support::FrameHarness first;
    engine::Engine& a = first.Engine();
    Dependent& dependent = a.Extension<Dependent>();
    EXPECT_EQ(&dependent, &a.Extension<Dependent>());
    EXPECT_EQ(&dependent.counts, &a.Extension<Counts>());
    // Exactly 1 shows that the two requests for Dependent constructed it once.
    EXPECT_EQ(a.Extension<Counts>().value, 1);
    support::FrameHarness second;
    engine::Engine& b = second.Engine();
    EXPECT_NE(&b.Extension<Counts>(), &a.Extension<Counts>());
    // The order of these two checks matters: the second engine's count is 0 until its own
    // Dependent is made by the next line, which raises it to 1.
    EXPECT_EQ(b.Extension<Counts>().value, 0);
    EXPECT_EQ(b.Extension<Dependent>().counts.value, 1);
}
