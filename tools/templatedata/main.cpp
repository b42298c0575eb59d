// templatedata <source.txt> <output.data>: builds one template data file from its text source.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "TemplateTextSource.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: templatedata <source.txt> <output.data>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "templatedata: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  const std::optional<std::string> file = client::TemplateTextSource::BuildDataFile(source, error);
  if (!file) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(file->data(), static_cast<std::streamsize>(file->size()));
  if (!out) {
    std::fprintf(stderr, "templatedata: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
