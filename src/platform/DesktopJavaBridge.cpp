#include "platform/DesktopJavaBridge.h"

#include "engine/Log.h"

namespace platform {

JavaValue DesktopJavaBridge::CallStatic(std::string_view className, std::string_view method, const JavaArgs& args,
                                        JavaType result) {
    // Arguments stay out of the log: SDK calls carry role and account data.
    engine::Log::Info("No Java side on this platform: " + std::string(className) + "." + std::string(method) + " (" +
                      std::to_string(args.size()) + " arguments) is not called");
    return EmptyValue(result);
}

JavaValue DesktopJavaBridge::GetStaticField(std::string_view, std::string_view, JavaType type) {
    return EmptyValue(type);
}

}  // namespace platform
