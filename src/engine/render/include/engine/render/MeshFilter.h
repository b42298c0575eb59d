// The mesh a renderer draws: a bundle mesh shared by many objects, or one made at run time (the
// debug displays build their own).
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/bundles/Mesh.h"

namespace engine {

class MeshFilter : public Component {
public:
    bool TicksEachFrame() const override { return false; }

    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    // The filter's own copy of a mesh, when something changed it for this object alone.
    const std::shared_ptr<Mesh>& OwnMesh() const { return ownMesh_; }
    void SetOwnMesh(std::shared_ptr<Mesh> mesh) { ownMesh_ = std::move(mesh); }

    static void DeclareFields(FieldList<MeshFilter>& fields);
    static void RegisterType();

private:
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Mesh> ownMesh_;
};

}  // namespace engine
