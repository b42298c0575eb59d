/*
 * Writes textures as PNG bytes and reads them back through libpng's simplified API, all in memory.
 * Both directions pass through the same row flip, so a round trip restores the row order. The
 * pixel format need not survive: decoding gives RGBA32 whatever the file holds. Failures fill
 * `error` and return an empty result.
 */
#include "engine/bundles/PngCodec.h"

#include <png.h>

#include <cstring>

namespace engine {
namespace {

// The rows flipped between the texture's bottom-first order and the file's top-first one.
std::vector<uint8_t> Flipped(const std::vector<uint8_t>& pixels, std::size_t rowBytes, int height) {
    // With height 3, output row 0 takes input row 2, and row 1 stays put. `pixels` must hold
    // rowBytes * height bytes, which both callers ensure beforehand.
    std::vector<uint8_t> out(pixels.size());
    for (int y = 0; y < height; ++y) {
        std::memcpy(out.data() + static_cast<std::size_t>(y) * rowBytes,
                    pixels.data() + static_cast<std::size_t>(height - 1 - y) * rowBytes, rowBytes);
    }
    return out;
}

}  // namespace

std::optional<std::vector<uint8_t>> EncodeToPNG(const Texture2D& texture, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(texture.Width());
    image.height = static_cast<png_uint_32>(texture.Height());
    switch (texture.Format()) {
        case TextureFormat::Alpha8: image.format = PNG_FORMAT_GRAY; break;
        case TextureFormat::RGB24: image.format = PNG_FORMAT_RGB; break;
        case TextureFormat::RGBA32: image.format = PNG_FORMAT_RGBA; break;
    }
    const int bpp = BytesPerPixel(texture.Format());
    // Flipping and encoding read raw memory by these dimensions, so the buffer must match them
    // exactly: a 4x2 RGB24 texture needs 24 bytes.
    if (texture.Width() <= 0 || texture.Height() <= 0 || bpp == 0 ||
        texture.Pixels().size() != static_cast<std::size_t>(texture.Width()) * texture.Height() * bpp) {
        error = "texture '" + texture.Name() + "' has no pixels of its size and format";
        return std::nullopt;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(texture.Width()) * bpp;
    const std::vector<uint8_t> rows = Flipped(texture.Pixels(), rowBytes, texture.Height());
    png_alloc_size_t size = 0;
    // With a null buffer libpng only works out the size needed; the second call, with the same
    // arguments, does the writing.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rows.data(), static_cast<png_int_32>(rowBytes), nullptr)) {
        error = std::string("PNG encoder: ") + image.message;
        return std::nullopt;
    }
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rows.data(), static_cast<png_int_32>(rowBytes),
                                   nullptr)) {
        error = std::string("PNG encoder: ") + image.message;
        return std::nullopt;
    }
    // `size` now holds the bytes actually written, so any surplus is cut off.
    out.resize(size);
    return out;
}

std::shared_ptr<Texture2D> DecodePNG(const std::vector<uint8_t>& bytes, std::string name, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // This reads only the header, enough to judge the dimensions before any pixel memory is
    // allocated.
    if (bytes.empty() || !png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = std::string("not a PNG image: ") + (bytes.empty() ? "no bytes" : image.message);
        return nullptr;
    }
    // A bound well below what could overflow the buffer size, and far above any texture the
    // game shows; a forged header cannot make the decoder ask for gigabytes.
    constexpr png_uint_32 kMaxSide = 8192;
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        // The read state made by the begin call would leak here, as png_image_finish_read, which
        // normally releases it, is not reached.
        png_image_free(&image);
        error = "PNG image of " + std::to_string(image.width) + "x" + std::to_string(image.height) + " refused";
        return nullptr;
    }
    // Must be set before PNG_IMAGE_SIZE, which derives the buffer size from it. At four bytes a
    // pixel, the largest image allowed takes 8192 * 8192 * 4 = 268435456 bytes.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rows(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, which is why the flip below can use width * 4.
    if (!png_image_finish_read(&image, nullptr, rows.data(), 0, nullptr)) {
        error = std::string("PNG decoder: ") + image.message;
        png_image_free(&image);
        return nullptr;
    }
    const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
    return std::make_shared<Texture2D>(std::move(name), TextureFormat::RGBA32, width, height,
                                       Flipped(rows, static_cast<std::size_t>(width) * 4, height));
}

}  // namespace engine
