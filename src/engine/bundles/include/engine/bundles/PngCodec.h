// PNG files of textures: what screenshots and saved head icons are written as.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/bundles/Texture2D.h"

namespace engine {

// The texture as a PNG file, rows from the top as the file stores them (the texture's first row
// is its bottom one). Nothing, with `error` saying why, when the texture's pixels do not match
// its size or the encoder fails.
std::optional<std::vector<uint8_t>> EncodeToPNG(const Texture2D& texture, std::string& error);

// A PNG file as an RGBA32 texture (bottom row first); null, with `error`, for bytes that are no
// PNG image.
std::shared_ptr<Texture2D> DecodePNG(const std::vector<uint8_t>& bytes, std::string name, std::string& error);

}  // namespace engine
