// updatepack pack BASE CHANGE FROM TO OUTDIR      makes OUTDIR/FROM-TO.jup, prints "file md5 size"
// updatepack list OUT LATEST BASE PROJECT PACK... writes the version list of the packs to OUT
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "updatepack/PackBuilder.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  if (args.size() == 6 && args[0] == "pack") {
    const auto pack = updatepack::BuildPack(args[1], args[2], args[3], args[4], args[5], &error);
    if (!pack) {
      std::fprintf(stderr, "updatepack: %s\n", error.c_str());
      return 1;
    }
    std::printf("%s %s %lld (%d members)\n", pack->file.string().c_str(), pack->md5.c_str(),
                static_cast<long long>(pack->size), pack->members);
    return 0;
  }
  if (args.size() >= 5 && args[0] == "list") {
    std::vector<updatepack::BuiltPack> packs;
    for (std::size_t i = 5; i < args.size(); ++i) {
      auto pack = updatepack::DescribePack(args[i], &error);
      if (!pack) {
        std::fprintf(stderr, "updatepack: %s\n", error.c_str());
        return 1;
      }
      packs.push_back(*pack);
    }
    std::ofstream out(args[1], std::ios::binary | std::ios::trunc);
    out << updatepack::VersionListText(args[2], args[3], args[4], packs);
    if (!out) {
      std::fprintf(stderr, "updatepack: cannot write %s\n", args[1].c_str());
      return 1;
    }
    return 0;
  }
  std::fprintf(stderr,
               "usage: updatepack pack BASE CHANGE FROM TO OUTDIR\n"
               "       updatepack list OUT LATEST BASE PROJECT PACK...\n");
  return 2;
}
