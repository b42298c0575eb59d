// The client's only way into the Java side: blocking static calls on named Java classes and the
// static field that holds the current activity. The SDK facade and the device services call it;
// the program picks the implementation at start (desktop or recording) and installs it here.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/JavaValue.h"

namespace platform {

// A Java call that failed (an exception on the Java side, a missing class or method, an answer
// of the wrong type). Callers that do not handle it let it reach the script that asked.
class JavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JavaBridge {
public:
    // The engine's Java player class and its field holding the activity the launcher calls take.
    static constexpr std::string_view kPlayerClass = "engine.player.Player";
    static constexpr std::string_view kCurrentActivityField = "currentActivity";

    virtual ~JavaBridge() = default;

    // Calls className.method(args) and answers a value of `result` (monostate for Void).
    // Throws JavaException when the call fails.
    virtual JavaValue CallStatic(std::string_view className, std::string_view method, const JavaArgs& args,
                                 JavaType result) = 0;
    // Reads a static field of a Java class. Throws JavaException when it cannot be read.
    virtual JavaValue GetStaticField(std::string_view className, std::string_view field, JavaType type) = 0;

    JavaObject CurrentActivity();

    // Typed forms of CallStatic for the callers, which all know their result type.
    void CallVoid(std::string_view className, std::string_view method, const JavaArgs& args = {});
    bool CallBool(std::string_view className, std::string_view method, const JavaArgs& args = {});
    int32_t CallInt(std::string_view className, std::string_view method, const JavaArgs& args = {});
    int64_t CallLong(std::string_view className, std::string_view method, const JavaArgs& args = {});
    float CallFloat(std::string_view className, std::string_view method, const JavaArgs& args = {});
    std::string CallString(std::string_view className, std::string_view method, const JavaArgs& args = {});
    JavaObject CallObject(std::string_view className, std::string_view method, const JavaArgs& args = {});

    // The bridge installed for this process; a desktop bridge until the program installs one.
    static JavaBridge& Current();
    // Installs `bridge` (null puts back the desktop bridge) and answers the one it replaces.
    static std::unique_ptr<JavaBridge> Install(std::unique_ptr<JavaBridge> bridge);
    // How many bridges have been installed so far: what a caller that keeps a Java answer
    // compares to know the Java side it came from is still the one installed.
    static std::uint64_t InstallCount();
};

}  // namespace platform
