#include "PathRules.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>

namespace nilo::detail {

std::string CleanRoot(std::string_view dir) {
  std::string s(dir);
  if (s.rfind("file://", 0) == 0) s.erase(0, 7);
  for (char& c : s)
    if (c == '\\') c = '/';
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

namespace {

// Appends the '/'-separated parts of `text` to `out`, an absolute path kept without a trailing
// separator ("" standing for the root while it is built): empty and "." parts vanish, and ".."
// climbs one part (never above the root).
void AppendParts(std::string& out, std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('/', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view part = text.substr(at, end - at);
    at = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      out.resize(std::min(out.size(), out.rfind('/')));
      continue;
    }
    out += '/';
    out += part;
  }
}

bool HasParentPart(std::string_view text) {
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t end = text.find('/', at);
    if (end == std::string_view::npos) end = text.size();
    if (text.substr(at, end - at) == "..") return true;
    at = end + 1;
  }
  return false;
}

}  // namespace

// Every file the library opens passes through here, often several times a frame, so the form is
// built by hand in one string: the std::filesystem route gave the same text through a handful of
// allocations per part.
std::optional<std::string> NormalizeFullPath(std::string_view path) {
  if (path.empty()) return std::nullopt;
  std::string given(path);
  for (char& c : given)
    if (c == '\\') c = '/';
  if (HasParentPart(given)) return std::nullopt;
  std::string out;
  if (given.front() != '/') {
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd) != nullptr) {
      out.reserve(std::strlen(cwd) + given.size() + 1);
      AppendParts(out, cwd);
    } else {
      // A working directory deeper than PATH_MAX is still one the standard library can name.
      std::error_code ec;
      const std::string longCwd = std::filesystem::current_path(ec).string();
      if (ec) return std::nullopt;
      AppendParts(out, longCwd);
    }
  } else {
    out.reserve(given.size());
  }
  AppendParts(out, given);
  if (out.empty()) out = "/";
  return out;
}

std::optional<std::string> RelativeTo(std::string_view fullPath, std::string_view root) {
  if (root.empty() || fullPath.size() <= root.size() || fullPath.substr(0, root.size()) != root) return std::nullopt;
  if (root.back() != '/' && fullPath[root.size()] != '/') return std::nullopt;
  std::string_view rest = fullPath.substr(root.size());
  while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  if (rest.empty()) return std::nullopt;
  return std::string(rest);
}

std::optional<std::string> RealPath(std::string_view fullPath) {
  std::error_code ec;
  std::string out = std::filesystem::weakly_canonical(std::filesystem::path(fullPath), ec).generic_string();
  if (ec) return std::nullopt;
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

namespace {

bool IsBelowRealRoots(const std::string& real, const NiloRoots& realRoots) {
  for (const std::string* root : {&realRoots.resource, &realRoots.document, &realRoots.update, &realRoots.temporary})
    if (!root->empty() && (real == *root || RelativeTo(real, *root))) return true;
  return false;
}

}  // namespace

NiloRoots RealRoots(const NiloRoots& roots) {
  NiloRoots real;
  const std::string* from[] = {&roots.resource, &roots.document, &roots.update, &roots.temporary};
  std::string* to[] = {&real.resource, &real.document, &real.update, &real.temporary};
  for (int i = 0; i < 4; ++i) {
    const std::optional<std::string> lexical = NormalizeFullPath(*from[i]);
    *to[i] = (lexical ? RealPath(*lexical) : std::nullopt).value_or(std::string());
  }
  return real;
}

bool IsBelowAnyRoot(std::string_view fullPath, const NiloRoots& roots) {
  // Compared where the links lead, not as written: a link planted in a game folder that points
  // elsewhere must not carry a path out of the folders.
  const std::optional<std::string> real = RealPath(fullPath);
  return real && IsBelowRealRoots(*real, RealRoots(roots));
}

bool IsBelowCurrentRoots(std::string_view fullPath) {
  const std::optional<NiloRoots> realRoots = CurrentRealRoots();
  if (!realRoots) return false;
  const std::optional<std::string> real = RealPath(fullPath);
  return real && IsBelowRealRoots(*real, *realRoots);
}

bool IsRealPathBelowCurrentRoots(const std::string& realPath) {
  const std::optional<NiloRoots> realRoots = CurrentRealRoots();
  return realRoots && IsBelowRealRoots(realPath, *realRoots);
}

std::optional<std::string> AllowedPath(std::string_view path, std::string_view action) {
  const std::optional<std::string> full = NormalizeFullPath(path);
  if (!full) {
    NILO_LogString(std::string(action) + " refused, bad path: " + std::string(path));
    return std::nullopt;
  }
  if (CurrentRoots() && !IsBelowCurrentRoots(*full)) {
    NILO_LogString(std::string(action) + " refused, outside the roots: " + std::string(path));
    return std::nullopt;
  }
  return full;
}

}  // namespace nilo::detail
