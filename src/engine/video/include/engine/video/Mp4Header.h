// The movie header of an MP4 file: how long the movie runs, read from the "mvhd" box inside the
// top-level "moov" box. Nothing is decoded; the player only needs the length to know when its
// loop point comes. Every box size is checked against what holds it, so a cut or forged file is
// refused with a reason instead of being read past its end.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace engine::video {

struct Mp4MovieHeader {
    uint32_t timescale = 0;  // units a second
    uint64_t duration = 0;   // in timescale units
    double Seconds() const { return static_cast<double>(duration) / static_cast<double>(timescale); }
};

// A "moov" larger than this is refused: its tables grow with the movie's length, and no movie the
// game ships comes near it.
constexpr uint64_t kMaxMovieBoxBytes = 16u * 1024u * 1024u;

// Walks the top-level boxes from the stream's current position to its end; `error` says why when
// there is no answer.
std::optional<Mp4MovieHeader> ReadMp4MovieHeader(std::istream& in, std::string& error);

// A file that holds only a file-type box and a movie box with its header: what our own tools write
// for movies whose length matters and whose pictures do not.
std::vector<uint8_t> WriteMp4MovieHeader(const Mp4MovieHeader& header);

}  // namespace engine::video
