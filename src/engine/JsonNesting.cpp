/*
 * Counts open braces and brackets outside strings in one scan and gives up at the first that goes
 * deeper than maxDepth, without checking that the text is valid JSON.
 */
#include "engine/JsonNesting.h"

#include <cstddef>

namespace engine {

bool JsonNestsWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;  // the escaped character cannot end the string
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '{':
            case '[':
                // With maxDepth 1, "[[" fails at the second bracket.
                if (++depth > maxDepth) return false;
                break;
            case '}':
            case ']':
                // Stray closers cannot take the depth below 0.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return true;
}

}  // namespace engine
