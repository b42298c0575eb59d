// A text kept inside its owner while it is short, on the heap only past that: the names a frame
// makes over and over (a delayed call's, a class's registry key) take no heap block. Readable as
// a view and, ended by a NUL, as a C string.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

template <std::size_t Room>
class ShortString {
public:
    ShortString() = default;
    explicit ShortString(std::string_view text) {
        if (text.size() <= Room) {
            text.copy(room_.data(), text.size());
            room_[text.size()] = '\0';
            size_ = text.size();
        } else {
            long_.assign(text);
        }
    }

    // A long text is never empty, so an empty `long_` means the text is in the room.
    std::string_view View() const { return long_.empty() ? std::string_view(room_.data(), size_) : std::string_view(long_); }
    const char* c_str() const { return long_.empty() ? room_.data() : long_.c_str(); }

private:
    std::array<char, Room + 1> room_{};
    std::size_t size_ = 0;
    std::string long_;
};

}  // namespace engine
