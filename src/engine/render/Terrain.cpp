#include "engine/render/Terrain.h"

#include "engine/ComponentTypeRegistry.h"

namespace engine {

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
        .Add<glm::vec4>("lightmapScaleOffset", &Terrain::LightmapScaleOffset, &Terrain::SetLightmapScaleOffset);
}

void Terrain::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<Terrain>("Terrain");
        return true;
    }();
    (void)registered;
}

}  // namespace engine
