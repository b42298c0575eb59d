#include "update/HttpRequest.h"

#include <curl/curl.h>

#include <exception>
#include <memory>
#include <mutex>
#include <string_view>

#include "update/CertificateCheck.h"

namespace client {
namespace {

struct Transfer {
  CURL* handle = nullptr;
  const HttpSink* sink = nullptr;
  std::exception_ptr error;
  bool stopAtBody = false;
  bool stopped = false;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  if (transfer->stopAtBody) {
    transfer->stopped = true;
    return 0;
  }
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

// Ends a header-only GET at the blank line after the final answer's headers, before its body.
std::size_t StopAtHeadersEnd(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  if (n > 2 || (n == 2 && (data[0] != '\r' || data[1] != '\n')) || (n == 1 && data[0] != '\n')) return n;
  long status = 0;
  curl_easy_getinfo(transfer->handle, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200) return n;  // an interim answer: the final one follows
  transfer->stopped = true;
  return 0;
}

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

// Connections and TLS sessions shared by every request of the process: a request to a server
// already talked to reuses the open connection, so neither the handshake nor the parse of the
// trusted roots that goes with every new connection is paid again. libcurl reuses a connection
// only for the same host, port and TLS settings (the trusted roots included). Looked-up
// addresses stay per request, so an address pinned for one request never steers another.
class SharedState {
 public:

  // Counts the request in: the share is not released under it.
  CURLSH* Enter() {
    std::lock_guard lock(useLock_);
    if (share_ == nullptr) share_ = Make();
    if (share_ != nullptr) ++users_;
    return share_;
  }
  void Leave() {
    std::lock_guard lock(useLock_);
    --users_;
  }
  // Closes the pooled connections; false when a request is still running.
  bool Release() {
    std::lock_guard lock(useLock_);
    if (users_ > 0) return false;
    if (share_ != nullptr) curl_share_cleanup(share_);
    share_ = nullptr;
    return true;
  }

 private:
  CURLSH* Make() {
    CURLSH* share = curl_share_init();
    if (share == nullptr) return nullptr;
    curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &Lock);
    curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &Unlock);
    curl_share_setopt(share, CURLSHOPT_USERDATA, this);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    return share;
  }
  // One lock for all the shared data: libcurl may hold two kinds at once, and a single lock can
  // never be taken in two orders.
  static void Lock(CURL*, curl_lock_data, curl_lock_access, void* user) { static_cast<SharedState*>(user)->data_.lock(); }
  static void Unlock(CURL*, curl_lock_data, void* user) { static_cast<SharedState*>(user)->data_.unlock(); }

  std::recursive_mutex data_;
  std::mutex useLock_;
  int users_ = 0;
  CURLSH* share_ = nullptr;
};

// Never destroyed: at exit its connections would be closed after the TLS library's own clean-up.
// The client closes them before libcurl's global clean-up (ReleaseSharedConnections).
SharedState& Shared() {
  static SharedState* const state = new SharedState();
  return *state;
}

// One request's hold on the share; it must outlive the request's handle, which leaves the share
// when it is cleaned up.
struct ShareUse {
  ShareUse() : share_(Shared().Enter()) {}
  ~ShareUse() {
    if (share_ != nullptr) Shared().Leave();
  }
  ShareUse(const ShareUse&) = delete;
  ShareUse& operator=(const ShareUse&) = delete;
  void Attach(CURL* handle) const {
    if (share_ != nullptr) curl_easy_setopt(handle, CURLOPT_SHARE, share_);
  }

 private:
  CURLSH* share_;
};

}  // namespace

bool HttpRequest::ReleaseSharedConnections() { return Shared().Release(); }

