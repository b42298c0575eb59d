/*
 * Finds files below a root folder and loads them as text or as object templates, which it can also
 * instantiate. Resolve turns a relative path into an existing file that really lies under the
 * root, and both loaders go through it. Parsed templates are cached by path and shared, so
 * repeated Instantiate calls read the file once; SetRoot empties that cache.
 */
#include "engine/Resources.h"

#include <fstream>
#include <sstream>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ObjectTemplate.h"

namespace engine {
namespace {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Only plain relative paths below the root: no "..", no root name or leading '/'.
bool IsSafeRelative(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    const std::filesystem::path p(path);
    if (p.has_root_name() || p.has_root_directory()) return false;
    // Compares whole parts, so "a/../b" is refused while a name such as "a..b" passes.
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return path.find('\\') == std::string_view::npos;
}

}  // namespace

// Cached templates are keyed by path relative to the old root, so they must go. Callers holding a
// shared pointer keep theirs.
void Resources::SetRoot(std::filesystem::path root) {
    root_ = std::move(root);
    templates_.clear();
}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view path, std::string_view extension) const {
    if (root_.empty() || !IsSafeRelative(path)) return std::nullopt;
    // The extension is appended, not substituted: "a.b" with ".json" becomes "a.b.json".
    std::filesystem::path full = root_ / std::filesystem::path(std::string(path) + std::string(extension));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(full, ec)) return std::nullopt;
    // Checked again where its links lead: a link placed below the root may point anywhere.
    const std::filesystem::path real = std::filesystem::canonical(full, ec);
    if (ec) return std::nullopt;
    const std::filesystem::path realRoot = std::filesystem::canonical(root_, ec);
    if (ec) return std::nullopt;
    // With root /data, /data/ui/a.json gives "ui/a.json" and passes, while /other/a.json gives
    // "../other/a.json" and is refused. Both sides are canonical, so a root that is itself a link
    // still works.
    const std::filesystem::path inside = real.lexically_relative(realRoot);
    if (inside.empty() || *inside.begin() == "..") return std::nullopt;
    return full;
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
    // The exact name is tried first, then each extension in this order; the first existing file
    // wins.
    for (const char* extension : {"", ".txt", ".bytes", ".xml", ".json"}) {
        if (const auto full = Resolve(path, extension)) return ReadWholeFile(*full);
    }
    return std::nullopt;
}

std::shared_ptr<const ObjectTemplate> Resources::LoadTemplate(std::string_view path) {
    // Makes "ui/panel.json" and "ui/panel" share one cache entry.
    if (path.size() > 5 && path.substr(path.size() - 5) == ".json") path.remove_suffix(5);
    if (const auto it = templates_.find(path); it != templates_.end()) return it->second;
    const auto full = Resolve(path, ".json");
    // Failures are not cached, so a file added or corrected later is found by the next call.
    if (!full) return nullptr;
    const auto text = ReadWholeFile(*full);
    if (!text) return nullptr;
    std::string error;
    auto parsed = ObjectTemplate::Parse(*text, error);
    if (!parsed) {
        Log::Error("The object template '" + std::string(path) + "' could not be read: " + error);
        return nullptr;
    }
    auto shared = std::make_shared<const ObjectTemplate>(std::move(*parsed));
    templates_.emplace(std::string(path), shared);
    return shared;
}

SceneObject* Resources::Instantiate(std::string_view path, Transform* parent) {
    const auto found = LoadTemplate(path);
    if (!found) return nullptr;
    // `false` keeps the authored pose relative to the parent.
    return &found->Instantiate(engine_, parent, false);
}

SceneObject* Resources::Instantiate(std::string_view path, const glm::vec3& position, const glm::quat& rotation,
                                    Transform* parent) {
    const auto found = LoadTemplate(path);
    if (!found) return nullptr;
    // Here the given pose is a world pose, even with a parent.
    return &found->Instantiate(engine_, position, rotation, parent);
}

}  // namespace engine
