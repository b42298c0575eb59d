// The values that cross the Java bridge: the argument and result types of the static calls the
// client makes on the launcher's and the SDK's Java classes.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace platform {

enum class JavaType { Void, Bool, Int, Long, Float, Double, String, Object };

// A reference to an object that lives on the Java side (the current activity, a runtime). Only
// its class and an identity travel; the client never looks inside it.
struct JavaObject {
    std::string className;
    int64_t id = 0;  // 0: the null reference
    bool IsNull() const { return id == 0; }
    bool operator==(const JavaObject&) const = default;
};

// Void is std::monostate; the other alternatives follow JavaType's order.
using JavaValue = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, JavaObject>;
using JavaArgs = std::vector<JavaValue>;

JavaType TypeOf(const JavaValue& value);
const char* JavaTypeName(JavaType type);
// The value a Java method of that type answers when it has nothing to say: false, 0, "", null.
JavaValue EmptyValue(JavaType type);
// A readable form for logs and test failures: texts quoted, objects as "ClassName@id".
std::string DescribeValue(const JavaValue& value);
std::string DescribeArgs(const JavaArgs& args);

}  // namespace platform
