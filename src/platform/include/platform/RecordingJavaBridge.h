// The Java bridge of the Android paths on this machine: it records every call with its arguments
// and plays back a scripted Java side. Answers come from a table filled in code or read from a
// JSON file; an answer may also post engine messages, the way the real SDK answers a login
// later through a message to a scene object.
//
// Answer file:
//   { "com.velmarstudio.sorrel.SorrelSDK": {
//       "PlatformLogin": { "messages": [ { "object": "AndroidBridge",
//                                          "method": "PlatformSDKLoginCallBack",
//                                          "text": "{\"code\":200}" } ] } },
//     "com.velmarstudio.applauncher.Screen": { "GetDpi": { "result": 320 } },
//     "com.velmarstudio.quen1.MainActivity": { "TakePhoto": { "error": "no camera" } } }
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/JavaBridge.h"

namespace engine {
class Engine;
}

namespace platform {

struct JavaCall {
    std::string className;
    std::string method;  // a field read is recorded as the field's name
    JavaArgs args;
    bool fieldRead = false;
};

struct JavaPostedMessage {
    std::string object;
    std::string method;
    std::string text;
};

struct JavaAnswer {
    std::optional<JavaValue> result;  // empty: the empty value of the asked type
    std::optional<std::string> error;  // set: the call throws JavaException with this text
    std::vector<JavaPostedMessage> messages;
};

class RecordingJavaBridge final : public JavaBridge {
public:
    // Messages of answers go through `engine`'s message queue, so they arrive on the main thread
    // at the start of a later frame. Without an engine they are logged and dropped.
    explicit RecordingJavaBridge(engine::Engine* engine = nullptr);

    JavaValue CallStatic(std::string_view className, std::string_view method, const JavaArgs& args,
                         JavaType result) override;
    JavaValue GetStaticField(std::string_view className, std::string_view field, JavaType type) override;

    // Every later call of className.method answers `answer` (field reads use the field's name).
    void SetAnswer(std::string className, std::string method, JavaAnswer answer);
    // Every later call of className.method answers what `answer` makes of its arguments, for a
    // Java side whose answer depends on them (a permission per request code).
    using AnswerFunction = std::function<JavaAnswer(const JavaArgs&)>;
    void SetAnswer(std::string className, std::string method, AnswerFunction answer);
    // Adds the answers of a JSON answer file to the table. False, with `error` saying where, when
    // the file cannot be read or holds something else; the table is then left as it was.
    bool LoadAnswers(const std::filesystem::path& file, std::string& error);
    bool LoadAnswersText(const std::string& text, std::string& error);

    const std::vector<JavaCall>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

    // Where the one-line account of each call goes (the program sends it to the device log).
    void SetCallLog(std::function<void(const std::string&)> log) { callLog_ = std::move(log); }
    // The call log shows `label` in place of what className.method answers (device identifiers).
    void MaskResult(std::string className, std::string method, std::string label);

private:
    JavaValue Answer(const JavaCall& call, JavaType type);

    engine::Engine* engine_;
    std::map<std::pair<std::string, std::string>, JavaAnswer, std::less<>> answers_;
    std::map<std::pair<std::string, std::string>, AnswerFunction, std::less<>> answerFunctions_;
    std::map<std::pair<std::string, std::string>, std::string, std::less<>> masks_;
    std::vector<JavaCall> calls_;
    // Masked answers already given, with their labels, kept out of the call log from then on.
    std::vector<std::pair<std::string, std::string>> maskedTexts_;
    std::function<void(const std::string&)> callLog_;
};

}  // namespace platform
