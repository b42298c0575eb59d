// The Java bridge of the desktop build, which has no Java side: each call is logged and answers
// the empty value of its type, so the desktop device services decide for themselves.
#pragma once

#include "platform/JavaBridge.h"

namespace platform {

class DesktopJavaBridge final : public JavaBridge {
public:
    JavaValue CallStatic(std::string_view className, std::string_view method, const JavaArgs& args,
                         JavaType result) override;
    JavaValue GetStaticField(std::string_view className, std::string_view field, JavaType type) override;
};

}  // namespace platform
