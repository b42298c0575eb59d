// Pictures the player picks from the device (head icons): PNG or JPEG files, told apart by their
// first bytes, decoded into an RGBA32 texture (bottom row first).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/bundles/Texture2D.h"

namespace engine {

// Pictures wider or taller than this are refused before their pixels are allocated.
inline constexpr int kMaxPictureSide = 4096;

// Null, with `error` saying why, for bytes that are neither format, a corrupt stream, or a picture
// past kMaxPictureSide on either side.
std::shared_ptr<Texture2D> DecodePicture(const std::vector<uint8_t>& bytes, std::string name, std::string& error);

}  // namespace engine
