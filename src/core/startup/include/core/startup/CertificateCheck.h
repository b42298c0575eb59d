// The check of the servers' certificates on every HTTPS transfer of the client: the peer's chain
// and its host name are always verified; the one tolerated problem is a revocation status that
// cannot be determined (no revocation service reachable). Start-up installs it once; every
// transfer applies it to its handle.
#pragma once

typedef void CURL;

namespace client {

class CertificateCheck {
 public:
  static void Install() { installed_ = true; }
  static bool Installed() { return installed_; }
  // Sets the verification options on the handle; false when libcurl refused one of them.
  static bool Apply(CURL* handle);

 private:
  static inline bool installed_ = false;
};

}  // namespace client
