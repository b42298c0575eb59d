/*
 * Ties the JavaValue variant to the JavaType enumeration: the type of a value, a neutral value for
 * each type, and readable text for log lines and error messages. DescribeArgs builds on
 * DescribeValue, so a value reads the same as an argument and as an answer.
 */
#include "platform/JavaValue.h"

#include <cstdio>

namespace platform {

// The cast works only while the variant lists its alternatives in the order of the enumerators;
// reordering one without the other would mislabel values everywhere.
JavaType TypeOf(const JavaValue& value) { return static_cast<JavaType>(value.index()); }

const char* JavaTypeName(JavaType type) {
    switch (type) {
        case JavaType::Void: return "void";
        case JavaType::Bool: return "boolean";
        case JavaType::Int: return "int";
        case JavaType::Long: return "long";
        case JavaType::Float: return "float";
        case JavaType::Double: return "double";
        case JavaType::String: return "String";
        case JavaType::Object: return "Object";
    }
    return "?";
}

// Each case spells out the exact C++ type, because that type picks the variant alternative:
// int64_t{0} must become a Long, not an Int.
JavaValue EmptyValue(JavaType type) {
    switch (type) {
        case JavaType::Void: return std::monostate{};
        case JavaType::Bool: return false;
        case JavaType::Int: return int32_t{0};
        case JavaType::Long: return int64_t{0};
        case JavaType::Float: return 0.0f;
        case JavaType::Double: return 0.0;
        case JavaType::String: return std::string();
        case JavaType::Object: return JavaObject{};
    }
    return std::monostate{};
}

// Suffixes and quotes keep types apart: an Int 5 reads 5, a Long 5L, a Float 5f, a String "5".
// Quotes inside a string are not escaped, so the text is for reading, not parsing.
std::string DescribeValue(const JavaValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "void"; }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(int32_t v) const { return std::to_string(v); }
        std::string operator()(int64_t v) const { return std::to_string(v) + "L"; }
        std::string operator()(float v) const { return Number(v) + "f"; }
        std::string operator()(double v) const { return Number(v); }
        std::string operator()(const std::string& v) const { return "\"" + v + "\""; }
        std::string operator()(const JavaObject& v) const {
            return v.IsNull() ? "null" : v.className + "@" + std::to_string(v.id);
        }
        static std::string Number(double v) {
            char text[32];
            // %g keeps six significant digits, so 1234567.0 is shown as 1.23457e+06; such text
            // always fits the 32 bytes.
            std::snprintf(text, sizeof text, "%g", v);
            return text;
        }
    };
    return std::visit(Visitor{}, value);
}

std::string DescribeArgs(const JavaArgs& args) {
    std::string text;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0) text += ", ";
        text += DescribeValue(args[i]);
    }
    return text;
}

}  // namespace platform
