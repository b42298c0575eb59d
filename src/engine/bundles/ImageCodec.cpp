/*
 * Recognises a picture by its leading bytes and decodes it to a Texture2D. Both formats have their
 * sides checked against kMaxPictureSide before pixel memory is taken; JPEG data is then decoded
 * here through libjpeg, and PNG data by DecodePNG. Refused input returns null with a message in
 * error.
 */
#include "engine/bundles/ImageCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "engine/bundles/PngCodec.h"

namespace engine {
namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool IsPng(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0;
}

bool IsJpeg(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// Each byte is widened before its shift, so a top byte of 0x80 or more does not reach the sign bit
// of int. Bytes 00 00 01 00 give 256.
uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

struct JpegErrors {
    // Has to stay the first member: libjpeg holds only this part's address, and OnJpegError casts
    // it back to the whole struct.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg would exit the process on a corrupt stream; jump back to the decoder instead.
void OnJpegError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void QuietJpegOutput(j_common_ptr) {}

std::shared_ptr<Texture2D> DecodeJpeg(const std::vector<uint8_t>& bytes, std::string name, std::string& error) {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    // Fills in all the default handlers, so the two replacements must follow it.
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = &OnJpegError;
    errors.base.output_message = &QuietJpegOutput;
    // Rows are written top-first as the file stores them and flipped once at the end.
    std::vector<uint8_t> pixels;
    // Set up before jpeg_create_decompress, because that call can already report an error. info
    // starts zeroed, so destroying it works even then.
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        error = std::string("corrupt JPEG stream: ") + errors.message;
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > kMaxPictureSide ||
        info.image_height > kMaxPictureSide) {
        error = "JPEG picture of " + std::to_string(info.image_width) + "x" + std::to_string(info.image_height) + " refused";
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    // jpeg_read_header picks a default colour space, so this belongs between it and
    // jpeg_start_decompress. Four bytes per pixel match rowBytes and RGBA32.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const std::size_t rowBytes = static_cast<std::size_t>(info.output_width) * 4;
    const int width = static_cast<int>(info.output_width), height = static_cast<int>(info.output_height);
    pixels.resize(rowBytes * static_cast<std::size_t>(height));
    while (info.output_scanline < info.output_height) {
        // Each scanline goes straight to its mirrored row, leaving the bottom row first in memory:
        // with height 4, scanline 0 lands in row 3 and scanline 3 in row 0.
        JSAMPROW row = pixels.data() + static_cast<std::size_t>(height - 1 - static_cast<int>(info.output_scanline)) * rowBytes;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return std::make_shared<Texture2D>(std::move(name), TextureFormat::RGBA32, width, height, std::move(pixels));
}

}  // namespace

std::shared_ptr<Texture2D> DecodePicture(const std::vector<uint8_t>& bytes, std::string name, std::string& error) {
    if (IsJpeg(bytes)) return DecodeJpeg(bytes, std::move(name), error);
    if (!IsPng(bytes)) {
        error = "neither a PNG nor a JPEG picture";
        return nullptr;
    }
    // The header chunk comes first: its size is known before the decoder allocates anything.
    if (bytes.size() < 24) {
        error = "truncated PNG picture";
        return nullptr;
    }
    // The signature takes 8 bytes, the chunk's length and type 4 each, so width starts at 16 and
    // height at 20. That is why 24 bytes are required above.
    const uint32_t width = BigEndian32(bytes.data() + 16), height = BigEndian32(bytes.data() + 20);
    if (width == 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
        error = "PNG picture of " + std::to_string(width) + "x" + std::to_string(height) + " refused";
        return nullptr;
    }
    return DecodePNG(bytes, std::move(name), error);
}

}  // namespace engine
