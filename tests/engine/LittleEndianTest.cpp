#include <gtest/gtest.h>

#include <cstdint>

#include "engine/LittleEndian.h"

namespace client {
namespace {

// The formats keep the low byte first; a high bit must survive the widening of every byte.
TEST(LittleEndianTest, LowByteFirstWhateverTheWidth) {
  const unsigned char bytes[] = {0x01, 0x82, 0x03, 0xF4, 0x05, 0x06, 0x07, 0x88};
  EXPECT_EQ(LoadLittleEndian<std::uint8_t>(bytes), 0x01u);
  EXPECT_EQ(LoadLittleEndian<std::uint16_t>(bytes), 0x8201u);
  EXPECT_EQ(LoadLittleEndian<std::uint32_t>(bytes), 0xF4038201u);
  EXPECT_EQ(LoadLittleEndian<std::uint64_t>(bytes), 0x88070605F4038201ull);
  EXPECT_EQ(LoadLittleEndian<std::uint32_t>(bytes + 4), 0x88070605u);
}

}  // namespace
}  // namespace client
