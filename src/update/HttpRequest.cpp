#include "update/HttpRequest.h"

#include <curl/curl.h>

#include <exception>
#include <memory>
#include <string_view>

#include "update/CertificateCheck.h"

namespace client {
namespace {

struct Transfer {
  CURL* handle = nullptr;
  const HttpSink* sink = nullptr;
  std::exception_ptr error;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  if (transfer->sink == nullptr || !*transfer->sink) return n;
  long status = 0;
  curl_easy_getinfo(transfer->handle, CURLINFO_RESPONSE_CODE, &status);
  try {
    return (*transfer->sink)(data, n, status) ? n : 0;
  } catch (...) {
    transfer->error = std::current_exception();
    return 0;
  }
}

std::size_t DropHeader(char*, std::size_t size, std::size_t count, void*) { return size * count; }

struct HandleDeleter {
  void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct ListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct MimeDeleter {
  void operator()(curl_mime* m) const { curl_mime_free(m); }
};

// The authority of a URL: what lies between "//" (or the start) and the first '/', '?' or '#'.
std::string_view Authority(std::string_view url, std::size_t& begin) {
  begin = 0;
  if (const auto scheme = url.find("//"); scheme != std::string_view::npos) begin = scheme + 2;
  auto end = url.find_first_of("/?#", begin);
  if (end == std::string_view::npos) end = url.size();
  return url.substr(begin, end - begin);
}

}  // namespace

HttpResponse HttpRequest::Perform(const HttpRequestOptions& options, const HttpSink& sink) {
  HttpResponse response;
  std::unique_ptr<CURL, HandleDeleter> handle(curl_easy_init());
  if (!handle) {
    response.curlResult = CURLE_FAILED_INIT;
    return response;
  }
  CURL* h = handle.get();
  Transfer transfer{h, &sink, nullptr};
  char errorText[CURL_ERROR_SIZE] = {};

  std::unique_ptr<curl_slist, ListDeleter> headers;
  auto addHeader = [&headers](const std::string& line) {
    if (curl_slist* grown = curl_slist_append(headers.get(), line.c_str())) {
      headers.release();
      headers.reset(grown);
    }
  };
  if (!options.hostName.empty()) addHeader("Host: " + options.hostName);
  for (const auto& line : options.headers) addHeader(line);

  std::unique_ptr<curl_slist, ListDeleter> resolve;
  if (!options.pinnedAddress.empty()) {
    const std::string entry = ResolveEntry(options.url, options.pinnedAddress);
    if (!entry.empty()) resolve.reset(curl_slist_append(nullptr, entry.c_str()));
  }

  std::unique_ptr<curl_mime, MimeDeleter> mime;
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(h, CURLOPT_URL, options.url.c_str());
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  // Addresses come from servers' answers too (a picture's "url"); none may reach a local file or
  // another protocol.
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, static_cast<long>(options.connectTimeoutMs / 1000));
  if (options.overallTimeoutSeconds > 0) curl_easy_setopt(h, CURLOPT_TIMEOUT, options.overallTimeoutSeconds);
  if (options.lowSpeedLimit > 0) {
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, options.lowSpeedLimit);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, options.lowSpeedSeconds);
  }
  curl_easy_setopt(h, CURLOPT_VERBOSE, 0L);
  if (resolve) curl_easy_setopt(h, CURLOPT_RESOLVE, resolve.get());
  // A handle whose verification could not be set up never transfers.
  if (!CertificateCheck::Apply(h)) {
    response.curlResult = CURLE_SSL_CACERT_BADFILE;
    return response;
  }

  switch (options.method) {
    case HttpRequestOptions::Method::Head:
      curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
      curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &DropHeader);
      if (options.requestFileTime) curl_easy_setopt(h, CURLOPT_FILETIME, 1L);
      break;
    case HttpRequestOptions::Method::Post:
      addHeader("Content-Type: application/x-www-form-urlencoded");
      addHeader("charsets: utf-8");
      curl_easy_setopt(h, CURLOPT_POST, 1L);
      curl_easy_setopt(h, CURLOPT_POSTFIELDS, options.body.data());
      curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(options.body.size()));
      break;
    case HttpRequestOptions::Method::Multipart:
      mime.reset(curl_mime_init(h));
      for (const auto& part : options.parts) {
        curl_mimepart* field = curl_mime_addpart(mime.get());
        curl_mime_name(field, part.name.c_str());
        curl_mime_data(field, part.data.data(), part.data.size());
        if (!part.fileName.empty()) curl_mime_filename(field, part.fileName.c_str());
      }
      curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());
      break;
    case HttpRequestOptions::Method::Get:
      curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
      break;
  }
  if (options.method != HttpRequestOptions::Method::Head) {
    curl_easy_setopt(h, CURLOPT_BUFFERSIZE, options.receiveBufferSize);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
  }
  if (headers) curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());

  response.curlResult = curl_easy_perform(h);
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
  curl_off_t length = -1;
  if (curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0) response.contentLength = length;
  char* type = nullptr;
  if (curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type != nullptr) response.contentType = type;
  curl_off_t fileTime = -1;
  if (options.requestFileTime && curl_easy_getinfo(h, CURLINFO_FILETIME_T, &fileTime) == CURLE_OK && fileTime >= 0) response.fileTime = fileTime;
  response.curlError = errorText;
  handle.reset();
  if (transfer.error) std::rethrow_exception(transfer.error);
  return response;
}

std::string HttpRequest::UrlForLog(const std::string& url) {
  std::size_t begin = 0;
  const std::string_view authority = Authority(url, begin);
  const auto at = authority.rfind('@');
  if (at == std::string_view::npos) return url;
  return url.substr(0, begin) + url.substr(begin + at + 1);
}

std::string HttpRequest::ResolveEntry(const std::string& url, const std::string& address) {
  std::size_t begin = 0;
  std::string_view authority = Authority(url, begin);
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host = authority;
  std::string_view port;
  if (!authority.empty() && authority.front() == '[') {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return {};
    host = authority.substr(0, close + 1);
    if (close + 1 < authority.size() && authority[close + 1] == ':') port = authority.substr(close + 2);
  } else if (const auto colon = authority.find(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (host.empty()) return {};
  if (port.empty()) port = url.rfind("https:", 0) == 0 ? "443" : "80";
  std::string pinned = address;
  if (pinned.find(':') != std::string::npos && pinned.front() != '[') pinned = "[" + pinned + "]";
  return std::string(host) + ":" + std::string(port) + ":" + pinned;
}

std::string HttpRequest::Escape(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace client
