// The one place the client talks to libcurl. A request is described as data, performed on the
// calling thread, and its body handed chunk by chunk to a sink that belongs to this request alone
// (libcurl's write data), so transfers on different threads never see each other's data. Every
// handle is verified by CertificateCheck, follows no redirect, and may pin the URL's host to an
// address resolved beforehand, so SNI and the certificate check still see the real host name.
// Requests share their connections: one to a server already talked to is reused.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace client {

struct HttpMimePart {
  std::string name;
  std::string data;
  std::string fileName;
};

struct HttpRequestOptions {
  enum class Method { Head, Get, Post, Multipart };
  Method method = Method::Get;
  std::string url;
  // The "Host" header; empty leaves libcurl's own.
  std::string hostName;
  // A numeric address for the URL's host and port ("" resolves as usual).
  std::string pinnedAddress;
  int connectTimeoutMs = 0;
  // Whole-request limit in seconds, 0 for none.
  long overallTimeoutSeconds = 0;
  // Aborts a transfer slower than `lowSpeedLimit` bytes per second for `lowSpeedSeconds`.
  long lowSpeedLimit = 0;
  long lowSpeedSeconds = 15;
  bool requestFileTime = false;
  // A GET that ends once the answer's headers are in, its body unread (a size probe that asks
  // exactly what a download would ask). Ending it so is not a failure.
  bool stopAtBody = false;
  // FTP besides HTTP and HTTPS, for a downloader whose URL never comes from a server's answer.
  bool allowFtp = false;
  // Further header lines; they are never logged (one may carry "Authorization").
  std::vector<std::string> headers;
  std::string body;
  std::vector<HttpMimePart> parts;
  long receiveBufferSize = 32768;
};

struct HttpResponse {
  int curlResult = 0;
  long status = 0;
  std::int64_t contentLength = -1;
  std::string contentType;
  // Seconds since 1970 of the answer's last-modified time, -1 when unknown.
  std::int64_t fileTime = -1;
  std::string curlError;
  // The answer came over FTP: `status` is the server's last FTP reply code.
  bool ftp = false;
  bool Ok() const { return curlResult == 0 && status == 200; }
};

// Takes one chunk of the body and answers false to abort the transfer. `status` is the answer's
// HTTP status, so a sink can leave an error page unwritten. A sink may throw: the error is kept,
// the transfer aborts and the error is raised again by Perform after libcurl has returned.
using HttpSink = std::function<bool(const char* data, std::size_t size, long status)>;

class HttpRequest {
 public:
  // Performs the request; the body of a GET, POST or multipart POST goes to `sink` (none: dropped).
  static HttpResponse Perform(const HttpRequestOptions& options, const HttpSink& sink = {});

  // Closes the connections kept open for later requests (before libcurl's global clean-up);
  // false, and nothing closed, while a request is running. The next request opens them anew.
  static bool ReleaseSharedConnections();

  // 0 when libcurl can parse the URL and its scheme is one a request may use (HTTP and HTTPS, and
  // FTP and FTPS with `allowFtp`); else the libcurl result that says which it is not:
  // CURLE_URL_MALFORMAT or CURLE_UNSUPPORTED_PROTOCOL.
  static int CheckUrl(const std::string& url, bool allowFtp);
  // The URL for a log line or a message: without any user information in front of the host.
  static std::string UrlForLog(const std::string& url);
  // "host:port:address" for CURLOPT_RESOLVE from the URL's host and port; "" when the URL has none.
  static std::string ResolveEntry(const std::string& url, const std::string& address);
  // "host:port:address:port" for CURLOPT_CONNECT_TO, the form a pinned request uses.
  static std::string ConnectToEntry(const std::string& url, const std::string& address);
  // Percent-encodes every byte outside the unreserved set, so any text can end a URL.
  static std::string Escape(const std::string& text);
};

}  // namespace client
