// How deep a JSON text nests its objects and arrays, found by one pass over the bytes before any
// parser builds a tree of it. Readers of data from outside bound the depth this way: the tree and
// the code that walks it recurse once per level, so a forged file of a few megabytes of brackets
// would otherwise overflow the stack. The pass is linear in the text and keeps nothing.
#pragma once

#include <string_view>

namespace engine {

// False when an object or array opens deeper than `maxDepth` levels (the outermost is level 1).
// Brackets inside strings, escaped quotes included, do not count; the text need not be valid JSON,
// the parser that follows says whether it is.
bool JsonNestsWithin(std::string_view text, int maxDepth);

}  // namespace engine
