#include "update/UpdateUtility.h"

#include <algorithm>

#include "update/DownloadData.h"
#include "update/DownloadMan.h"
#include "update/HttpRequest.h"
#include "update/TransferLimits.h"

namespace client {
namespace {

HttpResponse Probe(const std::string& url, const std::string& hostname, int timeout, const std::string& pinnedAddress = {}) {
  HttpRequestOptions options;
  options.method = HttpRequestOptions::Method::Head;
  options.url = url;
  options.hostName = hostname;
  options.pinnedAddress = pinnedAddress;
  options.connectTimeoutMs = std::max(timeout, 2000);
  options.overallTimeoutSeconds = TransferLimits::OverallSeconds();
  return HttpRequest::Perform(options);
}

}  // namespace

DownloadTaskErrorCode UpdateUtility::GetByUrl(const std::string& url, const std::string& hostName, const std::string& dest,
                                              int timeout, const DownloadCompleteHandler& callbackComplete,
                                              const DownloadProgressHandler& callbackProgress, std::string& errMsg,
                                              const std::string& pinnedAddress) {
  return DownloadMan::GetByUrl(url, hostName, dest, timeout, callbackComplete, callbackProgress, errMsg, pinnedAddress);
}

DownloadTaskErrorCode UpdateUtility::PostByUrl(const std::string& url, const std::string& hostName,
                                               const std::string& postData, const std::string& dest, int timeout,
                                               const DownloadCompleteHandler& callbackComplete,
                                               const DownloadProgressHandler& callbackProgress, std::string& errMsg,
                                               const std::string& pinnedAddress) {
  return DownloadMan::PostByUrl(url, hostName, postData, dest, timeout, callbackComplete, callbackProgress, errMsg,
                                pinnedAddress);
}

std::int64_t UpdateUtility::GetUrlFileSizeEx(const std::string& url, const std::string& hostname, int timeout,
                                             const std::string& pinnedAddress) {
  // A failed request and an answer other than 200 both read as unknown (-1), so a missing or
  // unavailable pack stays a retryable network failure rather than an empty file.
  const HttpResponse response = Probe(url, hostname, timeout, pinnedAddress);
  return response.Ok() ? response.contentLength : -1;
}

HttpRequestOptions UpdateUtility::GetRequest(const std::string& url, int timeout) {
  return DownloadData::GetRequest(url, timeout);
}

std::int64_t UpdateUtility::GetUrlFileSize(const std::string& url, int timeout) {
  HttpRequestOptions options = GetRequest(url, timeout);
  options.stopAtBody = true;
  try {
    const HttpResponse response = HttpRequest::Perform(options);
    const bool answered = response.curlResult == 0 && (response.ftp ? response.status < 400 : response.status / 100 == 2);
    return answered ? response.contentLength : -1;
  } catch (const std::exception&) {
    return -1;
  }
}

std::string UpdateUtility::GetUrlContentType(const std::string& url, const std::string& hostname, int timeout) {
  const HttpResponse response = Probe(url, hostname, timeout);
  return response.Ok() ? response.contentType : std::string();
}

std::string UpdateUtility::GetHostName(const std::string& strUrl) {
  if (strUrl.empty()) return {};
  std::string host = strUrl;
  if (const auto scheme = host.find("//"); scheme != std::string::npos) host.erase(0, scheme + 2);
  if (const auto slash = host.find('/'); slash != std::string::npos && slash > 0) host.erase(slash);
  // User information never goes into the Host header (nor into a log line).
  if (const auto at = host.rfind('@'); at != std::string::npos && host.find('/') == std::string::npos) host.erase(0, at + 1);
  if (!host.empty() && host.front() == '[') {
    if (const auto close = host.find(']'); close != std::string::npos) host.erase(close + 1);
    return host;
  }
  if (const auto colon = host.find(':'); colon != std::string::npos && colon > 0) host.erase(colon);
  return host;
}

}  // namespace client
