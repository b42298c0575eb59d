/*
 * Checks that a stream of length-prefixed frames is split back into its bodies however the reads
 * happen to cut it, and that the byte layout written by WireFormat is exact. Small helpers build
 * frames, bare prefixes and patterned bodies. Feed then passes a stream to TryReadMessage piece by
 * piece, with one DataToken carrying the unfinished frame from read to read, and gathers the
 * bodies in an Outcome. Other tests call TryReadMessage directly to look at the token or at a
 * single result.
 */
#include "session/MessageProcessUtil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "session/WireFormat.h"

namespace client {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The prefix counts the body alone, not its own four bytes: a 5-byte body gives a 9-byte frame.
Bytes Frame(const Bytes& body) {
  Bytes out(4);
  WireFormat::IntToBytes(static_cast<std::int32_t>(body.size()), out, 0);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// Announces a length with no body behind it. The cast keeps the bit pattern, so 0xFFFFFFFF is
// written as four 0xFF bytes.
Bytes Prefix(const std::uint32_t n) {
  Bytes out(4);
  WireFormat::IntToBytes(static_cast<std::int32_t>(n), out, 0);
  return out;
}

Bytes Concat(const std::vector<Bytes>& parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Bytes step by 7 modulo 256, so Body(3, 1) is 1, 8, 15. The pattern repeats only after 256 bytes,
// which makes shifted or swapped pieces show up in a comparison.
Bytes Body(const std::size_t size, const std::uint8_t seed) {
  Bytes body(size);
  for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<std::uint8_t>(seed + i * 7);
  return body;
}

struct Outcome {
  std::vector<Bytes> bodies;
  bool ok = true;
};

// Feeds the stream as consecutive reads cut at the given offsets.
Outcome Feed(const Bytes& stream, const std::vector<std::size_t>& cuts) {
  // One token for the whole stream; a new one per read would lose the partial frame.
  DataToken token;
  Outcome outcome;
  std::size_t from = 0;
  std::vector<std::size_t> ends = cuts;
  // The last read runs to the end of the stream, so no cuts means a single read. Cuts must ascend
  // and stay within the stream, because to - from is unsigned.
  ends.push_back(stream.size());
  for (const std::size_t to : ends) {
    auto result = MessageProcessUtil::TryReadMessage(token, std::span(stream).subspan(from, to - from));
    // Taken before Ok is looked at, since a failing read can still return the bodies that came
    // before the bad frame.
    for (Bytes& body : result.Bodies) outcome.bodies.push_back(std::move(body));
    if (!result.Ok) {
      outcome.ok = false;
      break;
    }
    from = to;
  }
  return outcome;
}

// Every body set below: sizes chosen to include an empty frame and one larger than a prefix.
struct StreamCase {
  const char* name;
  std::vector<Bytes> bodies;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
// bytes.
void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class SplitEverywhere : public testing::TestWithParam<StreamCase> {};

TEST_P(SplitEverywhere, EveryOneAndTwoCutReassemblesTheSameBodies) {
  const std::vector<Bytes>& bodies = GetParam().bodies;
  std::vector<Bytes> frames;
  for (const Bytes& body : bodies) frames.push_back(Frame(body));
  const Bytes stream = Concat(frames);

  EXPECT_EQ(Feed(stream, {}).bodies, bodies);
  // Both ends are included and b starts at a, so empty reads occur at the start, middle and end.
  // TwoFrames is 9 + 13 = 22 bytes long, which makes 23 single cuts and 276 pairs.
  for (std::size_t a = 0; a <= stream.size(); ++a) {
    EXPECT_EQ(Feed(stream, {a}).bodies, bodies) << "cut at " << a;
    for (std::size_t b = a; b <= stream.size(); ++b)
      ASSERT_EQ(Feed(stream, {a, b}).bodies, bodies) << "cuts at " << a << ", " << b;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, SplitEverywhere,
    testing::Values(StreamCase{"TwoFrames", {Body(5, 1), Body(9, 40)}},
                    StreamCase{"ThreeFrames", {Body(1, 3), Body(12, 9), Body(3, 77)}},
                    StreamCase{"EmptyFrameInside", {Body(6, 2), Bytes{}, Body(2, 5)}},
                    StreamCase{"EmptyFrameLast", {Body(3, 8), Bytes{}}},
                    StreamCase{"OnlyEmptyFrames", {Bytes{}, Bytes{}}}),
    [](const testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

TEST(MessageProcessUtil, BodyLongerThanTheReceiveBufferSpansManyReads) {
  const Bytes body = Body(20000, 11);
  const Bytes stream = Frame(body);
  std::vector<std::size_t> cuts;
  // The stream is 20004 bytes, so the cuts at 8192 and 16384 give reads of 8192, 8192 and 3620
  // bytes.
  for (std::size_t at = 8192; at < stream.size(); at += 8192) cuts.push_back(at);
  const Outcome outcome = Feed(stream, cuts);
  ASSERT_TRUE(outcome.ok);
  ASSERT_EQ(outcome.bodies.size(), 1u);
  EXPECT_EQ(outcome.bodies[0], body);
}

TEST(MessageProcessUtil, LengthLimitIsInclusiveAndComparedUnsigned) {
  struct Case {
    std::uint32_t n;
    bool ok;
  };
  // The last two values are negative as signed 32-bit numbers and would slip under the limit in a
  // signed comparison. The accepted length yields no body yet, because only its prefix has
  // arrived.
  for (const Case c : {Case{WireFormat::MAX_BODY_LENGTH, true}, Case{WireFormat::MAX_BODY_LENGTH + 1, false},
                       Case{0xFFFFFFFFu, false}, Case{0x80000000u, false}}) {
    DataToken token;
    const Bytes prefix = Prefix(c.n);
    const auto result = MessageProcessUtil::TryReadMessage(token, prefix);
    EXPECT_EQ(result.Ok, c.ok) << c.n;
    EXPECT_TRUE(result.Bodies.empty());
  }
}

TEST(MessageProcessUtil, LargestFrameIsDelivered) {
  const Bytes body = Body(WireFormat::MAX_BODY_LENGTH, 3);
  // The first read holds just the prefix, the second 996 bytes of the body, the third the rest.
  const Outcome outcome = Feed(Frame(body), {4, 1000});
  ASSERT_TRUE(outcome.ok);
  ASSERT_EQ(outcome.bodies.size(), 1u);
  EXPECT_EQ(outcome.bodies[0], body);
}

TEST(MessageProcessUtil, BodiesBeforeABadFrameInTheSameReadAreReturned) {
  const Bytes stream = Concat({Frame(Body(3, 1)), Frame(Body(4, 2)), Prefix(WireFormat::MAX_BODY_LENGTH + 1),
                               Body(10, 0)});
  DataToken token;
  const auto result = MessageProcessUtil::TryReadMessage(token, stream);
  EXPECT_FALSE(result.Ok);
  EXPECT_EQ(result.Bodies, (std::vector<Bytes>{Body(3, 1), Body(4, 2)}));
}

TEST(MessageProcessUtil, ReadEndingInsideAFrameKeepsItForTheNextRead) {
  const Bytes stream = Frame(Body(10, 6));
  DataToken token;
  // Seven bytes are the whole prefix and three bytes of the body, which the token must remember.
  // The skip offset returns to 0 because the next read starts in a new buffer.
  EXPECT_TRUE(MessageProcessUtil::TryReadMessage(token, std::span(stream).first(7)).Bodies.empty());
  EXPECT_EQ(token.PrefixDoneNum, 4);
  EXPECT_EQ(token.MessageDoneNum, 3);
  EXPECT_EQ(token.BufferSkipOffset, 0);
  const auto rest = MessageProcessUtil::TryReadMessage(token, std::span(stream).subspan(7));
  EXPECT_EQ(rest.Bodies, std::vector<Bytes>{Body(10, 6)});
  // The token is ready for the next frame's prefix.
  EXPECT_EQ(token.PrefixDoneNum, 0);
}

TEST(WireFormat, FrameIsLengthThenLittleEndianIdThenPayload) {
  const Bytes payload{0xAA, 0xBB, 0xCC};
  // The length is 4 for the id plus 3 for the payload. With an empty payload it is 4, and -2 is
  // written in two's complement, low byte first.
  EXPECT_EQ(WireFormat::FrameProtocol(0x01020304, payload),
            (Bytes{7, 0, 0, 0, 4, 3, 2, 1, 0xAA, 0xBB, 0xCC}));
  EXPECT_EQ(WireFormat::FrameProtocol(-2, {}), (Bytes{4, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));
}

TEST(WireFormat, IntToBytesRefusesAnOffsetThatDoesNotFit) {
  struct Case {
    std::size_t size;
    std::size_t offset;
    bool fits;
  };
  // Offset 5 lies past the end of a 4-byte buffer, where size - offset would wrap to a huge value.
  // With the largest offset, offset + 4 wraps to 3 and would pass a check made by simple addition.
  for (const Case c : {Case{4, 0, true}, Case{8, 4, true}, Case{7, 4, false}, Case{3, 0, false},
                       Case{4, 5, false}, Case{4, static_cast<std::size_t>(-1), false}}) {
    Bytes buffer(c.size, 0x55);
    // A refused write must leave the buffer as it was, with no partial bytes.
    const Bytes before = buffer;
    EXPECT_EQ(WireFormat::IntToBytes(-123456, buffer, c.offset), c.fits) << c.size << "/" << c.offset;
    if (c.fits)
      EXPECT_EQ(WireFormat::BytesToInt(buffer, c.offset), -123456);
    else
      EXPECT_EQ(buffer, before);
  }
}

}  // namespace
}  // namespace client
