/*
 * Finds a movie's time scale and length by walking the top-level boxes of an MP4 stream, reading
 * their headers and seeking past the payloads until moov turns up. That payload is loaded whole
 * and walked in the same way for its mvhd, whose version decides the field widths. Both walks rest
 * on one header decoder, which refuses a box larger than its holder has left. Failures come back
 * as nullopt with the reason in `error`. The writer goes the other way and makes a minimal ftyp
 * and moov pair.
 */
#include "engine/video/Mp4Header.h"

#include <array>
#include <cstring>
#include <span>
#include <string_view>

namespace engine::video {
namespace {

constexpr uint64_t kShortHeader = 8;
constexpr uint64_t kLongHeader = 16;

// Bytes are widened to unsigned before the shift; promoted to a plain int, a first byte of 0x80 or
// more would be shifted into the sign bit.
uint32_t Be32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

uint64_t Be64(const uint8_t* p) { return (static_cast<uint64_t>(Be32(p)) << 32) | Be32(p + 4); }

void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutBe64(std::vector<uint8_t>& out, uint64_t v) {
    PutBe32(out, static_cast<uint32_t>(v >> 32));
    PutBe32(out, static_cast<uint32_t>(v));
}

void PutType(std::vector<uint8_t>& out, std::string_view type) { out.insert(out.end(), type.begin(), type.end()); }

struct BoxHeader {
    std::array<char, 4> type{};
    uint64_t headerSize = 0;
    uint64_t payloadSize = 0;
    bool Is(std::string_view name) const { return std::string_view(type.data(), type.size()) == name; }
};

// Bytes outside printable ASCII become '?', so a damaged type cannot garble the error message.
std::string TypeText(const BoxHeader& box) {
    std::string text;
    for (const char c : box.type) text += (c >= 0x20 && c < 0x7f) ? c : '?';
    return text;
}

// `head` holds the 8 bytes of the short header, `large` the 8 bytes that follow when the short
// size is 1; `room` is what the holder has left from the box's first byte on.
bool DecodeBoxHeader(const uint8_t* head, const uint8_t* large, uint64_t room, uint64_t offset, BoxHeader& box,
                     std::string& error) {
    // The type is copied before any check, because the errors below name the box by it.
    std::memcpy(box.type.data(), head + 4, 4);
    uint64_t size = Be32(head);
    box.headerSize = kShortHeader;
    if (size == 1) {
        if (large == nullptr) {
            error = "box '" + TypeText(box) + "' at " + std::to_string(offset) + " is cut in its 64-bit size";
            return false;
        }
        size = Be64(large);
        box.headerSize = kLongHeader;
    } else if (size == 0) {
        // After such a box the walk's offset equals the holder's end, so it is the last one looked
        // at.
        size = room;  // the box runs to the end of its holder
    }
    // The size counts the header too. A claimed size of 4 would make the subtraction below wrap to
    // a huge payload; refusing it also means each accepted box moves the walk on by at least 8
    // bytes, so the loops end.
    if (size < box.headerSize || size > room) {
        error = "box '" + TypeText(box) + "' at " + std::to_string(offset) + " claims " + std::to_string(size) +
                " bytes where " + std::to_string(room) + " are left";
        return false;
    }
    box.payloadSize = size - box.headerSize;
    return true;
}

std::optional<Mp4MovieHeader> ReadMovieHeaderBox(std::span<const uint8_t> payload, std::string& error) {
    if (payload.size() < 4) {
        error = "mvhd is cut before its version";
        return std::nullopt;
    }
    const uint8_t version = payload[0];
    // Version 0 takes 4 + 4 + 4 + 4 + 4 = 20 bytes, version 1 takes 4 + 8 + 8 + 4 + 8 = 32.
    const size_t needed = version == 0 ? 20 : 32;  // version and flags, two times, scale, length
    if (version > 1) {
        error = "mvhd version " + std::to_string(version) + " is unknown";
        return std::nullopt;
    }
    if (payload.size() < needed) {
        error = "mvhd is cut: " + std::to_string(payload.size()) + " bytes of " + std::to_string(needed);
        return std::nullopt;
    }
    Mp4MovieHeader header;
    if (version == 0) {
        header.timescale = Be32(&payload[12]);
        const uint32_t duration = Be32(&payload[16]);
        // All ones marks an unknown length, so it must not pass as a real duration.
        if (duration == UINT32_MAX) {
            error = "mvhd gives no movie length";
            return std::nullopt;
        }
        header.duration = duration;
    } else {
        header.timescale = Be32(&payload[20]);
        header.duration = Be64(&payload[24]);
        if (header.duration == UINT64_MAX) {
            error = "mvhd gives no movie length";
            return std::nullopt;
        }
    }
    // The duration counts units of 1/timescale second, so with 0 it would have no meaning in
    // seconds.
    if (header.timescale == 0) {
        error = "mvhd has a time scale of 0";
        return std::nullopt;
    }
    return header;
}

std::optional<Mp4MovieHeader> ReadMovieBox(std::span<const uint8_t> moov, std::string& error) {
    uint64_t offset = 0;
    while (offset < moov.size()) {
        const uint64_t room = moov.size() - offset;
        if (room < kShortHeader) {
            error = "moov ends inside a box header";
            return std::nullopt;
        }
        const uint8_t* head = moov.data() + offset;
        BoxHeader box;
        // The long size is offered only when 16 bytes remain, which keeps the decoder from reading
        // past the payload.
        if (!DecodeBoxHeader(head, room >= kLongHeader ? head + kShortHeader : nullptr, room, offset, box, error)) {
            return std::nullopt;
        }
        if (box.Is("mvhd")) return ReadMovieHeaderBox(moov.subspan(offset + box.headerSize, box.payloadSize), error);
        offset += box.headerSize + box.payloadSize;
    }
    error = "moov holds no mvhd";
    return std::nullopt;
}

}  // namespace

std::optional<Mp4MovieHeader> ReadMp4MovieHeader(std::istream& in, std::string& error) {
    // Offsets are counted from where the stream stands on entry, not from its beginning; tellg
    // gives -1 on failure, caught below.
    const std::istream::pos_type start = in.tellg();
    in.seekg(0, std::ios::end);
    const std::istream::pos_type end = in.tellg();
    if (start < 0 || end < start) {
        error = "the file cannot be measured";
        return std::nullopt;
    }
    in.seekg(start);
    const uint64_t total = static_cast<uint64_t>(end - start);
    uint64_t offset = 0;
    while (offset < total) {
        const uint64_t room = total - offset;
        if (room < kShortHeader) {
            error = "the file ends inside a box header at " + std::to_string(offset);
            return std::nullopt;
        }
        std::array<uint8_t, kLongHeader> head{};
        // Asks for 16 bytes at once but only 8 near the end, where a final 8-byte box would
        // otherwise fail the read.
        const std::streamsize wanted = static_cast<std::streamsize>(room >= kLongHeader ? kLongHeader : kShortHeader);
        if (!in.read(reinterpret_cast<char*>(head.data()), wanted)) {
            error = "read failed at " + std::to_string(offset);
            return std::nullopt;
        }
        BoxHeader box;
        if (!DecodeBoxHeader(head.data(), wanted == static_cast<std::streamsize>(kLongHeader) ? head.data() + kShortHeader : nullptr,
                             room, offset, box, error)) {
            return std::nullopt;
        }
        const uint64_t payloadAt = offset + box.headerSize;
        // With a short header the read above may have run 8 bytes into the payload, so the
        // position is set anew.
        in.seekg(start + static_cast<std::streamoff>(payloadAt));
        if (box.Is("moov")) {
            // Checked before the vector is made, so a claimed size cannot force a larger
            // allocation.
            if (box.payloadSize > kMaxMovieBoxBytes) {
                error = "moov of " + std::to_string(box.payloadSize) + " bytes is beyond the limit";
                return std::nullopt;
            }
            std::vector<uint8_t> moov(static_cast<size_t>(box.payloadSize));
            if (!in.read(reinterpret_cast<char*>(moov.data()), static_cast<std::streamsize>(moov.size()))) {
                error = "read of moov failed";
                return std::nullopt;
            }
            return ReadMovieBox(moov, error);
        }
        offset = payloadAt + box.payloadSize;
        in.seekg(start + static_cast<std::streamoff>(offset));
    }
    error = "no moov box";
    return std::nullopt;
}

std::vector<uint8_t> WriteMp4MovieHeader(const Mp4MovieHeader& header) {
    std::vector<uint8_t> out;
    // 8 bytes of header, the major brand, the minor version and two compatible brands: 8 + 4 + 4 +
    // 8 = 24.
    PutBe32(out, 24);
    PutType(out, "ftyp");
    PutType(out, "isom");
    PutBe32(out, 0x200);
    PutType(out, "isom");
    PutType(out, "mp41");

    // UINT32_MAX itself needs the long form, since the reader takes it in the short one for an
    // unknown length.
    const bool longForm = header.duration >= UINT32_MAX;
    // The header's 8 bytes, then 20 or 32 up to the duration, then 80 that both forms share: 108
    // or 120. Any field added below must be counted here.
    const uint32_t mvhdSize = longForm ? 120 : 108;
    PutBe32(out, 8 + mvhdSize);
    PutType(out, "moov");
    PutBe32(out, mvhdSize);
    PutType(out, "mvhd");
    // The top byte is the version, the lower three are the flags, all 0.
    PutBe32(out, longForm ? 0x01000000u : 0u);
    if (longForm) {
        PutBe64(out, 0);  // made
        PutBe64(out, 0);  // changed
        PutBe32(out, header.timescale);
        PutBe64(out, header.duration);
    } else {
        PutBe32(out, 0);
        PutBe32(out, 0);
        PutBe32(out, header.timescale);
        PutBe32(out, static_cast<uint32_t>(header.duration));
    }
    PutBe32(out, 0x00010000);  // normal rate
    out.push_back(0x01);       // full volume
    out.push_back(0x00);
    out.insert(out.end(), 10, 0);  // reserved
    // The unit matrix: 1.0 in 16.16 on the diagonal, 1.0 in 2.30 at its corner.
    const uint32_t matrix[9] = {0x00010000, 0, 0, 0, 0x00010000, 0, 0, 0, 0x40000000};
    for (const uint32_t value : matrix) PutBe32(out, value);
    out.insert(out.end(), 24, 0);  // pre-defined
    PutBe32(out, 1);               // next track id
    return out;
}

}  // namespace engine::video
