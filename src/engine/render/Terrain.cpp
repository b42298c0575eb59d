/*
 * Maps terrain settings and their texture data to authored field names, and registers the
 * component type. The texture record binds its names straight to data members, while the component
 * binds through accessors, so authored values pass through its setters. The record itself is one
 * field of the component, "textureData".
 */
#include "engine/render/Terrain.h"

#include "engine/ComponentTypeRegistry.h"
#include "engine/render/AssetFields.h"

namespace engine {

// Describes a nested record rather than a component, so it is not registered by itself and is
// reached through Terrain's field list.
void TerrainTextureData::DeclareFields(RecordFieldList<TerrainTextureData>& f) {
    f.Add("baseMapResolution", &TerrainTextureData::baseMapResolution)
        .Add("alphamapResolution", &TerrainTextureData::alphamapResolution)
        .Add("splatTextures", &TerrainTextureData::splatTextures)
        .Add("alphamapLayers", &TerrainTextureData::alphamapLayers)
        .Add("alphamapTextures", &TerrainTextureData::alphamapTextures)
        .Add("detailPrototypes", &TerrainTextureData::detailPrototypes);
}

// The explicit template arguments state the value type of each accessor pair. "terrainSize" uses
// lambdas to join Size() with SetTerrainData, which takes the size.
void Terrain::DeclareFields(FieldList<Terrain>& fields) {
    // The data is authored as its size; a terrain without "terrainSize" has none.
    fields.Add<glm::vec3>(
            "terrainSize", [](const Terrain& t) { return t.Size(); },
            [](Terrain& t, const glm::vec3& size) { t.SetTerrainData(size); })
        .Add<float>("detailObjectDensity", &Terrain::DetailObjectDensity, &Terrain::SetDetailObjectDensity)
        .Add<bool>("drawTreesAndFoliage", &Terrain::DrawTreesAndFoliage, &Terrain::SetDrawTreesAndFoliage)
        .Add<float>("heightmapPixelError", &Terrain::HeightmapPixelError, &Terrain::SetHeightmapPixelError)
        .Add<float>("basemapDistance", &Terrain::BasemapDistance, &Terrain::SetBasemapDistance)
        .Add<bool>("castShadows", &Terrain::CastShadows, &Terrain::SetCastShadows)
        .Add<int>("lightmapIndex", &Terrain::LightmapIndex, &Terrain::SetLightmapIndex)
        .Add<glm::vec4>("lightmapScaleOffset", &Terrain::LightmapScaleOffset, &Terrain::SetLightmapScaleOffset)
        .Add<TerrainTextureData>("textureData", &Terrain::TextureData, &Terrain::SetTextureData);
}

void Terrain::RegisterType() {
    // Registration happens in the static's initialiser, so later calls do nothing.
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<Terrain>("Terrain");
        return true;
    }();
    (void)registered;
}

}  // namespace engine
