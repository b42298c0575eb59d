// How the library turns the paths it is given into files it may touch: every path is checked
// against the roots of NILO_Init, where its symbolic links lead, before it reaches the file system.
#pragma once

#include "nilo/Nilo.h"

#include <optional>
#include <string>
#include <string_view>

namespace nilo::detail {

// Drops a "file://" prefix and trailing separators; '\' becomes '/'.
std::string CleanRoot(std::string_view dir);
// The absolute, '/'-separated form of a path (relative ones taken from the working directory),
// with "." parts dropped; nullopt for an empty path or one holding a ".." part.
std::optional<std::string> NormalizeFullPath(std::string_view path);
// The part of a normalised path below the root, or nullopt when it does not lie below it.
std::optional<std::string> RelativeTo(std::string_view fullPath, std::string_view root);
// The normalised path with the symbolic links of its existing part followed (the part that does
// not exist yet kept as written); nullopt when they cannot be followed (a loop, no access).
std::optional<std::string> RealPath(std::string_view fullPath);
// The roots with their links followed (an empty text where a root cannot be followed).
NiloRoots RealRoots(const NiloRoots& roots);
// True when the normalised path, once its links are followed, is one of the roots (followed the
// same way) or lies below one.
bool IsBelowAnyRoot(std::string_view fullPath, const NiloRoots& roots);
// The same test against the roots of NILO_Init, whose links were followed once when they were set;
// false before NILO_Init.
bool IsBelowCurrentRoots(std::string_view fullPath);
// The same test for a path whose links are already followed (as the kernel names an open file).
bool IsRealPathBelowCurrentRoots(const std::string& realPath);
// The normalised path when it may be touched: below a root once NILO_Init ran; before that any
// path without ".." parts. Logs the refusal with the given action.
std::optional<std::string> AllowedPath(std::string_view path, std::string_view action);

// The roots of NILO_Init (nullopt before it), read under the library's lock.
std::optional<NiloRoots> CurrentRoots();
// The same roots with their links followed, as they stood when NILO_Init set them.
std::optional<NiloRoots> CurrentRealRoots();

}  // namespace nilo::detail
