// The entry point of the update engine and the Lua API for HTTP: one-shot GET and POST into a
// file, the size and content-type probes and the host part of a URL. Every call blocks the
// calling thread until its request ends (each within TransferLimits). A pinned address (one the
// caller resolved for the URL's host) is used in place of a lookup; the URL keeps its host name.
#pragma once

#include <cstdint>
#include <string>

#include "update/DownloadTypes.h"
#include "update/HttpRequest.h"

namespace client {

class UpdateUtility {
 public:
  static DownloadTaskErrorCode GetByUrl(const std::string& url, const std::string& hostName, const std::string& dest,
                                        int timeout, const DownloadCompleteHandler& callbackComplete,
                                        const DownloadProgressHandler& callbackProgress, std::string& errMsg,
                                        const std::string& pinnedAddress = {});
  static DownloadTaskErrorCode PostByUrl(const std::string& url, const std::string& hostName,
                                         const std::string& postData, const std::string& dest, int timeout,
                                         const DownloadCompleteHandler& callbackComplete,
                                         const DownloadProgressHandler& callbackProgress, std::string& errMsg,
                                         const std::string& pinnedAddress = {});
  // The announced length of a 200 answer; -1 when the request fails, the answer is not 200 or
  // it announces no length. The connect time-out is `timeout`, at least 2000 ms.
  static std::int64_t GetUrlFileSizeEx(const std::string& url, const std::string& hostname, int timeout,
                                       const std::string& pinnedAddress = {});
  // The GET the web-request downloader starts from (DownloadData::GetRequest).
  static HttpRequestOptions GetRequest(const std::string& url, int timeout);
  // The length announced by a 2xx answer to a GET ended at its headers; -1 on any error, an
  // error answer included.
  static std::int64_t GetUrlFileSize(const std::string& url, int timeout);
  // The Content-Type of a 200 answer to a header-only request, else "".
  static std::string GetUrlContentType(const std::string& url, const std::string& hostname, int timeout);
  // The host of a URL for the "Host" header: without scheme, user information, port and path;
  // a bracketed IPv6 address keeps its brackets. A text starting with '/' is answered unchanged.
  static std::string GetHostName(const std::string& strUrl);
};

}  // namespace client
