/*
 * Checks the table of layers and the bit masks built from it. The first test walks every
 * definition both ways, name to number and back, and the second combines names into masks where
 * layer n is bit n.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/physics/LayerMask.h"

using engine::LayerMask;

TEST(PhysicsLayerMask, NamesAndNumbersRoundTrip) {
    std::set<int> numbers;
    std::set<std::string> names;
    for (const engine::LayerDefinition& row : LayerMask::Definitions()) {
        // A layer number is a bit position in a 32-bit mask, so it has to lie between 0 and 31.
        EXPECT_GE(row.number, 0);
        EXPECT_LE(row.number, 31);
        EXPECT_TRUE(numbers.insert(row.number).second) << "layer number used twice: " << row.number;
        EXPECT_TRUE(names.insert(std::string(row.name)).second) << "layer name used twice: " << row.name;
        EXPECT_EQ(LayerMask::NameToLayer(row.name), row.number);
        EXPECT_EQ(LayerMask::LayerToName(row.number), row.name);
    }
    // The ground layer of the map-height casts.
    EXPECT_EQ(LayerMask::NameToLayer("Terrain"), 8);
    // Names are matched with their case, and an unknown one gives -1.
    EXPECT_EQ(LayerMask::NameToLayer("terrain"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
}

TEST(PhysicsLayerMask, MasksFromNames) {
    struct Case {
        std::initializer_list<std::string_view> names;
        int expected;
    };
    const int terrain = 1 << 8;
    const int player = 1 << LayerMask::NameToLayer("Player");
    const int npc = 1 << LayerMask::NameToLayer("NPC");
    // Repeated names set the same bit once, and unknown names add nothing.
    const Case cases[] = {
        {{"Terrain"}, terrain},
        {{"Terrain", "Terrain"}, terrain},
        {{"Player", "NPC"}, player | npc},
        {{"Player", "NoSuchLayer"}, player},
        {{}, 0},
        {{"NoSuchLayer"}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(LayerMask::GetMask(c.names), c.expected);
    // Bit 31 is the sign bit of an int, so this mask is a negative number.
    EXPECT_EQ(LayerMask::MaskOf(31), static_cast<int>(0x80000000u));
    EXPECT_EQ(LayerMask::MaskOf(-1), 0);
    EXPECT_EQ(LayerMask::MaskOf(32), 0);
    EXPECT_TRUE(LayerMask::Contains(engine::kAllLayers, 31));
    EXPECT_FALSE(LayerMask::Contains(terrain, 9));
}
