/*
 * Turns the typed calls of the C++ side into the two operations a bridge implements, CallStatic
 * and GetStaticField, and checks that a returned value holds the type asked for. One process-wide
 * slot owns the bridge in use: it starts with a DesktopJavaBridge, and Install swaps another one
 * in. Current refers to the object in that slot, so a reference kept across an Install still names
 * the replaced bridge.
 */
#include "platform/JavaBridge.h"

#include <cstdint>

#include "platform/DesktopJavaBridge.h"

namespace platform {
namespace {

std::uint64_t& Installs() {
    static std::uint64_t count = 0;
    return count;
}

// Built on first use, so it is ready even for callers running during static initialisation. It is
// never null, since Install replaces a null argument, and Current dereferences it without a check.
std::unique_ptr<JavaBridge>& Installed() {
    static std::unique_ptr<JavaBridge> bridge = std::make_unique<DesktopJavaBridge>();
    return bridge;
}

// Every implementation answers the type asked for; a mismatch is a broken bridge, not a value
// the caller could use, so it fails like a Java-side error.
template <typename T>
T Expect(const JavaValue& value, std::string_view className, std::string_view method, JavaType type) {
    // T alone decides the check and `type` only words the message, so both must name the same
    // type. An int32_t answer to CallBool ends in "answered a int where a boolean was expected".
    if (const T* typed = std::get_if<T>(&value)) return *typed;
    throw JavaException(std::string(className) + "." + std::string(method) + " answered a " +
                        JavaTypeName(TypeOf(value)) + " where a " + JavaTypeName(type) + " was expected");
}

}  // namespace

JavaObject JavaBridge::CurrentActivity() {
    const JavaValue value = GetStaticField(kPlayerClass, kCurrentActivityField, JavaType::Object);
    return Expect<JavaObject>(value, kPlayerClass, kCurrentActivityField, JavaType::Object);
}

// The answer is dropped without Expect, so a value returned for a Void call raises no error.
void JavaBridge::CallVoid(std::string_view className, std::string_view method, const JavaArgs& args) {
    CallStatic(className, method, args, JavaType::Void);
}

bool JavaBridge::CallBool(std::string_view className, std::string_view method, const JavaArgs& args) {
    return Expect<bool>(CallStatic(className, method, args, JavaType::Bool), className, method, JavaType::Bool);
}

int32_t JavaBridge::CallInt(std::string_view className, std::string_view method, const JavaArgs& args) {
    return Expect<int32_t>(CallStatic(className, method, args, JavaType::Int), className, method, JavaType::Int);
}

int64_t JavaBridge::CallLong(std::string_view className, std::string_view method, const JavaArgs& args) {
    return Expect<int64_t>(CallStatic(className, method, args, JavaType::Long), className, method, JavaType::Long);
}

float JavaBridge::CallFloat(std::string_view className, std::string_view method, const JavaArgs& args) {
    return Expect<float>(CallStatic(className, method, args, JavaType::Float), className, method, JavaType::Float);
}

std::string JavaBridge::CallString(std::string_view className, std::string_view method, const JavaArgs& args) {
    return Expect<std::string>(CallStatic(className, method, args, JavaType::String), className, method,
                               JavaType::String);
}

JavaObject JavaBridge::CallObject(std::string_view className, std::string_view method, const JavaArgs& args) {
    return Expect<JavaObject>(CallStatic(className, method, args, JavaType::Object), className, method,
                              JavaType::Object);
}

JavaBridge& JavaBridge::Current() { return *Installed(); }

// 0 until the first Install, as the initial desktop bridge is not counted; putting an earlier
// bridge back counts again.
std::uint64_t JavaBridge::InstallCount() { return Installs(); }

std::unique_ptr<JavaBridge> JavaBridge::Install(std::unique_ptr<JavaBridge> bridge) {
    if (!bridge) bridge = std::make_unique<DesktopJavaBridge>();
    // After the swap the parameter holds the previous bridge. The caller owns it from here and may
    // reinstall it; dropping it destroys it.
    std::swap(bridge, Installed());
    ++Installs();
    return bridge;
}

}  // namespace platform
