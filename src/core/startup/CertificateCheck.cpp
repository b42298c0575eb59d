#include "core/startup/CertificateCheck.h"

#include <curl/curl.h>

namespace client {

bool CertificateCheck::Apply(CURL* handle) {
  if (handle == nullptr) return false;
  bool ok = curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
  ok = curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK && ok;
  // Best-effort revocation: an unreachable revocation service does not fail the transfer, a
  // revoked certificate still does. Back ends without revocation checks ignore the option.
  const CURLcode revoke = curl_easy_setopt(handle, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_REVOKE_BEST_EFFORT));
  ok = (revoke == CURLE_OK || revoke == CURLE_NOT_BUILT_IN || revoke == CURLE_UNKNOWN_OPTION) && ok;
  return ok;
}

}  // namespace client
