/*
 * Exercises two bridges that answer the game's Java calls without a Java side. The recording one
 * keeps each call, writes a log line for it and answers from a table filled by SetAnswer or a JSON
 * file; a call with no entry gets an empty value. Scripted errors and answers of the wrong type
 * raise JavaException, and messages in an answer reach a game object in a later frame. The desktop
 * one gives empty values and is current until another is installed.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/DesktopJavaBridge.h"
#include "platform/RecordingJavaBridge.h"
#include "support/FrameHarness.h"

namespace {

using platform::JavaAnswer;
using platform::JavaArgs;
using platform::JavaException;
using platform::JavaObject;
using platform::JavaType;
using platform::JavaValue;
using platform::RecordingJavaBridge;

constexpr const char* kMain = "com.velmarstudio.quen1.MainActivity";
constexpr const char* kSdk = "com.velmarstudio.sorrel.SorrelSDK";

// Wraps a value as a successful answer; error is left untouched, so the call returns the value
// instead of raising.
JavaAnswer Result(JavaValue value) {
    JavaAnswer answer;
    answer.result = std::move(value);
    return answer;
}

TEST(RecordingJavaBridge, RecordsEveryCallAndFieldReadWithItsArguments) {
    RecordingJavaBridge java;
    std::vector<std::string> log;
    java.SetCallLog([&](const std::string& line) { log.push_back(line); });
    // Reading the activity is a field read, but it is recorded like a call, which is why four
    // entries are expected for three method calls.
    const JavaObject activity = java.CurrentActivity();
    EXPECT_FALSE(activity.IsNull());
    java.CallVoid("com.velmarstudio.applauncher.AndroidWrapper", "OpenUrl", {activity, std::string("https://a.b")});
    // No answer was set, so the type asked decides the value: false here, an empty text in the
    // next call.
    EXPECT_FALSE(java.CallBool(kMain, "hasPermission", {int32_t{4}}));
    EXPECT_EQ(java.CallString(kMain, "getSDCardDir"), "");

    const auto& calls = java.Calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_TRUE(calls[0].fieldRead);
    EXPECT_EQ(calls[0].method, "currentActivity");
    EXPECT_EQ(calls[1].className, "com.velmarstudio.applauncher.AndroidWrapper");
    EXPECT_EQ(calls[1].args, (JavaArgs{activity, std::string("https://a.b")}));
    EXPECT_EQ(calls[2].args, (JavaArgs{int32_t{4}}));
    EXPECT_FALSE(calls[3].fieldRead);
    ASSERT_EQ(log.size(), 4u);
    // Objects are logged as class and number, texts in quotes and integers bare; a void call ends
    // in the word void.
    EXPECT_EQ(log[1], "Java call com.velmarstudio.applauncher.AndroidWrapper.OpenUrl(android.app.Activity@1, \"https://a.b\") -> void");
    EXPECT_EQ(log[2], "Java call com.velmarstudio.quen1.MainActivity.hasPermission(4) -> false");
}

TEST(RecordingJavaBridge, AnswersFromTheTableInTheTypeAsked) {
    RecordingJavaBridge java;
    // The stored type need not match the type asked: a 64-bit answer serves an int call as long as
    // the value fits, and whole numbers also answer float and long calls.
    java.SetAnswer(kMain, "getTotalPss", Result(int64_t{123456}));
    java.SetAnswer("com.velmarstudio.applauncher.Screen", "GetDpi", Result(int64_t{320}));
    java.SetAnswer("com.velmarstudio.applauncher.AndroidWrapper", "CopyAssetFileToPath", Result(int32_t{77}));
    java.SetAnswer(kMain, "getMAC", Result(std::string("AA:BB")));
    std::vector<std::string> log;
    java.SetCallLog([&](const std::string& line) { log.push_back(line); });
    // Masking touches the log alone; the caller still receives the real text. It must also cover
    // the text when it comes back as an argument, even inside a longer one, as the EventLogin call
    // shows.
    java.MaskResult(kMain, "getMAC", "<MAC>");
    EXPECT_EQ(java.CallInt(kMain, "getTotalPss"), 123456);
    EXPECT_FLOAT_EQ(java.CallFloat("com.velmarstudio.applauncher.Screen", "GetDpi"), 320.0f);
    EXPECT_EQ(java.CallLong("com.velmarstudio.applauncher.AndroidWrapper", "CopyAssetFileToPath"), 77);
    EXPECT_EQ(java.CallString(kMain, "getMAC"), "AA:BB");
    // The same answer serves every later call, not only the first.
    EXPECT_EQ(java.CallString(kMain, "getMAC"), "AA:BB");
    EXPECT_EQ(log.back(), "Java call com.velmarstudio.quen1.MainActivity.getMAC() -> <MAC>");
    // Handed back to the Java side, the masked text stays masked in the arguments.
    java.CallVoid(kSdk, "EventLogin", {std::string("AA:BB"), std::string("{\"id\":\"AA:BB\"}")});
    EXPECT_EQ(log.back(), "Java call com.velmarstudio.sorrel.SorrelSDK.EventLogin(\"<MAC>\", \"{\"id\":\"<MAC>\"}\") -> void");
    for (const std::string& line : log) EXPECT_EQ(line.find("AA:BB"), std::string::npos) << line;
}

TEST(RecordingJavaBridge, ErrorsAndMismatchedAnswersRaiseAndAreStillRecorded) {
    RecordingJavaBridge java;
    JavaAnswer failing;
    failing.error = "no camera";
    java.SetAnswer(kMain, "TakeCamera", failing);
    java.SetAnswer(kMain, "getMAC", Result(true));
    java.SetAnswer(kMain, "getTotalPss", Result(int64_t{1} << 40));
    std::vector<std::string> log;
    java.SetCallLog([&](const std::string& line) { log.push_back(line); });

    try {
        java.CallBool(kMain, "TakeCamera");
        // Reached only when nothing was thrown; without it a missing exception would pass
        // unnoticed.
        FAIL() << "a scripted error must raise";
    } catch (const JavaException& error) {
        EXPECT_STREQ(error.what(), "no camera");
    }
    EXPECT_THROW(java.CallString(kMain, "getMAC"), JavaException);
    EXPECT_THROW(java.CallInt(kMain, "getTotalPss"), JavaException);  // does not fit an int
    // Each of the three raising calls is still one entry and one log line, so a failed call is not
    // lost from the record.
    EXPECT_EQ(java.Calls().size(), 3u);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "Java call com.velmarstudio.quen1.MainActivity.TakeCamera() failed: no camera");
    EXPECT_EQ(log[1],
              "Java call com.velmarstudio.quen1.MainActivity.getMAC() failed: the recorded answer of "
              "com.velmarstudio.quen1.MainActivity.getMAC is a boolean, the call wants a String");
}

// Receives the SDK's answers the way the bridge object of the game does.
class MessageSink : public engine::Component {
public:
    void OnMessage(std::string_view method, std::string_view text) override {
        // Method and text are joined, so comparing the list checks content and order together.
        // Building a string copies the views, whose characters need not last beyond the call.
        received.emplace_back(std::string(method) + ":" + std::string(text));
    }
    std::vector<std::string> received;
};

TEST(RecordingJavaBridge, AnswerFileMessagesArriveInALaterFrame) {
    support::FrameHarness h;
    auto& sink = h.CreateObject("AndroidBridge").AddComponent<MessageSink>();
    h.Step();
    const auto file = h.RunDir() / "answers.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadAnswers reads it.
    std::ofstream(file) << R"({
        "com.velmarstudio.sorrel.SorrelSDK": {
            "PlatformLogin": { "messages": [
                { "object": "AndroidBridge", "method": "PlatformSDKLoginCallBack", "text": "{\"code\":200}" },
                { "object": "AndroidBridge", "method": "PlatformSDKLogoutCallBack" } ] }
        },
        "com.velmarstudio.quen1.MainActivity": {
            "hasPermission": { "result": true },
            "getEmulatorName": { "result": "Nox" },
            "TakePhoto": { "error": "no gallery" }
        }
    })";
    // The engine is passed in because the messages of an answer go to one of its objects, found by
    // name.
    RecordingJavaBridge java(&h.Engine());
    std::string error;
    ASSERT_TRUE(java.LoadAnswers(file, error)) << error;

    java.CallVoid(kSdk, "PlatformLogin", {std::string("")});
    EXPECT_TRUE(sink.received.empty()) << "the Java side answers later, never inside the call";
    // One frame delivers both messages in file order; the one without a text arrives with an empty
    // one, hence the trailing colon.
    h.Step();
    EXPECT_EQ(sink.received, (std::vector<std::string>{"PlatformSDKLoginCallBack:{\"code\":200}", "PlatformSDKLogoutCallBack:"}));
    EXPECT_TRUE(java.CallBool(kMain, "hasPermission", {int32_t{0}}));
    EXPECT_EQ(java.CallString(kMain, "getEmulatorName"), "Nox");
    EXPECT_THROW(java.CallBool(kMain, "TakePhoto"), JavaException);
}

TEST(RecordingJavaBridge, ABadAnswerFileIsRefusedAndLeavesTheTable) {
    // Each row pairs a bad text with the exact error wanted. Where the fault lies inside a class,
    // the error gives the path to it, such as A.m.messages[0].
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"not json", "not a JSON object of Java classes"},
        {"[1]", "not a JSON object of Java classes"},
        {R"({"A": 1})", "A is not an object of methods"},
        {R"({"A": {"m": {"reslut": 1}}})", "A.m has an unknown key 'reslut' (result, error and messages are known)"},
        {R"({"A": {"m": {"result": [1]}}})", "A.m.result must be a boolean, a number, a text or null"},
        {R"({"A": {"m": {"error": 5}}})", "A.m.error must be a text"},
        {R"({"A": {"m": {"messages": [{"object": "X"}]}}})",
         "A.m.messages[0] needs the texts object and method (and text, when given)"},
        // A good class before a bad one must not be half-applied.
        {R"({"com.velmarstudio.quen1.MainActivity": {"getMAC": {"result": "new"}}, "B": {"m": {"messages": 1}}})",
         "B.m.messages must be a list"},
    };
    for (const auto& c : cases) {
        RecordingJavaBridge java;
        // The earlier answer acts as a marker: if loading changed the table before it failed, the
        // last row would turn "old" into "new".
        java.SetAnswer(kMain, "getMAC", Result(std::string("old")));
        std::string error;
        EXPECT_FALSE(java.LoadAnswersText(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(java.CallString(kMain, "getMAC"), "old") << c.text;
    }
    RecordingJavaBridge java;
    std::string error;
    EXPECT_FALSE(java.LoadAnswers("/no/such/answers.json", error));
    EXPECT_EQ(error, "cannot read the Java answer file /no/such/answers.json");
}

TEST(DesktopJavaBridge, AnswersEmptyValuesAndIsTheDefaultUntilReplaced) {
    platform::DesktopJavaBridge desktop;
    EXPECT_TRUE(desktop.CurrentActivity().IsNull());
    EXPECT_FALSE(desktop.CallBool(kMain, "hasPermission", {int32_t{0}}));
    EXPECT_EQ(desktop.CallInt(kMain, "getTotalPss"), 0);
    EXPECT_EQ(desktop.CallString(kMain, "getMAC"), "");

    EXPECT_NE(dynamic_cast<platform::DesktopJavaBridge*>(&platform::JavaBridge::Current()), nullptr);
    auto recording = std::make_unique<RecordingJavaBridge>();
    // Kept aside because the owning pointer is moved into Install on the next line.
    RecordingJavaBridge* installed = recording.get();
    auto previous = platform::JavaBridge::Install(std::move(recording));
    EXPECT_NE(dynamic_cast<platform::DesktopJavaBridge*>(previous.get()), nullptr);
    EXPECT_EQ(&platform::JavaBridge::Current(), installed);
    platform::JavaBridge::Current().CallVoid(kSdk, "PlatformLogout");
    EXPECT_EQ(installed->Calls().size(), 1u);
    // Installing null brings the desktop bridge back, so later tests in the same process do not
    // get the recorder. The bridge no longer holds the recorder after this, so installed must not
    // be followed any more.
    platform::JavaBridge::Install(nullptr);
    EXPECT_NE(dynamic_cast<platform::DesktopJavaBridge*>(&platform::JavaBridge::Current()), nullptr);
}

}  // namespace