HttpResponse HttpRequest::Perform(const HttpRequestOptions& options, const HttpSink& sink) {
  HttpResponse response;
  const ShareUse share;
  std::unique_ptr<CURL, HandleDeleter> handle(curl_easy_init());
  if (!handle) {
    response.curlResult = CURLE_FAILED_INIT;
    return response;
  }
  CURL* h = handle.get();
  Transfer transfer{h, &sink, nullptr, options.stopAtBody, false};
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

  // A pin names where to connect, not what the host resolves to: libcurl then reuses a shared
  // connection only for requests pinned alike, and an unpinned request still looks the host up.
  std::unique_ptr<curl_slist, ListDeleter> connectTo;
  if (!options.pinnedAddress.empty()) {
    const std::string entry = ConnectToEntry(options.url, options.pinnedAddress);
    if (!entry.empty()) connectTo.reset(curl_slist_append(nullptr, entry.c_str()));
  }

  std::unique_ptr<curl_mime, MimeDeleter> mime;
  share.Attach(h);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(h, CURLOPT_URL, options.url.c_str());
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  // Addresses come from servers' answers too (a picture's "url"); none may reach a local file or
  // another protocol.
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, options.allowFtp ? "http,https,ftp,ftps" : "http,https");
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, static_cast<long>(options.connectTimeoutMs / 1000));
  if (options.overallTimeoutSeconds > 0) curl_easy_setopt(h, CURLOPT_TIMEOUT, options.overallTimeoutSeconds);
  if (options.lowSpeedLimit > 0) {
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, options.lowSpeedLimit);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, options.lowSpeedSeconds);
  }
  curl_easy_setopt(h, CURLOPT_VERBOSE, 0L);
  if (connectTo) curl_easy_setopt(h, CURLOPT_CONNECT_TO, connectTo.get());
  // A handle whose verification could not be set up never transfers.
  if (!CertificateCheck::Apply(h)) {
    response.curlResult = CURLE_SSL_CACERT_BADFILE;
    return response;
  }

  switch (options.method) {
    case HttpRequestOptions::Method::Head:
      curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
      curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &DropHeader);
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
      if (options.stopAtBody) {
        curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &StopAtHeadersEnd);
        curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
      }
      break;
  }
  if (options.method != HttpRequestOptions::Method::Head) {
    curl_easy_setopt(h, CURLOPT_BUFFERSIZE, options.receiveBufferSize);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
  }
  if (headers) curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
  if (options.requestFileTime) curl_easy_setopt(h, CURLOPT_FILETIME, 1L);

  response.curlResult = curl_easy_perform(h);
  if (transfer.stopped && response.curlResult == CURLE_WRITE_ERROR) response.curlResult = CURLE_OK;
  char* scheme = nullptr;
  if (curl_easy_getinfo(h, CURLINFO_SCHEME, &scheme) == CURLE_OK && scheme != nullptr) {
    const std::string_view name = scheme;
    response.ftp = name.size() >= 3 && (name[0] | 0x20) == 'f' && (name[1] | 0x20) == 't' && (name[2] | 0x20) == 'p';
  }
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

int HttpRequest::CheckUrl(const std::string& url, bool allowFtp) {
  const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), &curl_url_cleanup);
  if (!parsed) return CURLE_OUT_OF_MEMORY;
  if (curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    return CURLE_URL_MALFORMAT;
  }
  char* scheme = nullptr;
  if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) return CURLE_URL_MALFORMAT;
  const std::string name = scheme;
  curl_free(scheme);
  // The same set every handle is limited to; libcurl itself knows many more.
  const bool known = name == "http" || name == "https" || (allowFtp && (name == "ftp" || name == "ftps"));
  return known ? CURLE_OK : CURLE_UNSUPPORTED_PROTOCOL;
}

std::string HttpRequest::UrlForLog(const std::string& url) {
  std::size_t begin = 0;
  const std::string_view authority = Authority(url, begin);
  const auto at = authority.rfind('@');
  if (at == std::string_view::npos) return url;
  return url.substr(0, begin) + url.substr(begin + at + 1);
}

namespace {

// The URL's host (an IPv6 one in brackets) and port (the scheme's when none is written).
bool HostAndPort(const std::string& url, std::string& host, std::string& port) {
  std::size_t begin = 0;
  std::string_view authority = Authority(url, begin);
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view name = authority;
  std::string_view number;
  if (!authority.empty() && authority.front() == '[') {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return false;
    name = authority.substr(0, close + 1);
    if (close + 1 < authority.size() && authority[close + 1] == ':') number = authority.substr(close + 2);
  } else if (const auto colon = authority.find(':'); colon != std::string_view::npos) {
    name = authority.substr(0, colon);
    number = authority.substr(colon + 1);
  }
  if (name.empty()) return false;
  if (number.empty()) number = url.rfind("https:", 0) == 0 ? "443" : "80";
  host = name;
  port = number;
  return true;
}

std::string Bracketed(const std::string& address) {
  return address.find(':') != std::string::npos && address.front() != '[' ? "[" + address + "]" : address;
}

}  // namespace

std::string HttpRequest::ResolveEntry(const std::string& url, const std::string& address) {
  std::string host, port;
  if (!HostAndPort(url, host, port)) return {};
  return host + ":" + port + ":" + Bracketed(address);
}

std::string HttpRequest::ConnectToEntry(const std::string& url, const std::string& address) {
  std::string host, port;
  if (!HostAndPort(url, host, port)) return {};
  return host + ":" + port + ":" + Bracketed(address) + ":" + port;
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
