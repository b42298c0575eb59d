// A height-field terrain. The game tunes its cost with the camera's distance: the geometric
// error allowed (pixel error), whether the height field is drawn at all, the density of detail
// objects, trees and foliage, the distance beyond which the base map replaces the splat maps, and
// shadows. A terrain without data (an authoring slip) draws nothing and is left alone.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/bundles/Texture2D.h"

namespace engine {

// What the terrain data says of its textures: the resolutions of the base map and of the splat
// control map, the splat layers' textures, the control map's layers and textures, and how many
// detail prototypes (grass, detail meshes) it paints. Empty texture slots stay null.
struct TerrainTextureData {
    int baseMapResolution = 0;
    int alphamapResolution = 0;
    std::vector<std::shared_ptr<Texture2D>> splatTextures;
    int alphamapLayers = 0;
    std::vector<std::shared_ptr<Texture2D>> alphamapTextures;
    int detailPrototypes = 0;
    static void DeclareFields(RecordFieldList<TerrainTextureData>& f);
};

class Terrain : public Component {
public:
    Terrain() { RegisterType(); }
    bool TicksEachFrame() const override { return false; }

    bool HasTerrainData() const { return dataSize_.has_value(); }
    // The extent of the terrain data in metres; zero without data.
    glm::vec3 Size() const { return dataSize_.value_or(glm::vec3(0.0f)); }
    void SetTerrainData(std::optional<glm::vec3> size) { dataSize_ = size; }
    const TerrainTextureData& TextureData() const { return textureData_; }
    void SetTextureData(const TerrainTextureData& data) { textureData_ = data; }

    float DetailObjectDensity() const { return detailObjectDensity_; }
    void SetDetailObjectDensity(float density) { detailObjectDensity_ = density; }
    bool DrawTreesAndFoliage() const { return drawTreesAndFoliage_; }
    void SetDrawTreesAndFoliage(bool draw) { drawTreesAndFoliage_ = draw; }
    float HeightmapPixelError() const { return heightmapPixelError_; }
    void SetHeightmapPixelError(float error) { heightmapPixelError_ = error; }
    float BasemapDistance() const { return basemapDistance_; }
    void SetBasemapDistance(float distance) { basemapDistance_ = distance; }
    bool CastShadows() const { return castShadows_; }
    void SetCastShadows(bool cast) { castShadows_ = cast; }
    bool DrawHeightmap() const { return drawHeightmap_; }
    void SetDrawHeightmap(bool draw) { drawHeightmap_ = draw; }

    int LightmapIndex() const { return lightmapIndex_; }
    void SetLightmapIndex(int index) { lightmapIndex_ = index; }
    const glm::vec4& LightmapScaleOffset() const { return lightmapScaleOffset_; }
    void SetLightmapScaleOffset(const glm::vec4& scaleOffset) { lightmapScaleOffset_ = scaleOffset; }

    static void DeclareFields(FieldList<Terrain>& fields);
    static void RegisterType();

private:
    std::optional<glm::vec3> dataSize_;
    TerrainTextureData textureData_;
    float detailObjectDensity_ = 1.0f;
    bool drawTreesAndFoliage_ = true;
    float heightmapPixelError_ = 5.0f;
    float basemapDistance_ = 1000.0f;
    bool castShadows_ = true;
    bool drawHeightmap_ = true;
    int lightmapIndex_ = -1;
    glm::vec4 lightmapScaleOffset_{1.0f, 1.0f, 0.0f, 0.0f};
};

}  // namespace engine
