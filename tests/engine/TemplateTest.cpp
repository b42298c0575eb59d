/*
 * Turns JSON text into object templates, builds live objects from them in a harness engine and
 * checks fields, references, poses and log messages. The component types declared here list their
 * fields by name; the registry ties type names to those lists, and parsing, instantiating, cloning
 * and writing back to JSON are tested against them. The registry is shared by the whole process,
 * so tests register the types they need first and may do so repeatedly. Engine, hierarchy and log
 * belong to a harness made within the test. Faults in a template's structure make Parse fail,
 * whereas unknown types and unsuitable field values surface as log entries when it is
 * instantiated.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/FieldList.h"
#include "engine/JsonNesting.h"
#include "engine/ObjectTemplate.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "support/FrameHarness.h"

namespace {

class Lamp : public engine::Component {
public:
    float brightness = 1.0f;
    // The text is the key used in the JSON, and the member pointer says where the value goes. A
    // member not listed here is not reachable from a template.
    static void DeclareFields(engine::FieldList<Lamp>& fields) { fields.Add("brightness", &Lamp::brightness); }
};

// Records, at wake-up, what its references pointed to, so the test can see that they were set
// before any object of the instance woke.
class Door : public engine::Component {
public:
    // The zero default is relied on by the bad-input test, which expects a refused value to leave
    // it in place.
    float speed = 0.0f;
    int steps = 0;
    std::string label;
    glm::vec3 axis{0.0f};
    std::vector<std::string> words;
    engine::Handle<engine::SceneObject> hinge;
    engine::Handle<Lamp> lamp;
    std::vector<engine::Handle<engine::SceneObject>> panels;
    // Deliberately not declared as a field, so its value can come only from Awake and not from a
    // template or a clone.
    bool hingeSetAtAwake = false;

    // SlidingDoor inherits this list, and the registry test counts its eight entries, so a field
    // added here changes that number.
    static void DeclareFields(engine::FieldList<Door>& fields) {
        fields.Add("speed", &Door::speed)
            .Add("steps", &Door::steps)
            .Add("label", &Door::label)
            .Add("axis", &Door::axis)
            .Add("words", &Door::words)
            .Add("hinge", &Door::hinge)
            .Add("lamp", &Door::lamp)
            .Add("panels", &Door::panels);
    }

protected:
    void Awake() override { hingeSetAtAwake = static_cast<bool>(hinge); }
};

// Adds no fields, so whatever the registry reports for it comes from Door.
class SlidingDoor : public Door {};

// Safe to repeat within one process, since registering a type again answers its existing id. Door
// goes before SlidingDoor, which names it as its base.
void RegisterTypes() {
    auto& registry = engine::ComponentTypeRegistry::Instance();
    registry.Register<Lamp>("Lamp");
    registry.Register<Door>("Door");
    registry.Register<SlidingDoor, Door>("SlidingDoor");
}

// Object paths are relative to the template's root: "Frame/Hinge" is a grandchild, the empty path
// is the root itself, and null is an empty reference. A component reference adds the type to look
// for on that object. The references stand ahead of the children they name, so they cannot be
// resolved in reading order.
const char* kDoorTemplate = R"({
  "name": "DoorRoot", "layer": 5, "tag": "Door",
  "transform": { "fields": { "localPosition": [1, 2, 3], "localEulerAngles": [0, 90, 0] } },
  "components": [ { "type": "Door", "fields": {
      "speed": 2.5, "steps": 4, "label": "front", "axis": [0, 1, 0], "words": ["a", "b"],
      "hinge": { "object": "Frame/Hinge" },
      "lamp": { "component": "Lamp", "object": "Frame" },
      "panels": [ { "object": "" }, null, { "object": "Frame" } ] } } ],
  "children": [
    { "name": "Frame", "components": [ { "type": "Lamp", "enabled": false, "fields": { "brightness": 0.25 } } ],
      "children": [ { "name": "Hinge", "active": false } ] } ]
})";

engine::ObjectTemplate ParseOrFail(const char* text) {
    std::string error;
    auto parsed = engine::ObjectTemplate::Parse(text, error);
    // A non-fatal check, because googletest's ASSERT macros return without a value and so cannot
    // be used in a function that returns one. After a failure the caller goes on with an empty
    // template.
    EXPECT_TRUE(parsed.has_value()) << error;
    return parsed.value_or(engine::ObjectTemplate{});
}

}  // namespace

TEST(ComponentTypes, NamesIdsBasesAndFields) {
    RegisterTypes();
    auto& registry = engine::ComponentTypeRegistry::Instance();
    const auto door = registry.Find("Door");
    const auto sliding = registry.Find("SlidingDoor");
    ASSERT_NE(door, engine::kNoComponentType);
    // The two built-in types have fixed ids, 0 and 1. The check below that SlidingDoor derives
    // from 0 depends on this.
    EXPECT_EQ(registry.Find("Component"), 0);
    EXPECT_EQ(registry.Find("Transform"), 1);
    EXPECT_EQ(registry.IdOf<SlidingDoor>(), sliding);
    EXPECT_EQ(registry.Name(sliding), "SlidingDoor");
    EXPECT_EQ(registry.Base(sliding), door);
    EXPECT_TRUE(registry.DerivesFrom(sliding, door));
    EXPECT_TRUE(registry.DerivesFrom(sliding, 0));
    // Derivation runs one way only: SlidingDoor derives from Door, not the reverse.
    EXPECT_FALSE(registry.DerivesFrom(door, sliding));
    EXPECT_FALSE(registry.DerivesFrom(registry.Find("Lamp"), door));
    EXPECT_EQ(registry.Register<Door>("Door"), door) << "registering again answers the same id";
    // The name is already taken by Door and the type already has a name; the type decides, so
    // Lamp's own id comes back.
    EXPECT_EQ(registry.Register<Lamp>("Door"), registry.Find("Lamp")) << "the type keeps its first name";
    EXPECT_NE(registry.FindField(sliding, "hinge"), nullptr) << "fields are inherited";
    EXPECT_EQ(registry.Fields(sliding).size(), 8u);

    support::FrameHarness h;
    auto& object = h.CreateObject("O");
    // The cast shows that creation by name built the registered subtype itself and not merely its
    // base.
    EXPECT_NE(dynamic_cast<SlidingDoor*>(object.AddComponent("SlidingDoor")), nullptr);
    EXPECT_EQ(object.GetComponent(door), object.GetComponent<SlidingDoor>()) << "a query by base id finds subtypes";
    EXPECT_EQ(object.AddComponent("NoSuchType"), nullptr);
    EXPECT_TRUE(h.LogContains("Can't add component because class 'NoSuchType' doesn't exist!"));
}

TEST(ObjectTemplate, InstancesGetTheirOwnReferencesAndAuthoredValues) {
    RegisterTypes();
    support::FrameHarness h;
    const engine::ObjectTemplate tmpl = ParseOrFail(kDoorTemplate);
    auto& parent = h.CreateObject("Parent").GetTransform();
    // Moving the parent off the origin is what lets the position checks at the end tell a local
    // pose from a world pose.
    parent.SetPosition({10, 0, 0});

    // Both instances come from one template, one under a parent and one as a root, so a reference
    // resolved once and shared between them would show up.
    engine::SceneObject& first = tmpl.Instantiate(h.Engine(), &parent);
    engine::SceneObject& second = tmpl.Instantiate(h.Engine());
    for (engine::SceneObject* instance : {&first, &second}) {
        auto* door = instance->GetComponent<Door>();
        ASSERT_NE(door, nullptr);
        engine::Transform* frame = instance->GetTransform().Find("Frame");
        engine::Transform* hinge = instance->GetTransform().Find("Frame/Hinge");
        ASSERT_TRUE(frame && hinge);
        EXPECT_EQ(door->hinge.Get(), &hinge->GetSceneObject()) << "references point into the same instance";
        // The lamp is authored as disabled, so this also shows that a reference can name a
        // disabled component.
        EXPECT_EQ(door->lamp.Get(), frame->GetSceneObject().GetComponent<Lamp>());
        ASSERT_EQ(door->panels.size(), 3u);
        // Panel 0 has the empty path and is the instance's root. Panel 1 is null and still takes
        // up its place, so panel 2 keeps its index.
        EXPECT_EQ(door->panels[0].Get(), instance);
        EXPECT_TRUE(door->panels[1].IsNull());
        EXPECT_EQ(door->panels[2].Get(), &frame->GetSceneObject());
        EXPECT_TRUE(door->hingeSetAtAwake) << "fields are set before the instance wakes";
        EXPECT_EQ(door->speed, 2.5f);
        EXPECT_EQ(door->steps, 4);
        EXPECT_EQ(door->label, "front");
        EXPECT_EQ(door->axis, glm::vec3(0, 1, 0));
        EXPECT_EQ(door->words, (std::vector<std::string>{"a", "b"}));
        EXPECT_FALSE(door->lamp->Enabled());
        EXPECT_EQ(door->lamp->brightness, 0.25f);
        EXPECT_EQ(instance->Layer(), 5);
        EXPECT_EQ(instance->Tag(), "Door");
        EXPECT_FALSE(hinge->GetSceneObject().ActiveSelf());
        EXPECT_NEAR(instance->GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);
    }
    EXPECT_NE(first.GetComponent<Door>()->hinge, second.GetComponent<Door>()->hinge);
    EXPECT_EQ(first.GetTransform().Parent(), &parent);
    // The authored x of 1 is added to the parent's 10, giving 11; the instance without a parent
    // stays at 1.
    EXPECT_NEAR(first.GetTransform().Position().x, 11.0f, 1e-5f) << "the authored pose is local to the parent";
    EXPECT_NEAR(second.GetTransform().Position().x, 1.0f, 1e-5f);
}

TEST(ObjectTemplate, CloneCopiesFieldsAndRemapsInnerReferencesOnly) {
    RegisterTypes();
    support::FrameHarness h;
    engine::SceneObject& original = ParseOrFail(kDoorTemplate).Instantiate(h.Engine());
    auto& outside = h.CreateObject("Outside");
    auto* door = original.GetComponent<Door>();
    // The live value is moved away from the template's 2.5, so finding 7 in the clone proves that
    // it was copied from the object and not from the template.
    door->speed = 7.0f;
    // Replaces the three authored panels with one handle to an object that is not part of the tree
    // being cloned.
    door->panels = {engine::Handle<engine::SceneObject>(outside)};

    engine::SceneObject& copy = h.Engine().Clone(original);
    auto* copied = copy.GetComponent<Door>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, door);
    EXPECT_EQ(copied->speed, 7.0f);
    // The hinge lies inside the cloned tree, so the copy's handle must point to the copy's own
    // hinge and not the original's.
    EXPECT_EQ(copied->hinge.Get(), &copy.GetTransform().Find("Frame/Hinge")->GetSceneObject());
    ASSERT_EQ(copied->panels.size(), 1u);
    EXPECT_EQ(copied->panels[0].Get(), &outside) << "a reference outside the copied tree stays as it was";
    EXPECT_EQ(copy.GetScene(), original.GetScene());

    // Under another parent: with the local pose, or keeping the world pose.
    auto& holder = h.CreateObject("Holder").GetTransform();
    holder.SetPosition({0, 10, 0});
    // The holder's offset and scale make the two modes differ: keeping the local pose (1, 2, 3)
    // would place the clone at (2, 14, 6) in the world, while keeping the world pose needs a local
    // position of (0.5, -4, 1.5).
    holder.SetLocalScale({2, 2, 2});
    engine::SceneObject& local = h.Engine().Clone(original, &holder, false);
    engine::SceneObject& world = h.Engine().Clone(original, &holder, true);
    EXPECT_EQ(local.GetTransform().LocalPosition(), original.GetTransform().LocalPosition());
    EXPECT_EQ(world.GetTransform().Parent(), &holder);
    const glm::vec3 delta = world.GetTransform().Position() - original.GetTransform().Position();
    EXPECT_LT(glm::length(delta), 1e-4f);
    // The original has world scale 1, so under a holder of scale 2 the clone's local scale has to
    // become 0.5.
    EXPECT_LT(glm::length(world.GetTransform().LossyScale() - glm::vec3(1.0f)), 1e-4f);

    // Written out and read back, the template is the same.
    const std::string json = engine::ObjectTemplate::FromObject(copy).ToJson();
    std::string error;
    const auto reread = engine::ObjectTemplate::Parse(json, error);
    ASSERT_TRUE(reread.has_value()) << error;
    // Comparing texts checks the whole tree at once, including values that the checks above do not
    // look at.
    EXPECT_EQ(reread->ToJson(), json);
}

TEST(ObjectTemplate, BadInputIsRefusedOrSkippedWithALoggedError) {
    RegisterTypes();
    struct Case {
        const char* text;
        const char* error;
    };
    // Each of these breaks the shape of the template itself, so no template comes back, even when
    // the fault is in a nested child. The last case shows that the message carries the path of the
    // faulty object.
    const Case refused[] = {
        {"{", "not valid JSON"},
        {R"({"layer": 3})", "\"name\" (text) is missing"},
        {R"({"name": "A", "layer": 40})", "\"layer\" must be a whole number from 0 to 31"},
        {R"({"name": "A", "children": [{"name": 5}]})", "\"name\" (text) is missing"},
        {R"({"name": "A", "components": [{"fields": {}}]})", "each component needs a \"type\""},
        {R"({"name": "A", "children": [{"name": "B", "children": [{"name": "C", "tag": 1}]}]})",
         "/A/B/C: \"tag\" must be text"},
    };
    for (const Case& c : refused) {
        std::string error;
        EXPECT_FALSE(engine::ObjectTemplate::Parse(c.text, error).has_value()) << c.text;
        // Looks for a part of the message, so wording around it can change without breaking the
        // test.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }

    support::FrameHarness h;
    // This text has the right shape. Whether Ghost exists or "fast" suits a number depends on the
    // registered types, so the template parses and the complaints come from instantiating it.
    const auto tmpl = ParseOrFail(R"({"name": "A", "components": [
        {"type": "Ghost"},
        {"type": "Door", "fields": {"speed": "fast", "hinge": {"object": "Missing"}, "steps": 3, "colour": 1}}]})");
    engine::SceneObject& a = tmpl.Instantiate(h.Engine());
    auto* door = a.GetComponent<Door>();
    ASSERT_NE(door, nullptr) << "the good parts of a template still load";
    // In the text, steps follows both bad fields, so its value shows that a refused field does not
    // stop the ones after it.
    EXPECT_EQ(door->steps, 3);
    EXPECT_EQ(door->speed, 0.0f);
    EXPECT_TRUE(door->hinge.IsNull());
    EXPECT_TRUE(h.LogContains("Error: A: the component type 'Ghost' is unknown"));
    EXPECT_TRUE(h.LogContains("Error: A: field 'speed' of Door has a wrong value"));
    EXPECT_TRUE(h.LogContains("Error: A: field 'hinge' of Door"));
    // A field that the type does not have is only a warning, unlike a known field with an
    // unsuitable value.
    EXPECT_TRUE(h.LogContains("Warning: A: unknown field 'colour' of Door"));
}

TEST(Resources, TextsAndTemplatesByPathBelowTheRootOnly) {
    RegisterTypes();
    const char* testData = std::getenv("CLIENT_TEST_DATA");
    ASSERT_NE(testData, nullptr) << "run through ctest, which sets CLIENT_TEST_DATA";
    const std::filesystem::path root = std::filesystem::path(testData) / "data" / "app";
    support::HarnessOptions options;
    // The root is handed over with the options, before the harness and its engine are constructed.
    options.resourceRoot = root;
    support::FrameHarness h(options);
    auto& resources = h.Engine().GetResources();
    // With value_or a text that was not found becomes a failed comparison instead of an access to
    // an empty optional.
    EXPECT_EQ(resources.LoadText("listfile").value_or(""), "12\nLua/init.lua\n");
    EXPECT_EQ(resources.LoadText("Texts/Hello").value_or(""), "hello\n") << "found with the .txt extension";
    // The first and third paths climb out with ".." and come back to the listfile that was just
    // loaded, so they are refused for how they are written and not because nothing is there. An
    // absolute path, an empty one and a missing file are refused as well.
    for (const char* bad : {"../app/listfile", "/etc/passwd", "Texts/../../app/listfile", "", "Missing"}) {
        EXPECT_FALSE(resources.LoadText(bad).has_value()) << bad;
    }

    auto& canvas = h.CreateObject("Canvas").GetTransform();
    engine::SceneObject* panel = resources.Instantiate("UI/Panel_Test", &canvas);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Name(), "Panel_Test");
    EXPECT_EQ(panel->GetTransform().Parent(), &canvas);
    EXPECT_NE(panel->GetTransform().Find("Frame_Message"), nullptr);
    // Pointers are compared, so both spellings must lead to the same kept template and not to two
    // equal ones.
    EXPECT_EQ(resources.LoadTemplate("UI/Panel_Test"), resources.LoadTemplate("UI/Panel_Test.json"))
        << "with or without the extension, and kept after the first load";
    EXPECT_EQ(resources.Instantiate("UI/Missing"), nullptr);
    // A template that cannot be parsed answers null like a missing one, but the log names it.
    EXPECT_EQ(resources.LoadTemplate("UI/Broken"), nullptr);
    EXPECT_TRUE(h.LogContains("The object template 'UI/Broken' could not be read"));
}

TEST(Resources, LinksLeadingOutOfTheRootAreNotFollowed) {
    // This harness only supplies a directory to work in. The files and links have to be laid out
    // under the root before the harness being tested is made with it.
    support::FrameHarness probe;
    const std::filesystem::path root = probe.RunDir() / "app";
    const std::filesystem::path outside = probe.RunDir() / "outside";
    std::filesystem::create_directories(root / "Texts");
    std::filesystem::create_directories(outside);
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before anything reads it.
    std::ofstream(outside / "secret.txt") << "secret";
    std::ofstream(root / "Texts" / "own.txt") << "own";
    // One link leads out as a directory and the next as a single file, because a path can leave
    // the root at a middle step or at its last one.
    std::filesystem::create_directory_symlink(outside, root / "out");
    std::filesystem::create_symlink(outside / "secret.txt", root / "Texts" / "secret.txt");
    std::filesystem::create_symlink(root / "Texts" / "own.txt", root / "alias.txt");  // stays inside

    support::HarnessOptions options;
    options.resourceRoot = root;
    support::FrameHarness h(options);
    auto& resources = h.Engine().GetResources();
    // Followed through the link, this path would reach an existing text, so the refusal is about
    // where the link leads.
    EXPECT_FALSE(resources.LoadText("out/secret").has_value());
    EXPECT_FALSE(resources.LoadText("Texts/secret").has_value());
    EXPECT_EQ(resources.LoadText("Texts/own").value_or(""), "own");
    // Being a link is no reason for refusal: this one ends inside the root and is read normally.
    EXPECT_EQ(resources.LoadText("alias").value_or(""), "own");
}

namespace {

// Stands for the UI's rectangle transform: a transform subtype with a field of its own.
class BoxTransform : public engine::Transform {
public:
    glm::vec2 size{0.0f};
    // Lists only the field that the subtype adds; localPosition comes from the transform fields it
    // inherits.
    static void DeclareFields(engine::FieldList<BoxTransform>& fields) { fields.Add("size", &BoxTransform::size); }
};

}  // namespace

TEST(ObjectTemplate, TransformSubtypeTakesThePlaceOfTheTransform) {
    auto& registry = engine::ComponentTypeRegistry::Instance();
    // Naming Transform as the base is what gives the subtype the inherited fields and lets a query
    // by the Transform id find it.
    registry.Register<BoxTransform, engine::Transform>("BoxTransform");
    support::FrameHarness h;
    const auto tmpl = ParseOrFail(R"({"name": "Panel", "transform": {"type": "BoxTransform",
        "fields": {"size": [200, 100], "localPosition": [5, 0, 0]}}, "children": [{"name": "Frame"}]})");
    auto& canvas = h.CreateObject("Canvas").GetTransform();
    engine::SceneObject& panel = tmpl.Instantiate(h.Engine(), &canvas);
    auto* box = dynamic_cast<BoxTransform*>(&panel.GetTransform());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, glm::vec2(200, 100));
    // One "fields" object in the template holds both kinds of field: size belongs to the subtype,
    // and localPosition to its base.
    EXPECT_EQ(box->LocalPosition(), glm::vec3(5, 0, 0));
    EXPECT_EQ(box->Parent(), &canvas);
    // Exactly one child means that the plain transform did not stay behind under the canvas when
    // the subtype took its place.
    ASSERT_EQ(canvas.ChildCount(), 1u);
    EXPECT_EQ(canvas.GetChild(0), box);
    ASSERT_NE(box->Find("Frame"), nullptr);
    // The child must hang from the subtype itself, since a link to a replaced transform would be
    // stale.
    EXPECT_EQ(box->Find("Frame")->Parent(), box);
    EXPECT_EQ(panel.GetComponent(registry.Find("Transform")), box) << "found as a transform by id";

    // A clone keeps the subtype and its values.
    engine::SceneObject& copy = h.Engine().Clone(panel);
    auto* copiedBox = dynamic_cast<BoxTransform*>(&copy.GetTransform());
    ASSERT_NE(copiedBox, nullptr);
    EXPECT_EQ(copiedBox->size, glm::vec2(200, 100));
    // Cloning without naming a parent puts the copy beside the original, under the same canvas.
    EXPECT_EQ(copiedBox->Parent(), &canvas);
}

namespace {

// Authored settings in the shape the scene components carry: records in lists, records in
// records, int arrays and arrays of component references.
struct Bulb {
    std::string name;
    engine::Handle<Lamp> lamp;
    glm::vec4 scaleOffset{0.0f};
    // A record is a plain struct and not a component, so it uses its own kind of field list and
    // needs no entry in the type registry.
    static void DeclareFields(engine::RecordFieldList<Bulb>& f) {
        f.Add("name", &Bulb::name).Add("lamp", &Bulb::lamp).Add("scaleOffset", &Bulb::scaleOffset);
    }
};

// Holds a list of Bulb records, so a lamp reference in a Switchboard can lie several levels down:
// component, record, list, record, handle.
struct Circuit {
    int mode = 0;
    std::vector<int> slots;
    std::vector<Bulb> bulbs;
    static void DeclareFields(engine::RecordFieldList<Circuit>& f) {
        f.Add("mode", &Circuit::mode).Add("slots", &Circuit::slots).Add("bulbs", &Circuit::bulbs);
    }
};

class Switchboard : public engine::Component {
public:
    // The default mode of 0 matters to the bad-record check, which expects it to survive a refused
    // value.
    Circuit main;
    std::vector<Circuit> spare;
    std::vector<engine::Handle<Lamp>> lamps;
    static void DeclareFields(engine::FieldList<Switchboard>& fields) {
        fields.Add("main", &Switchboard::main).Add("spare", &Switchboard::spare).Add("lamps", &Switchboard::lamps);
    }
};

}  // namespace

TEST(ObjectTemplate, NestedRecordsAndListsRoundTripWithTheirReferences) {
    RegisterTypes();
    engine::ComponentTypeRegistry::Instance().Register<Switchboard>("Switchboard");
    // The kind is a constant chosen from the member's C++ type. These checks pin down that lists
    // of ints, of records and of component references are told apart.
    EXPECT_EQ(engine::FieldCodec<std::vector<int>>::kKind, engine::FieldKind::IntList);
    EXPECT_EQ(engine::FieldCodec<std::vector<Circuit>>::kKind, engine::FieldKind::RecordList);
    EXPECT_EQ(engine::FieldCodec<std::vector<engine::Handle<Lamp>>>::kKind, engine::FieldKind::ComponentRefList);
    support::FrameHarness h;
    const auto tmpl = ParseOrFail(R"({"name": "Board", "components": [{"type": "Switchboard", "fields": {
        "main": {"mode": 2, "slots": [0, 3, -1],
                 "bulbs": [{"name": "a", "lamp": {"component": "Lamp", "object": "L1"}, "scaleOffset": [1, 1, 0.5, 0]},
                           {"name": "b", "lamp": null}]},
        "spare": [{"mode": 1}, {"slots": [7]}],
        "lamps": [{"component": "Lamp", "object": "L2"}, null, {"component": "Lamp", "object": "L1"}]}}],
      "children": [{"name": "L1", "components": [{"type": "Lamp"}]}, {"name": "L2", "components": [{"type": "Lamp"}]}]})");
    engine::SceneObject& first = tmpl.Instantiate(h.Engine());
    engine::SceneObject& board = h.Engine().Clone(first);  // written from live objects and read back
    // The clone goes through the same checks as the first instance, so a value lost in writing or
    // reading a nested record would fail here.
    for (engine::SceneObject* object : {&first, &board}) {
        const auto* s = object->GetComponent<Switchboard>();
        ASSERT_NE(s, nullptr);
        const Lamp* l1 = object->GetTransform().Find("L1")->GetSceneObject().GetComponent<Lamp>();
        const Lamp* l2 = object->GetTransform().Find("L2")->GetSceneObject().GetComponent<Lamp>();
        EXPECT_EQ(s->main.mode, 2);
        EXPECT_EQ(s->main.slots, (std::vector<int>{0, 3, -1}));
        ASSERT_EQ(s->main.bulbs.size(), 2u);
        EXPECT_EQ(s->main.bulbs[0].name, "a");
        EXPECT_EQ(s->main.bulbs[0].lamp.Get(), l1) << "a reference inside a record names the instance's own lamp";
        EXPECT_EQ(s->main.bulbs[0].scaleOffset, glm::vec4(1, 1, 0.5f, 0));
        // The second bulb has an explicit null for its lamp and no scaleOffset at all; both forms
        // are accepted.
        EXPECT_TRUE(s->main.bulbs[1].lamp.IsNull());
        ASSERT_EQ(s->spare.size(), 2u);
        EXPECT_EQ(s->spare[0].mode, 1);
        // Keys left out of a record are not errors: the first spare gives only a mode and the
        // second only its slots.
        EXPECT_EQ(s->spare[1].slots, std::vector<int>{7});
        ASSERT_EQ(s->lamps.size(), 3u);
        EXPECT_EQ(s->lamps[0].Get(), l2);
        EXPECT_TRUE(s->lamps[1].IsNull());
        EXPECT_EQ(s->lamps[2].Get(), l1);
    }
    // Without this check, a clone whose lamps still pointed into the first board could not be told
    // from that board by comparing the two directly.
    EXPECT_NE(board.GetComponent<Switchboard>()->lamps[0].Get(), first.GetComponent<Switchboard>()->lamps[0].Get());

    // A wrong value deep inside a record fails that field only, with a logged error.
    const auto bad = ParseOrFail(R"({"name": "Bad", "components": [{"type": "Switchboard", "fields": {
        "main": {"mode": 1, "bulbs": [{"name": 3}]}, "spare": [{"colour": 1}], "lamps": [{"object": "X"}]}}]})");
    const auto* s = bad.Instantiate(h.Engine()).GetComponent<Switchboard>();
    ASSERT_NE(s, nullptr);
    // The mode of 1 is valid and comes before the bad bulb name, yet it is not kept: a record is
    // taken over as a whole or not at all.
    EXPECT_EQ(s->main.mode, 0) << "the whole record keeps its value";
    // Inside a record an unknown key fails the field, whereas an unknown field directly on a
    // component is only warned about.
    EXPECT_TRUE(s->spare.empty());
    // The entry names an object but no component type, which a component reference needs, so the
    // list stays empty.
    EXPECT_TRUE(s->lamps.empty());
    EXPECT_TRUE(h.LogContains("Error: Bad: field 'main' of Switchboard"));
    EXPECT_TRUE(h.LogContains("Error: Bad: field 'spare' of Switchboard"));
    EXPECT_TRUE(h.LogContains("Error: Bad: field 'lamps' of Switchboard"));
}

// The depth scan that runs before a parse: brackets count only outside strings, and a string's
// escaped quote does not end it.
TEST(JsonNesting, CountsTheBracketsOutsideStrings) {
    struct Case {
        const char* text;
        int maxDepth;
        bool within;
    };
    // The depth is the largest number of brackets open at once, square and curly together. An
    // empty array already counts as one level, so "[]" exceeds 0. In the case with the escaped
    // backslash the string ends at the next quote, and the three brackets after it bring the depth
    // to 4, past the limit of 1.
    const Case cases[] = {
        {"", 0, true},
        {"5", 0, true},
        {"[]", 0, false},
        {"[[]]", 2, true},
        {"[[[]]]", 2, false},
        {"{\"a\": [{\"b\": 1}]}", 3, true},
        {"{\"a\": [{\"b\": []}]}", 3, false},
        {"[\"[[[[{{{{\"]", 1, true},
        {"[\"\\\"[[[\"]", 1, true},             // ["\"[[["]: the escaped quote leaves the string open
        {"[\"\\\\\"[[[]]]]", 1, false},         // ["\\"[[[]]]]: an escaped backslash does not
        {"[] [] [] []", 1, true},                   // siblings do not add up
        {"]]]][[", 2, true},                        // stray closers do not lend depth
        {"\"[[[", 0, true},                         // an unclosed string hides the rest
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::JsonNestsWithin(c.text, c.maxDepth), c.within) << c.text << " within " << c.maxDepth;
    }
}

TEST(ObjectTemplate, ForgedNestingIsRefusedWhileDeepAuthoredTreesLoad) {
    RegisterTypes();
    // Each forged child opens an array and an object, so the first text is 200,001 levels deep.
    // The second puts 100,000 arrays inside the four levels around a field value, giving 100,004.
    constexpr int kForged = 100000;
    std::string children = R"({"name": "A")";
    for (int i = 0; i < kForged; ++i) children += R"(, "children": [{"name": "A")";
    for (int i = 0; i < kForged; ++i) children += "}]";
    children += "}";
    std::string fields = R"({"name": "A", "components": [{"type": "Door", "fields": {"words": )" +
                               std::string(kForged, '[') + std::string(kForged, ']') + "}}]}";
    // Both ways of nesting are tried, through child objects and through a single field's value,
    // since the limit must cover the whole text.
    for (const std::string* text : {&children, &fields}) {
        std::string error;
        EXPECT_FALSE(engine::ObjectTemplate::Parse(*text, error).has_value());
        // The message has to be the one about depth; a plain complaint about invalid JSON would
        // not do, as both texts are well formed.
        EXPECT_NE(error.find("the template nests deeper than"), std::string::npos) << error;
    }

    // A tree deeper than any authored one still loads, and a path reaches its deepest object.
    constexpr int kAuthored = 200;
    std::string path = "N";
    // Starts at 1 because the path already holds its first name; the result is 200 names, one for
    // each level below the root.
    for (int i = 1; i < kAuthored; ++i) path += "/N";
    std::string deep = R"({"name": "Root", "components": [{"type": "Door", "fields": {"hinge": {"object": ")" + path +
                       R"("}}}])";
    for (int i = 0; i < kAuthored; ++i) deep += R"(, "children": [{"name": "N")";
    for (int i = 0; i < kAuthored; ++i) deep += "}]";
    deep += "}";
    support::FrameHarness h;
    engine::SceneObject& root = ParseOrFail(deep.c_str()).Instantiate(h.Engine());
    const engine::Transform* deepest = root.GetTransform().Find(path);
    ASSERT_NE(deepest, nullptr);
    // The objects share one name, so having no children is what shows that the path reached the
    // bottom and did not stop early.
    EXPECT_EQ(deepest->ChildCount(), 0u);
    EXPECT_EQ(root.GetComponent<Door>()->hinge.Get(), &deepest->GetSceneObject());
}

TEST(ObjectTemplate, PathReferencesPickTheFirstObjectInTreeOrder) {
    RegisterTypes();
    support::FrameHarness h;
    // Two children share a name, and one name holds a slash: a path names the first object, in
    // tree order, whose slash-joined names spell it.
    const auto tmpl = ParseOrFail(R"({"name": "R",
        "components": [{"type": "Door", "fields": {"panels": [{"object": "A"}, {"object": "A/B"}, {"object": "A/B/C"},
                                                              {"object": "A/"}, {"object": ""}],
                                                    "hinge": {"object": "B"}}}],
        "children": [{"name": "A", "tag": "first"},
                     {"name": "A", "tag": "second", "children": [{"name": "B", "tag": "deep"}]},
                     {"name": "A/B", "tag": "slashed", "children": [{"name": "C", "tag": "below"}]},
                     {"name": "A/", "tag": "trailing"}]})");
    // "A/B" is the B under the second A, because that object comes before the child whose own name
    // is "A/B". "A/B/C" cannot go on from there, as that B has no children, so the search moves on
    // to the slashed child and finds its C.
    engine::SceneObject& root = tmpl.Instantiate(h.Engine());
    const auto& panels = root.GetComponent<Door>()->panels;
    ASSERT_EQ(panels.size(), 5u);
    // The objects are told apart by tag, since their names are ambiguous on purpose. The fifth
    // panel has the empty path and is checked separately as the root.
    const char* expected[] = {"first", "deep", "below", "trailing"};
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_FALSE(panels[i].IsNull()) << i;
        EXPECT_EQ(panels[i]->Tag(), expected[i]) << i;
    }
    EXPECT_EQ(panels[4].Get(), &root);
    // A B does exist deeper in the tree, but a reference is a path from the root and not a search
    // by name, so it stays unresolved and is logged.
    EXPECT_TRUE(h.LogContains("Error: R: field 'hinge' of Door")) << "no child of the root is named B";
}
