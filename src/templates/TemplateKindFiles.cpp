#include "templates/TemplateKindFiles.h"

#include <array>

namespace client {
namespace {

struct SplitKind {
  std::string_view kind;
  std::string_view stem;
  int fileCount;
};

// Split kinds read "<stem>0.data" ... in order into one store, without clearing in between.
constexpr std::array<SplitKind, 4> kSplitKinds = {{
    {"Actor", "Actor", 2},
    {"Quest", "Quest", 9},
    {"Skill", "Skill", 2},
    // The scene records come only from the per-scene files the scene checks read one by one.
    {"Scene", "", 0},
}};

}  // namespace

TemplateKindFiles TemplateKindFiles::Of(std::string_view kind) {
  for (const SplitKind& split : kSplitKinds) {
    if (split.kind == kind) {
      TemplateKindFiles files{{}, false};
      for (int i = 0; i < split.fileCount; ++i) {
        files.files.push_back(std::string(split.stem) + std::to_string(i) + ".data");
      }
      return files;
    }
  }
  return TemplateKindFiles{{std::string(kind) + ".data"}, true};
}

}  // namespace client
