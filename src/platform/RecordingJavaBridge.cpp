/*
 * Stands in for the Java side: it records each call and field read, then answers from a script.
 * Scripts come from SetAnswer, as fixed answers or functions, or from JSON through LoadAnswers,
 * and are keyed by class and member name, with fields and methods sharing the same tables.
 * CallStatic and GetStaticField both end in Answer, which looks up the script, posts its messages
 * to the engine, fits the result to the requested type, logs the outcome and finally returns or
 * throws. Without a script the call succeeds with a default value.
 */
#include "platform/RecordingJavaBridge.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace platform {
namespace {

std::string CallName(const JavaCall& call) { return call.className + "." + call.method; }

std::string Mismatch(const JavaCall& call, const JavaValue& value, JavaType type) {
    return "the recorded answer of " + CallName(call) + " is a " + JavaTypeName(TypeOf(value)) + ", the call wants a " +
           JavaTypeName(type);
}

// Answers are written by hand (JSON numbers have no width), so a number fits any numeric type
// that can hold it; anything else must match exactly.
JavaValue Coerce(const JavaCall& call, const JavaValue& value, JavaType type) {
    // A Void call accepts whatever was recorded and ignores it.
    if (type == JavaType::Void) return std::monostate{};
    if (TypeOf(value) == type) return value;
    // A bool counts as neither integral nor numeric, so a recorded true does not answer an Int
    // call as 1.
    const bool integral = std::holds_alternative<int32_t>(value) || std::holds_alternative<int64_t>(value);
    const bool numeric = integral || std::holds_alternative<float>(value) || std::holds_alternative<double>(value);
    auto asDouble = [&] {
        return std::visit(
            [](const auto& v) -> double {
                // The visitor must compile for the text and object alternatives too, hence the
                // constexpr test; the 0.0 is not used, since asDouble runs only when `numeric`
                // holds.
                if constexpr (std::is_arithmetic_v<std::decay_t<decltype(v)>>) return static_cast<double>(v);
                return 0.0;
            },
            value);
    };
    // Call this only when `integral` holds: for any other alternative std::get would throw
    // std::bad_variant_access instead of the JavaException callers expect.
    auto asLong = [&] { return std::holds_alternative<int32_t>(value) ? std::get<int32_t>(value) : std::get<int64_t>(value); };
    switch (type) {
        case JavaType::Int:
            // JSON integers arrive as int64_t, so the range is tested before narrowing: 5 passes,
            // 3000000000 is a mismatch. A 2.0 is refused as well, because it was read as a double.
            if (integral && asLong() >= std::numeric_limits<int32_t>::min() && asLong() <= std::numeric_limits<int32_t>::max())
                return static_cast<int32_t>(asLong());
            break;
        case JavaType::Long:
            if (integral) return asLong();
            break;
        case JavaType::Float:
            if (numeric) return static_cast<float>(asDouble());
            break;
        case JavaType::Double:
            if (numeric) return asDouble();
            break;
        case JavaType::Object:
            // A default-constructed JavaValue, as an answer built in code may hold, serves as the
            // empty object. The reverse does not hold: a JSON null is read as an object and is a
            // mismatch for a String call.
            if (std::holds_alternative<std::monostate>(value)) return JavaObject{};
            break;
        default:
            break;
    }
    throw JavaException(Mismatch(call, value, type));
}

// Integers are all kept as int64_t and decimals as double; Coerce narrows them once the call's
// type is known. Lists, objects and integers beyond int64_t give false and leave `out` untouched.
bool ReadResult(const nlohmann::json& json, JavaValue& out) {
    switch (json.type()) {
        case nlohmann::json::value_t::null: out = JavaObject{}; return true;
        case nlohmann::json::value_t::boolean: out = json.get<bool>(); return true;
        case nlohmann::json::value_t::number_integer: out = json.get<int64_t>(); return true;
        // The parser gives non-negative integers this type, so an ordinary 5 comes through here.
        // 9223372036854775808, one above the int64_t maximum, is refused rather than wrapped to a
        // negative number.
        case nlohmann::json::value_t::number_unsigned:
            if (json.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
            out = json.get<int64_t>();
            return true;
        case nlohmann::json::value_t::number_float: out = json.get<double>(); return true;
        case nlohmann::json::value_t::string: out = json.get<std::string>(); return true;
        default: return false;
    }
}

// `where` is the "class.method" path put in front of each error. On false the answer may be half
// filled, so the caller has to discard it.
bool ReadAnswer(const nlohmann::json& json, const std::string& where, JavaAnswer& answer, std::string& error) {
    if (!json.is_object()) {
        error = where + " is not an object";
        return false;
    }
    for (const auto& [key, value] : json.items()) {
        if (key == "result") {
            JavaValue result;
            if (!ReadResult(value, result)) {
                error = where + ".result must be a boolean, a number, a text or null";
                return false;
            }
            // A null result still sets the optional, which differs from leaving the key out: an
            // Object call then gets an empty object instead of the default one Answer makes up.
            answer.result = std::move(result);
        } else if (key == "error") {
            if (!value.is_string()) {
                error = where + ".error must be a text";
                return false;
            }
            answer.error = value.get<std::string>();
        } else if (key == "messages") {
            if (!value.is_array()) {
                error = where + ".messages must be a list";
                return false;
            }
            for (size_t i = 0; i < value.size(); ++i) {
                const auto& message = value[i];
                const std::string at = where + ".messages[" + std::to_string(i) + "]";
                // The contains tests must come first, because indexing a const JSON object with a
                // missing key is undefined behaviour.
                if (!message.is_object() || !message.contains("object") || !message.contains("method") ||
                    !message["object"].is_string() || !message["method"].is_string() ||
                    (message.contains("text") && !message["text"].is_string())) {
                    error = at + " needs the texts object and method (and text, when given)";
                    return false;
                }
                answer.messages.push_back({message["object"].get<std::string>(), message["method"].get<std::string>(),
                                           message.value("text", std::string())});
            }
        } else {
            // Unknown keys are refused, so a misspelt "reslt" shows up at loading instead of
            // silently yielding the default answer.
            error = where + " has an unknown key '" + key + "' (result, error and messages are known)";
            return false;
        }
    }
    return true;
}

}  // namespace

// The engine is kept as a plain pointer, so it has to outlive the calls made through this bridge.
// It may be null; messages of scripted answers are then dropped with a warning.
RecordingJavaBridge::RecordingJavaBridge(engine::Engine* engine) : engine_(engine) {
    // The launcher's calls all take the activity: answer a live one unless a test says otherwise.
    JavaAnswer activity;
    activity.result = JavaObject{"android.app.Activity", 1};
    SetAnswer(std::string(kPlayerClass), std::string(kCurrentActivityField), std::move(activity));
}

JavaValue RecordingJavaBridge::CallStatic(std::string_view className, std::string_view method, const JavaArgs& args,
                                          JavaType result) {
    // Recorded before answering, so a call that ends in an exception is in the list too.
    calls_.push_back({std::string(className), std::string(method), args, false});
    return Answer(calls_.back(), result);
}

JavaValue RecordingJavaBridge::GetStaticField(std::string_view className, std::string_view field, JavaType type) {
    calls_.push_back({std::string(className), std::string(field), {}, true});
    return Answer(calls_.back(), type);
}

void RecordingJavaBridge::SetAnswer(std::string className, std::string method, JavaAnswer answer) {
    // A name has either a fixed answer or a function, and the latest setting wins. The erase has
    // to come before the next line, which moves both strings away.
    answerFunctions_.erase(std::pair{className, method});
    answers_[{std::move(className), std::move(method)}] = std::move(answer);
}

void RecordingJavaBridge::SetAnswer(std::string className, std::string method, AnswerFunction answer) {
    answers_.erase(std::pair{className, method});
    answerFunctions_[{std::move(className), std::move(method)}] = std::move(answer);
}

// Only log text is affected; the caller still receives the real value.
void RecordingJavaBridge::MaskResult(std::string className, std::string method, std::string label) {
    masks_[{std::move(className), std::move(method)}] = std::move(label);
}

bool RecordingJavaBridge::LoadAnswers(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the Java answer file " + file.string();
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!LoadAnswersText(text.str(), error)) {
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

bool RecordingJavaBridge::LoadAnswersText(const std::string& text, std::string& error) {
    // With exceptions switched off, malformed text gives a discarded value, which the next test
    // turns into an ordinary error.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "not a JSON object of Java classes";
        return false;
    }
    // Answers are collected here first, so an error in the last class leaves the existing scripts
    // exactly as they were.
    decltype(answers_) loaded;
    for (const auto& [className, methods] : json.items()) {
        if (!methods.is_object()) {
            error = className + " is not an object of methods";
            return false;
        }
        for (const auto& [method, body] : methods.items()) {
            JavaAnswer answer;
            if (!ReadAnswer(body, className + "." + method, answer, error)) return false;
            loaded[{className, method}] = std::move(answer);
        }
    }
    // The file is merged in: its entries replace answers and functions of the same name, and the
    // others stay, including the activity set by the constructor.
    for (auto& [key, answer] : loaded) {
        answerFunctions_.erase(key);
        answers_[key] = std::move(answer);
    }
    return true;
}

JavaValue RecordingJavaBridge::Answer(const JavaCall& call, JavaType type) {
    const std::string name = CallName(call);
    std::string account = "Java " + std::string(call.fieldRead ? "field " : "call ") + name +
                          (call.fieldRead ? "" : "(" + DescribeArgs(call.args) + ")");
    // A masked answer passed back in later arguments (the device id of an analytics event) is
    // masked there too.
    for (const auto& [text, label] : maskedTexts_) {
        // The search resumes behind the inserted label. With the text "7" and the label "dev7",
        // starting again at the same place would find the 7 of the label and never end.
        for (std::size_t at = account.find(text); at != std::string::npos; at = account.find(text, at + label.size())) {
            account.replace(at, text.size(), label);
        }
    }
    // Holds a copy, so changes made to the answer tables after the lookup do not reach the answer
    // being processed.
    std::optional<JavaAnswer> scripted;
    if (const auto function = answerFunctions_.find(std::pair{call.className, call.method});
        function != answerFunctions_.end()) {
        scripted = function->second(call.args);
    } else if (const auto found = answers_.find(std::pair{call.className, call.method}); found != answers_.end()) {
        scripted = found->second;
    }
    // An unscripted Object call gets an object named after the call, with id 1, so chained SDK
    // calls have something to pass on and the log shows where it came from.
    JavaValue value = type == JavaType::Object ? JavaValue(JavaObject{name, 1}) : EmptyValue(type);
    std::optional<std::string> failure;
    if (scripted) {
        const JavaAnswer& answer = *scripted;
        // Messages go out before the error is looked at, so a scripted failure can post messages
        // as well.
        for (const JavaPostedMessage& message : answer.messages) {
            if (engine_ != nullptr) {
                engine_->PostMessage(message.object, message.method, message.text);
            } else {
                engine::Log::Warning("Java answer of " + name + " posts " + message.object + "." + message.method +
                                     ", but no engine takes messages; dropped");
            }
        }
        if (answer.error) {
            // An error wins over a result given in the same answer.
            failure = *answer.error;
        } else if (answer.result) {
            try {
                value = Coerce(call, *answer.result, type);
            } catch (const JavaException& error) {
                // Held back rather than passed on at once, so a mismatched answer is still logged
                // below before it is thrown.
                failure = error.what();
            }
        }
    }
    if (callLog_) {
        const auto mask = masks_.find(std::pair{call.className, call.method});
        const std::string shown = mask != masks_.end() ? mask->second : DescribeValue(value);
        if (mask != masks_.end()) {
            // Only non-empty texts are remembered: an empty one would match at every position in
            // the replacement loop above. A text already known keeps its first label.
            if (const auto* text = std::get_if<std::string>(&value); text != nullptr && !text->empty()) {
                if (std::find_if(maskedTexts_.begin(), maskedTexts_.end(),
                                 [&](const auto& known) { return known.first == *text; }) == maskedTexts_.end()) {
                    maskedTexts_.emplace_back(*text, mask->second);
                }
            }
        }
        callLog_(account + (failure ? " failed: " + *failure : " -> " + shown));
    }
    // Thrown last, once the messages are posted and the log line is written.
    if (failure) throw JavaException(*failure);
    return value;
}

}  // namespace platform
