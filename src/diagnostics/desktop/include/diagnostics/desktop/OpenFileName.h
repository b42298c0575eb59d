// Desktop stand-ins for the phone's photo features, kept for developers: the picture file dialog
// (the record handed to the Windows common dialog is this class itself), the forwarder of a picked
// path to the start-up component, and a routine that saves a fixed screen region as a picture.
// Nothing in the game calls them; they are built only with CLIENT_TEST_PAGES.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Routine.h"

namespace client {

// Field for field the Windows OPENFILENAME record (sequential, the platform's pointer size), so
// that the dialog reads it directly. The texts are the caller's buffers; a new record has every
// pointer zero.
class OpenFileName {
 public:
  std::int32_t structSize = 0;
  void* dlgOwner = nullptr;
  void* instance = nullptr;
  const char* filter = nullptr;
  char* customFilter = nullptr;
  std::int32_t maxCustFilter = 0;
  std::int32_t filterIndex = 0;
  char* file = nullptr;
  std::int32_t maxFile = 0;
  char* fileTitle = nullptr;
  std::int32_t maxFileTitle = 0;
  const char* initialDir = nullptr;
  const char* title = nullptr;
  std::int32_t flags = 0;
  std::int16_t fileOffset = 0;
  std::int16_t fileExtension = 0;
  const char* defExt = nullptr;
  void* custData = nullptr;
  void* hook = nullptr;
  const char* templateName = nullptr;
  void* reservedPtr = nullptr;
  std::int32_t reservedInt = 0;
  std::int32_t flagsEx = 0;

  // Explorer style, file and path must exist, multiple selection, keep the working folder.
  static constexpr std::int32_t kPhotoFlags = 0x80000 | 0x1000 | 0x800 | 0x200 | 0x8;
  static constexpr int kFileBuffer = 256;
  static constexpr int kTitleBuffer = 64;

  // Shows the picture dialog; its answer and the chosen path are not used.
  static void OpenPhoto();
  static void OpenFile(const std::string& fileName) { (void)fileName; }
  // Hands a picked path to the start-up component's receiver of photo paths.
  static void OnPhotoCameraFileResult(const std::string& filePath);
  // The start-up component sets its receiver here when it starts (the layers below cannot call
  // it directly); unset, a path goes nowhere.
  static inline std::function<void(const std::string&)> PhotoFileReceiver;

  // Waits one frame and ends.
  static engine::Routine CallTheCamera();
  // After this frame's rendering, saves the screen region x 15, y 177, 406.5 x 281.6 (origin at
  // the bottom left) at the origin of a 960 x 640 picture, as PNG bytes in "/Resources/temp.jpg"
  // below the application data folder.
  static engine::Routine GetTexture2D();
};

}  // namespace client
