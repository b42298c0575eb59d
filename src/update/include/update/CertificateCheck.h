// The check of the servers' certificates on every HTTPS transfer of the client: the peer's chain
// and its host name are always verified; the one tolerated problem is a revocation status that
// cannot be determined (no revocation service reachable). Start-up installs it once; every
// transfer applies it to its handle. Extra trusted roots (the client's --ca-file, or a test's own
// authority) are added to the system's roots, never in place of verification.
#pragma once

#include <filesystem>
#include <string>

typedef void CURL;

namespace client {

class CertificateCheck {
 public:
  static void Install() { installed_ = true; }
  static bool Installed() { return installed_; }
  // Sets the verification options on the handle; false when libcurl refused one of them.
  static bool Apply(CURL* handle);

  // Trusts the PEM certificates of `file` beside the system's roots from the next transfer on;
  // false (and nothing changed) when the file cannot be read or holds no certificate. An empty
  // path drops the extra roots again.
  static bool SetExtraRootsFile(const std::filesystem::path& file);

 private:
  static inline bool installed_ = false;
};

}  // namespace client
