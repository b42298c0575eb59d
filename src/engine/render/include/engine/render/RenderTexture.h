// A texture a camera or an image effect renders into. Headless, its image reads as a real buffer of
// its size (one packed RGBA value a pixel), so every draw can be followed and a capture can be
// encoded. No draw shades, so an image that was only cleared and copied is one colour all over: it
// is kept as that colour, and the buffer is filled only when something reads the pixels. A frame
// no one reads costs no pixel work, however many cameras and effect passes it has.
// Full-screen effects borrow their work targets from the temporary pool, which keeps released
// targets for reuse and counts what is held, so a frame that forgets a release shows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/bundles/Texture2D.h"

namespace engine {

// By the engine's numbers.
enum class RenderTextureFormat : int { ARGB32 = 0, RGB565 = 4, Default = 7, DefaultHDR = 9, RHalf = 15 };

class RenderTexture {
public:
    RenderTexture(int width, int height, int depth, RenderTextureFormat format, std::string name = {});

    uint64_t Serial() const { return serial_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Depth() const { return depth_; }
    RenderTextureFormat Format() const { return format_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string_view name) { name_.assign(name); }

    // Packed 0xAABBGGRR, row by row from the bottom. Reading fills the buffer from a single colour
    // when that is what the image is; the writable form makes the buffer the image from then on.
    // Either reference holds until the next draw into this texture.
    const std::vector<uint32_t>& Pixels() const;
    std::vector<uint32_t>& Pixels();
    // Pixels written into buffers by every texture so far: what the frame's readers have cost.
    static uint64_t PixelsMade();
    void Fill(const glm::vec4& color);
    // Copies `source` in, scaled to this size by nearest sample.
    void CopyFrom(const RenderTexture& source);

    static uint32_t Pack(const glm::vec4& color);

    // The temporary pool. A target of the same size, depth and format that was released is handed
    // out again (renamed); the pool never shrinks while it runs.
    static RenderTexture* GetTemporary(int width, int height, int depth = 0,
                                       RenderTextureFormat format = RenderTextureFormat::Default,
                                       std::string_view name = {});
    // Gives a temporary target back; null is ignored, and a texture the pool did not hand out is
    // logged and left alone.
    static void ReleaseTemporary(RenderTexture* texture);
    // Targets handed out and not released yet.
    static size_t TemporaryHeldCount();
    // Every target the pool ever made (held or free).
    static size_t TemporaryPoolSize();
    // Drops the free targets (a low-memory answer; tests start from an empty pool).
    static void ReleaseFreeTemporaries();
    // Whether `texture` is one the pool made and still keeps (held or free).
    static bool IsPooled(const RenderTexture* texture);

    // The target draws go to when none is given; null is the screen.
    static RenderTexture* Active();
    static void SetActive(RenderTexture* texture);
    // The screen's own image, of the device's screen size.
    static RenderTexture& Screen();
    static void SetScreenSize(int width, int height);

private:
    void FillPacked(uint32_t color);

    int width_;
    int height_;
    int depth_;
    RenderTextureFormat format_;
    uint64_t serial_;
    std::string name_;
    // While `uniform_`, the image is `color_` everywhere and `pixels_` is only a cache of it, made
    // on the first read (`cached_`); otherwise `pixels_` is the image.
    bool uniform_ = true;
    mutable bool cached_ = false;
    uint32_t color_ = 0;
    mutable std::vector<uint32_t> pixels_;
};

// What a component keeps of a texture it shows or draws into without owning it. A temporary
// texture reads as null once the pool has dropped it (and a new one made at the same address is
// not taken for it); a texture from elsewhere is its owner's to keep alive.
class RenderTextureRef {
public:
    RenderTextureRef() = default;
    RenderTextureRef(RenderTexture* texture);
    RenderTexture* Get() const;
    explicit operator bool() const { return Get() != nullptr; }

private:
    RenderTexture* texture_ = nullptr;
    uint64_t serial_ = 0;
    bool pooled_ = false;
};

// Reads the rectangle (x, y, width, height) of the active target (the screen when none) into a new
// 24-bit RGB texture without mip levels; pixels outside the target read as black.
std::shared_ptr<Texture2D> ReadPixels(std::string name, int x, int y, int width, int height);

}  // namespace engine
