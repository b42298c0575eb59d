// mp4header <out.mp4> <seconds>: a movie of that length in a time scale of 1000, with no tracks.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/video/Mp4Header.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mp4header <out.mp4> <seconds>\n");
    return 2;
  }
  double seconds = 0.0;
  try {
    seconds = std::stod(argv[2]);
  } catch (const std::exception&) {
    seconds = -1.0;
  }
  if (!(seconds >= 0.0) || seconds > 86400.0) {
    std::fprintf(stderr, "mp4header: the length must be 0 to 86400 seconds, not %s\n", argv[2]);
    return 2;
  }
  engine::video::Mp4MovieHeader header;
  header.timescale = 1000;
  header.duration = static_cast<std::uint64_t>(std::llround(seconds * 1000.0));
  const std::vector<std::uint8_t> bytes = engine::video::WriteMp4MovieHeader(header);
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) {
    std::fprintf(stderr, "mp4header: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
