// A shader as the headless engine keeps it: its name, how many passes it has and the render queue
// its materials start in. Nothing is compiled; a draw with a shader pass is a recorded copy. The
// engine keeps its own shaders (those it ships with) in a registry that `Find` looks in, and turns
// property names into ids once, so material code can skip the string compares.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/bundles/Asset.h"

namespace engine {

class Shader final : public Asset {
public:
    Shader(std::string name, int passCount, int renderQueue)
        : Asset(std::move(name)), passCount_(passCount), renderQueue_(renderQueue) {}
    AssetKind Kind() const override { return AssetKind::Shader; }

    int PassCount() const { return passCount_; }
    int RenderQueue() const { return renderQueue_; }

    // A shader from its JSON form {"passCount": n, "renderQueue": q} (see BundleFile.h).
    static std::shared_ptr<Shader> FromJson(std::string name, const nlohmann::json& json, std::string& error);

    // The engine's own shader of that name, or null. Shaders loaded from bundles are not in it.
    static std::shared_ptr<Shader> Find(std::string_view name);
    // Makes a shader known to the engine (its built-in set); a second one of the same name replaces it.
    static void RegisterBuiltin(std::shared_ptr<Shader> shader);
    static void ClearBuiltins();

    // The id of a property name: the same name always gives the same id, for the process's life.
    static int PropertyToID(std::string_view name);
    // The name behind an id; empty for an id that was never handed out.
    static const std::string& PropertyName(int id);

    // The highest level of detail a shader may use, for every shader; quality settings lower it.
    static int GlobalMaximumLOD();
    static void SetGlobalMaximumLOD(int lod);

private:
    int passCount_;
    int renderQueue_;
};

// A list of shader variants that can be compiled ahead of their first use, so the first frame
// that needs one does not stall. The engine only counts what was warmed.
class ShaderVariantCollection final : public Asset {
public:
    ShaderVariantCollection(std::string name, int variantCount) : Asset(std::move(name)), variantCount_(variantCount) {}
    AssetKind Kind() const override { return AssetKind::ShaderVariantCollection; }

    int VariantCount() const { return variantCount_; }
    bool IsWarmedUp() const { return warmedUp_; }
    void WarmUp();
    // How many variants every collection warmed together, for the process's life.
    static int WarmedVariantCount();

private:
    int variantCount_;
    bool warmedUp_ = false;
};

}  // namespace engine
