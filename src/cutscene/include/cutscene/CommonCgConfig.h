// The request and the configuration of the cut-scene being played: what the scripts asked for,
// and the lines, names and mask choice read from the cut-scene's section of its configuration
// file.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace client::CG {

struct Dialogue {
  std::string Name;
  std::string Content;
  float ShowTime = 0.0f;
  float HideTime = 0.0f;
};

class CommonCgConfig {
 public:
  std::optional<std::string> Path;
  int32_t Priority = 0;
  bool IsVideo = false;
  bool DontSkip = false;
  std::function<void()> StartCallback;
  std::map<std::string, Dialogue, std::less<>> Dialogues;
  std::map<std::string, std::string, std::less<>> Names;
  bool IsMaskShown = false;

  // Back to idle; the kind and the skip choice of the last request stay readable.
  void Reset();

  // Reads the section of `cgName` from the text of a configuration file into the maps and the
  // mask choice. A fault is logged and ends the reading; what was read before it stays.
  void ParseSection(std::string_view cgName, std::string_view xmlText);
};

// "Configs/" for the language "CN", else "Configs/TW/", then the file of the cut-scene's kind.
std::string CgConfigRelativePath(std::string_view languageCode, bool isVideo);

}  // namespace client::CG
