#include "update/CertificateCheck.h"

#include <curl/curl.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

namespace client {
namespace {

// The system bundle and the extra roots joined into one PEM text, shared by every handle: libcurl
// copies a blob at set-up, so a replacement never disturbs a running transfer.
std::mutex g_rootsLock;
std::shared_ptr<const std::string> g_roots;

std::shared_ptr<const std::string> CurrentRoots() {
  std::lock_guard lock(g_rootsLock);
  return g_roots;
}

bool ReadText(const std::filesystem::path& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream out;
  out << in.rdbuf();
  text = out.str();
  return true;
}

std::string SystemBundlePath() {
  CURL* probe = curl_easy_init();
  if (probe == nullptr) return {};
  char* path = nullptr;
  std::string result;
  if (curl_easy_getinfo(probe, CURLINFO_CAINFO, &path) == CURLE_OK && path != nullptr) result = path;
  curl_easy_cleanup(probe);
  return result;
}

}  // namespace

bool CertificateCheck::Apply(CURL* handle) {
  if (handle == nullptr) return false;
  bool ok = curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
  ok = curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK && ok;
  // Best-effort revocation: an unreachable revocation service does not fail the transfer, a
  // revoked certificate still does. Back ends without revocation checks ignore the option.
  const CURLcode revoke = curl_easy_setopt(handle, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_REVOKE_BEST_EFFORT));
  ok = (revoke == CURLE_OK || revoke == CURLE_NOT_BUILT_IN || revoke == CURLE_UNKNOWN_OPTION) && ok;
  if (const auto roots = CurrentRoots()) {
    curl_blob blob{const_cast<char*>(roots->data()), roots->size(), CURL_BLOB_COPY};
    ok = curl_easy_setopt(handle, CURLOPT_CAINFO_BLOB, &blob) == CURLE_OK && ok;
  }
  return ok;
}

bool CertificateCheck::SetExtraRootsFile(const std::filesystem::path& file) {
  if (file.empty()) {
    std::lock_guard lock(g_rootsLock);
    g_roots.reset();
    return true;
  }
  std::string extra;
  if (!ReadText(file, extra) || extra.find("-----BEGIN CERTIFICATE-----") == std::string::npos) return false;
  std::string joined;
  if (const std::string system = SystemBundlePath(); !system.empty()) ReadText(system, joined);
  if (!joined.empty() && joined.back() != '\n') joined += '\n';
  joined += extra;
  auto roots = std::make_shared<const std::string>(std::move(joined));
  std::lock_guard lock(g_rootsLock);
  g_roots = std::move(roots);
  return true;
}

}  // namespace client
