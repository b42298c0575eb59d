/*
 * Passes the record to the installed Dialog function, or logs an error and returns false when none
 * is set.
 */
#include "diagnostics/desktop/WindowDll.h"

#include "core/NiloDebuger.h"

namespace client {

bool WindowDll::GetOpenFileName(OpenFileName& ofn) {
  if (Dialog) return Dialog(ofn);
  NiloDebuger::LogError("WindowDll.GetOpenFileName: the Windows file dialog (Comdlg32.dll) does not exist on this platform");
  return false;
}

}  // namespace client
