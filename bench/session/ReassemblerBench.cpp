// The reassembler alone, over 8192-byte reads of a stream of frames, beside a plain copy of the
// same bytes (the Memcpy rows are the baseline of the Reassemble rows of equal frame size).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "session/MessageProcessUtil.h"
#include "session/WireFormat.h"

namespace {

// Whole frames are appended until the stream holds at least 1 MiB, so it ends on a frame boundary
// and may overshoot by less than one frame.
std::vector<std::uint8_t> Stream(const std::size_t payload) {
  std::vector<std::uint8_t> stream;
  const std::vector<std::uint8_t> frame = client::WireFormat::FrameProtocol(5, std::vector<std::uint8_t>(payload, 3));
  while (stream.size() < (1u << 20)) stream.insert(stream.end(), frame.begin(), frame.end());
  return stream;
}

void Reassemble(benchmark::State& state) {
  const std::vector<std::uint8_t> stream = Stream(static_cast<std::size_t>(state.range(0)));
  // The token outlives the reads because an 8192-byte cut can fall inside a frame, whose rest
  // arrives with the next read. As the stream ends on a frame boundary, each pass can start over
  // with the same token.
  client::DataToken token;
  std::size_t bodies = 0;
  for (auto _ : state) {
    for (std::size_t at = 0; at < stream.size(); at += 8192) {
      // The last read is shorter: a stream of 1048584 bytes gives 128 full reads and one of 8.
      const std::size_t size = std::min<std::size_t>(8192, stream.size() - at);
      auto result = client::MessageProcessUtil::TryReadMessage(token, std::span(stream).subspan(at, size));
      bodies += result.Bodies.size();
      benchmark::DoNotOptimize(result.Bodies.data());
    }
  }
  benchmark::DoNotOptimize(bodies);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stream.size()));
}

void Memcpy(benchmark::State& state) {
  const std::vector<std::uint8_t> stream = Stream(static_cast<std::size_t>(state.range(0)));
  // Allocated once outside the timed loop, so the baseline pays for copying alone.
  std::vector<std::uint8_t> out(8192);
  for (auto _ : state) {
    for (std::size_t at = 0; at < stream.size(); at += 8192) {
      const std::size_t size = std::min<std::size_t>(8192, stream.size() - at);
      std::memcpy(out.data(), stream.data() + at, size);
      benchmark::ClobberMemory();
    }
  }
  // Counts framing as well as payload, as Reassemble does, so the two rates compare directly.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stream.size()));
}

BENCHMARK(Memcpy)->Arg(16)->Arg(4096);
BENCHMARK(Reassemble)->Arg(16)->Arg(4096);

}  // namespace
