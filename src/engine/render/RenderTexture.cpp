/*
 * Keeps render targets as pixel buffers in memory and puts off filling them: a texture of one
 * colour needs no up-to-date buffer until something asks for its pixels. Temporary textures move
 * between the held and free lists of one process-wide pool, while the screen image and the active
 * target share another static. RenderTextureRef combines pool membership with a serial number, so
 * a handle to a destroyed temporary answers null.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Log.h"

namespace engine {
namespace {

// Owns every temporary texture, each in exactly one list. The lists hold pointers, so a texture
// keeps its address when it changes list or a list grows.
struct TemporaryPool {
    std::vector<std::unique_ptr<RenderTexture>> free;
    std::vector<std::unique_ptr<RenderTexture>> held;
};

TemporaryPool& Pool() {
    static TemporaryPool pool;
    return pool;
}

struct ScreenState {
    RenderTexture screen{1280, 720, 24, RenderTextureFormat::Default, "Screen"};
    // Not owned; null means that the screen is the target, as ReadPixels takes it.
    RenderTexture* active = nullptr;
};

ScreenState& ScreenTarget() {
    static ScreenState state;
    return state;
}

// Serials start at 1, which leaves 0 for a RenderTextureRef made from null.
uint64_t NextSerial() {
    static uint64_t serial = 0;
    return ++serial;
}

// Counts pixels written by cache fills and copies. Filling a 4x4 texture and reading it adds 16;
// filling it with the same colour and reading again adds nothing.
uint64_t& MadeCount() {
    static uint64_t made = 0;
    return made;
}

uint8_t Channel(float value) {
    // Clamping comes first so that the result fits a byte; 0.5 gives 127.5, which rounds to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format, std::string name)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), depth_(depth), format_(format), serial_(NextSerial()),
      name_(std::move(name)) {}

const std::vector<uint32_t>& RenderTexture::Pixels() const {
    // uniform_ says that color_ alone describes the image, and cached_ that pixels_ already holds
    // that colour. When uniform_ is false, pixels_ itself is the image.
    if (uniform_ && !cached_) {
        pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), color_);
        MadeCount() += pixels_.size();
        cached_ = true;
    }
    return pixels_;
}

std::vector<uint32_t>& RenderTexture::Pixels() {
    // The buffer is brought up to date before uniform_ is dropped, since the caller may write only
    // some of the pixels and the rest must show the fill colour.
    std::as_const(*this).Pixels();
    uniform_ = false;
    return pixels_;
}

// Red takes the lowest byte and alpha the highest, so opaque red packs to 0xFF0000FF. ReadPixels
// unpacks in the same order.
uint32_t RenderTexture::Pack(const glm::vec4& color) {
    return static_cast<uint32_t>(Channel(color.r)) | (static_cast<uint32_t>(Channel(color.g)) << 8) |
           (static_cast<uint32_t>(Channel(color.b)) << 16) | (static_cast<uint32_t>(Channel(color.a)) << 24);
}

uint64_t RenderTexture::PixelsMade() { return MadeCount(); }

void RenderTexture::Fill(const glm::vec4& color) { FillPacked(Pack(color)); }

void RenderTexture::FillPacked(uint32_t color) {
    // The buffer can stand for the new colour only while it was a cache of that same colour: once
    // pixels were written into it or copied over it, it is an image and must be made again.
    cached_ = uniform_ && cached_ && color == color_;
    // Set only after cached_ is worked out, because that test needs the previous uniform_ and
    // color_.
    uniform_ = true;
    color_ = color;
}

void RenderTexture::CopyFrom(const RenderTexture& source) {
    if (&source == this) return;
    // Any scaling of one colour is that colour.
    if (source.uniform_) {
        FillPacked(source.color_);
        return;
    }
    uniform_ = false;
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    MadeCount() += pixels_.size();
    if (source.width_ == width_ && source.height_ == height_) {
        std::copy(source.pixels_.begin(), source.pixels_.end(), pixels_.begin());
        return;
    }
    for (int y = 0; y < height_; ++y) {
        // Nearest sampling with integer division: from 2 rows to 4, rows 0 to 3 read source rows
        // 0, 0, 1, 1. The result stays below the source height because y is below height_.
        const size_t sy = static_cast<size_t>(y) * static_cast<size_t>(source.height_) / static_cast<size_t>(height_);
        for (int x = 0; x < width_; ++x) {
            const size_t sx = static_cast<size_t>(x) * static_cast<size_t>(source.width_) / static_cast<size_t>(width_);
            pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] =
                source.pixels_[sy * static_cast<size_t>(source.width_) + sx];
        }
    }
}

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depth, RenderTextureFormat format,
                                           std::string_view name) {
    TemporaryPool& pool = Pool();
    // Sizes are clamped as in the constructor, so a request for 0 can match a pooled texture of
    // size 1.
    width = std::max(width, 1);
    height = std::max(height, 1);
    const auto match = std::find_if(pool.free.begin(), pool.free.end(), [&](const auto& t) {
        return t->width_ == width && t->height_ == height && t->depth_ == depth && t->format_ == format;
    });
    if (match != pool.free.end()) {
        // A reused texture is not cleared: it keeps its old pixels and its serial, and only its
        // name changes.
        pool.held.push_back(std::move(*match));
        // The move above left an empty pointer in this slot, which must go because the searches
        // dereference every entry.
        pool.free.erase(match);
    } else {
        pool.held.push_back(std::make_unique<RenderTexture>(width, height, depth, format));
    }
    RenderTexture* texture = pool.held.back().get();
    texture->SetName(name);
    return texture;
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
    if (texture == nullptr) return;
    TemporaryPool& pool = Pool();
    const auto it = std::find_if(pool.held.begin(), pool.held.end(), [&](const auto& t) { return t.get() == texture; });
    // A second release of the same texture ends here, since it is then in the free list; nothing
    // changes but the log.
    if (it == pool.held.end()) {
        Log::Error("RenderTexture.ReleaseTemporary: " + texture->Name() + " is not a held temporary texture");
        return;
    }
    // Otherwise the active target would still point at a texture that GetTemporary may hand to
    // another caller.
    if (ScreenTarget().active == texture) ScreenTarget().active = nullptr;
    pool.free.push_back(std::move(*it));
    pool.held.erase(it);
}

size_t RenderTexture::TemporaryHeldCount() { return Pool().held.size(); }
size_t RenderTexture::TemporaryPoolSize() { return Pool().held.size() + Pool().free.size(); }
// Destroys only the textures in the free list; held ones stay valid for their users.
void RenderTexture::ReleaseFreeTemporaries() { Pool().free.clear(); }

// Compares addresses without reading the texture, which lets Get ask about one that may be gone.
bool RenderTexture::IsPooled(const RenderTexture* texture) {
    const auto same = [texture](const auto& t) { return t.get() == texture; };
    const TemporaryPool& pool = Pool();
    return std::any_of(pool.held.begin(), pool.held.end(), same) || std::any_of(pool.free.begin(), pool.free.end(), same);
}

RenderTextureRef::RenderTextureRef(RenderTexture* texture)
    : texture_(texture), serial_(texture != nullptr ? texture->Serial() : 0), pooled_(RenderTexture::IsPooled(texture)) {}

// A pooled texture must still be in the pool before its serial is read; the serial then tells it
// from a newer texture at the same address. One outside the pool is read directly, so it must
// still exist.
RenderTexture* RenderTextureRef::Get() const {
    if (texture_ == nullptr) return nullptr;
    // Only the pool's own entries are looked at before the texture is touched.
    if (pooled_ && !RenderTexture::IsPooled(texture_)) return nullptr;
    return texture_->Serial() == serial_ ? texture_ : nullptr;
}

RenderTexture* RenderTexture::Active() { return ScreenTarget().active; }
void RenderTexture::SetActive(RenderTexture* texture) { ScreenTarget().active = texture; }
RenderTexture& RenderTexture::Screen() { return ScreenTarget().screen; }

void RenderTexture::SetScreenSize(int width, int height) {
    RenderTexture& screen = ScreenTarget().screen;
    if (screen.width_ == width && screen.height_ == height) return;
    // Assigns into the existing object, so pointers to the screen stay valid while its image is
    // replaced.
    screen = RenderTexture(width, height, 24, RenderTextureFormat::Default, "Screen");
}

std::shared_ptr<Texture2D> ReadPixels(std::string name, int x, int y, int width, int height) {
    const RenderTexture* source = RenderTexture::Active();
    if (source == nullptr) source = &RenderTexture::Screen();
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Starts black, so parts of the rectangle outside the source stay black. With x = -1, column 0
    // is skipped and column 1 reads source column 0.
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3u, 0u);
    // Reading through a const pointer picks the const overload, so a texture of one colour stays
    // uniform.
    const std::vector<uint32_t>& pixels = source->Pixels();
    for (int row = 0; row < height; ++row) {
        const int sy = y + row;
        if (sy < 0 || sy >= source->Height()) continue;
        for (int col = 0; col < width; ++col) {
            const int sx = x + col;
            if (sx < 0 || sx >= source->Width()) continue;
            const uint32_t p = pixels[static_cast<size_t>(sy) * static_cast<size_t>(source->Width()) + static_cast<size_t>(sx)];
            uint8_t* out = &rgb[(static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(col)) * 3u];
            out[0] = static_cast<uint8_t>(p & 0xFFu);
            out[1] = static_cast<uint8_t>((p >> 8) & 0xFFu);
            out[2] = static_cast<uint8_t>((p >> 16) & 0xFFu);
        }
    }
    return std::make_shared<Texture2D>(std::move(name), TextureFormat::RGB24, width, height, std::move(rgb));
}

}  // namespace engine
