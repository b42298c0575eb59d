// A font as the headless engine knows it: a table of advances (in ems) by ranges of code points
// and a line height. Nothing is rasterised; texts are laid out from these numbers alone, so the
// same text lays out the same on every machine. Code points outside the ranges fall back to the
// text layer's built-in widths.
#pragma once
#include <optional>
#include <string>
#include <vector>
#include "engine/bundles/Asset.h"

namespace engine {

struct FontRange {
    char32_t first = 0;
    char32_t last = 0;
    float advance = 0.5f;  // ems
};

class Font final : public Asset {
public:
    explicit Font(std::string name, std::vector<FontRange> ranges = {}, float lineHeight = 1.2f, int fontSize = 14)
        : Asset(std::move(name)), ranges_(std::move(ranges)), lineHeight_(lineHeight > 0.0f ? lineHeight : 1.2f),
          fontSize_(fontSize > 0 ? fontSize : 14) {}
    AssetKind Kind() const override { return AssetKind::Font; }

    // The advance of the code point in ems when a range covers it (the first such range).
    std::optional<float> Advance(char32_t codePoint) const {
        for (const FontRange& r : ranges_) {
            if (codePoint >= r.first && codePoint <= r.last) return r.advance;
        }
        return std::nullopt;
    }
    const std::vector<FontRange>& Ranges() const { return ranges_; }
    float LineHeight() const { return lineHeight_; }
    int FontSize() const { return fontSize_; }

private:
    std::vector<FontRange> ranges_;
    float lineHeight_;
    int fontSize_;
};

}  // namespace engine
