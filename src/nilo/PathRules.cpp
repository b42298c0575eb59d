#include "PathRules.h"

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

std::optional<std::string> NormalizeFullPath(std::string_view path) {
  if (path.empty()) return std::nullopt;
  std::string s(path);
  for (char& c : s)
    if (c == '\\') c = '/';
  std::error_code ec;
  std::filesystem::path p(s);
  for (const auto& part : p)
    if (part == "..") return std::nullopt;
  if (!p.is_absolute()) {
    p = std::filesystem::absolute(p, ec);
    if (ec) return std::nullopt;
  }
  std::string out = p.lexically_normal().generic_string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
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

bool IsBelowAnyRoot(std::string_view fullPath, const NiloRoots& roots) {
  // Compared where the links lead, not as written: a link planted in a game folder that points
  // elsewhere must not carry a path out of the folders.
  const std::optional<std::string> real = RealPath(fullPath);
  if (!real) return false;
  for (const std::string* root : {&roots.resource, &roots.document, &roots.update, &roots.temporary}) {
    const std::optional<std::string> lexical = NormalizeFullPath(*root);
    const std::optional<std::string> r = lexical ? RealPath(*lexical) : std::nullopt;
    if (r && (*real == *r || RelativeTo(*real, *r))) return true;
  }
  return false;
}

std::optional<std::string> AllowedPath(std::string_view path, std::string_view action) {
  const std::optional<std::string> full = NormalizeFullPath(path);
  if (!full) {
    NILO_LogString(std::string(action) + " refused, bad path: " + std::string(path));
    return std::nullopt;
  }
  const std::optional<NiloRoots> roots = CurrentRoots();
  if (roots && !IsBelowAnyRoot(*full, *roots)) {
    NILO_LogString(std::string(action) + " refused, outside the roots: " + std::string(path));
    return std::nullopt;
  }
  return full;
}

}  // namespace nilo::detail
