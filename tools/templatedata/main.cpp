// templatedata <source.txt> <output.data>: builds one template data file from its text source.
// templatedata --scene <source.txt> <folder>: builds one scene template file "<Id>.data" per
// record into the folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "TemplateTextSource.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "templatedata: cannot write %s\n", path.string().c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool scene = argc == 4 && std::string_view(argv[1]) == "--scene";
  if (argc != 3 && !scene) {
    std::fprintf(stderr, "usage: templatedata <source.txt> <output.data>\n"
                         "       templatedata --scene <source.txt> <output folder>\n");
    return 2;
  }
  const char* sourcePath = argv[scene ? 2 : 1];
  const char* outputPath = argv[scene ? 3 : 2];
  std::ifstream in(sourcePath, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "templatedata: cannot read %s\n", sourcePath);
    return 1;
  }
  const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  if (scene) {
    const auto files = client::TemplateTextSource::BuildSceneFiles(source, error);
    if (!files) {
      std::fprintf(stderr, "%s: %s\n", sourcePath, error.c_str());
      return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(outputPath, ec);
    for (const auto& [tid, bytes] : *files) {
      if (!WriteFile(std::filesystem::path(outputPath) / (std::to_string(tid) + ".data"), bytes)) return 1;
    }
    return 0;
  }
  const std::optional<std::string> file = client::TemplateTextSource::BuildDataFile(source, error);
  if (!file) {
    std::fprintf(stderr, "%s: %s\n", sourcePath, error.c_str());
    return 1;
  }
  return WriteFile(outputPath, *file) ? 0 : 1;
}
