// Animation clips as authored template fields: the bundle form with a name, read into the
// instance, written back from live objects, and refused (logged, field unchanged) in every shape
// the bundles would refuse.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ComponentTypeRegistry.h"
#include "engine/Log.h"
#include "engine/ObjectTemplate.h"
#include "engine/bundles/AnimationClipField.h"
#include "support/FrameHarness.h"

namespace {

// Gives the tests a component with one clip field. Templates find it through the type name
// registered in SetUp, and the field name "clip" is what the refusal message quotes.
class ClipHolder : public engine::Component {
public:
    std::shared_ptr<engine::AnimationClip> clip;
    static void DeclareFields(engine::FieldList<ClipHolder>& fields) { fields.Add("clip", &ClipHolder::clip); }
};

class AnimationClipFieldTest : public ::testing::Test {
protected:
    // The type has to be registered before a template naming it is instantiated. The handler
    // captures this fixture, so TearDown removes it before the fixture and its string go away.
    void SetUp() override {
        engine::ComponentTypeRegistry::Instance().Register<ClipHolder>("ClipHolder");
        logs = engine::Log::AddHandler([this](const std::string& text, const std::string&, engine::LogType) { logged += text + "\n"; });
    }
    void TearDown() override { engine::Log::RemoveHandler(logs); }

    // The holder of an instance of a template whose clip field is `clipJson`.
    ClipHolder& Instance(const std::string& clipJson) {
        // The clip text is spliced in unquoted, so a caller can pass an object, a quoted string or
        // null. A refused clip still leaves a parsed template and a live component, which lets the
        // tests look at the field afterwards. The object lives in the harness's engine, so the
        // reference outlasts this call.
        std::string error;
        const auto parsed = engine::ObjectTemplate::Parse(
            R"({"name": "Hero", "components": [{"type": "ClipHolder", "fields": {"clip": )" + clipJson + "}}]}", error);
        EXPECT_TRUE(parsed.has_value()) << error;
        engine::SceneObject& object = parsed->Instantiate(harness.Engine());
        return *object.GetComponent<ClipHolder>();
    }

    support::FrameHarness harness;
    engine::Log::HandlerId logs = 0;
    std::string logged;
};

TEST_F(AnimationClipFieldTest, ClipsReadWithTheirLoopAndEventsAndWriteBack) {
    ClipHolder& holder = Instance(
        R"({"name": "Attack01", "length": 1.5, "loop": true, "events": [{"time": 0.4, "functionName": "OnHit"}]})");
    ASSERT_NE(holder.clip, nullptr) << logged;
    EXPECT_EQ(holder.clip->Name(), "Attack01");
    EXPECT_FLOAT_EQ(holder.clip->Length(), 1.5f);
    EXPECT_TRUE(holder.clip->Loops());
    ASSERT_EQ(holder.clip->Events().size(), 1u);
    EXPECT_EQ(holder.clip->Events()[0].functionName, "OnHit");

    // A clone carries the same clip, as the cut-scene assets are written from live objects.
    const engine::ObjectTemplate copy = engine::ObjectTemplate::FromObject(holder.GetSceneObject());
    engine::SceneObject& clone = copy.Instantiate(harness.Engine());
    // This clip went from live object to template and back to a live object, so a part lost in
    // either direction shows up below.
    const auto& cloned = clone.GetComponent<ClipHolder>()->clip;
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->Name(), "Attack01");
    EXPECT_FLOAT_EQ(cloned->Length(), 1.5f);
    EXPECT_TRUE(cloned->Loops());
    EXPECT_EQ(cloned->Events().size(), 1u);

    // An explicit null is a valid value meaning no clip.
    EXPECT_EQ(Instance("null").clip, nullptr);
    EXPECT_FALSE(Instance(R"({"name": "Idle", "length": 2})").clip->Loops()) << "a clip plays once unless it loops";
}

TEST_F(AnimationClipFieldTest, ClipsTheBundlesWouldRefuseAreLoggedAndLeaveTheFieldEmpty) {
    struct Case {
        const char* json;
        const char* why;  // part of the logged error
    };
    // Loop must be a boolean, so the number 1 is refused. An event at time 2 lies past a length of
    // 1, and one without a function name is malformed.
    const Case cases[] = {
        {R"({"length": 1})", "needs a name"},
        {R"({"name": "", "length": 1})", "needs a name"},
        {R"("Attack01")", "needs a name"},
        {R"({"name": "Run"})", "malformed"},
        {R"({"name": "Run", "length": "long"})", "malformed"},
        {R"({"name": "Run", "length": -1})", "negative"},
        {R"({"name": "Run", "length": 1, "loop": 1})", "malformed"},
        {R"({"name": "Run", "length": 1, "events": [{"time": 2, "functionName": "ftMale"}]})", "has an event outside"},
        {R"({"name": "Run", "length": 1, "events": [{"time": 0.5}]})", "malformed"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so a message from an earlier one cannot satisfy the searches
        // below.
        logged.clear();
        EXPECT_EQ(Instance(c.json).clip, nullptr) << c.json;
        EXPECT_NE(logged.find(c.why), std::string::npos) << c.json << ": " << logged;
        EXPECT_NE(logged.find("field 'clip' of ClipHolder"), std::string::npos) << "the template names the field";
    }
}

}  // namespace
