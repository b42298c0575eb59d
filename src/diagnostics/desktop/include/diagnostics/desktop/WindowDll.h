// The Windows common dialog's file-open entry point (GetOpenFileName of "Comdlg32.dll"). This
// build runs on Linux, where no such dialog exists: the call logs that and answers false.
#pragma once

#include <functional>

#include "diagnostics/desktop/OpenFileName.h"

namespace client {

class WindowDll {
 public:
  // Shows the modal dialog the record describes; true when the user chose a file (its path then
  // stands in `file`).
  static bool GetOpenFileName(OpenFileName& ofn);

  // The dialog itself: the platform's by default; a test puts its own in to see the record.
  static inline std::function<bool(OpenFileName&)> Dialog;
};

}  // namespace client
