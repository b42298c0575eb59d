// Everything the engine holds in memory, taken at one moment, for the memory census files: the
// scene objects and components (of every scene, active or not, and those inside loaded object
// templates), the 2-D textures and the materials. A census is a copy: nothing of it refers back
// to the live objects, so writing it out cannot be upset by what it describes.
#pragma once

#include <string>
#include <vector>

#include "engine/bundles/Texture2D.h"

namespace engine {

// The format's name as the engine spells it ("RGB24"); a number that is no format as its digits.
std::string TextureFormatName(TextureFormat format);

struct CensusObject {
    int instanceId = 0;
    std::string name;
    int parent = -1;  // index into ObjectCensus::objects, -1 for a root
};

struct CensusComponent {
    int instanceId = 0;
    // The type's full name with its namespace ("engine::Transform"); empty for the slot of a
    // component whose type is missing from this build.
    std::string typeName;
    std::string name;  // a component is named as its object
    int object = 0;    // index into ObjectCensus::objects
};

struct CensusTexture {
    int instanceId = 0;
    std::string name;
    TextureFormat format = TextureFormat::RGBA32;
    int width = 0;
    int height = 0;
};

struct CensusMaterial {
    int instanceId = 0;
    std::string name;
};

struct ObjectCensus {
    // Live objects in creation order, then the nodes of each live template asset (in its tree's
    // order, so there a parent comes before its children).
    std::vector<CensusObject> objects;
    std::vector<CensusComponent> components;
    std::vector<CensusTexture> textures;
    std::vector<CensusMaterial> materials;

    static ObjectCensus Take();
};

}  // namespace engine
