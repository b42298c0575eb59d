/*
 * Prepares the local side of a download: a HEAD request gives the remote size and modification
 * time, these are compared with a small XML record kept beside the destination, and a new
 * destination file is opened for the body. Create drives the sequence and hands back an object
 * that holds the open stream. The size is -1 when the answer is not 200, and the time is empty
 * when the server gives none; either one makes an existing destination count as out of date.
 */
#include "update/DownloadDataEx.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sstream>

#include "core/NiloText.h"
#include "update/TransferError.h"
#include "update/TransferLimits.h"

namespace client {
namespace {

void RemoveFile(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

}  // namespace

// The names come from fixed English tables because strftime's would follow the process locale. 0
// gives "Thu, 01 Jan 1970 00:00:00 GMT"; a time gmtime_r cannot convert gives an empty string.
std::string DownloadDataEx::FormatHttpDate(std::int64_t seconds) {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm utc{};
  if (gmtime_r(&t, &utc) == nullptr) return {};
  char text[40];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[utc.tm_wday], utc.tm_mday,
                kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

std::int64_t DownloadDataEx::GetFileSize(const std::string& url, const std::string& hostName, int timeout,
                                         std::string& modifiedTimeGMT, const std::string& pinnedAddress) {
  modifiedTimeGMT.clear();
  HttpRequestOptions options;
  options.method = HttpRequestOptions::Method::Head;
  options.url = url;
  options.hostName = hostName;
  options.pinnedAddress = pinnedAddress;
  options.connectTimeoutMs = timeout;
  options.overallTimeoutSeconds = TransferLimits::OverallSeconds();
  options.requestFileTime = true;
  const HttpResponse response = HttpRequest::Perform(options);
  // A failed probe throws as Argument with status 0, whatever the transport error was. An HTTP
  // answer other than 200 does not throw: it returns -1 and leaves the time empty.
  if (response.curlResult != 0) {
    throw TransferError(TransferErrorKind::Argument,
                        NiloText::FormatLocal("Error downloading \"{0}\": {1}", HttpRequest::UrlForLog(url),
                                              std::string(CurlResultName(response.curlResult))),
                        0, response.curlResult);
  }
  if (response.status != 200) return -1;
  if (response.fileTime >= 0) modifiedTimeGMT = FormatHttpDate(response.fileTime);
  return response.contentLength;
}

DownloadDataEx::FingerPrint DownloadDataEx::LoadFingerPrint(const std::string& path) {
  pugi::xml_document document;
  if (!document.load_file(path.c_str())) return {};
  const pugi::xml_node node = document.child("finger_print");
  const pugi::xml_attribute time = node.attribute("time_stamp");
  const pugi::xml_attribute size = node.attribute("file_size");
  if (!time || !size) return {};
  const std::string_view sizeText = size.value();
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), value);
  // The whole attribute must be a number: "123" is accepted, while "123x" stops before the end and
  // an empty text has no digits, so both yield a default record.
  if (error != std::errc() || end != sizeText.data() + sizeText.size() || sizeText.empty()) return {};
  return {time.value(), value};
}

bool DownloadDataEx::SaveFingerPrint(const std::string& path, const FingerPrint& print) {
  pugi::xml_document document;
  pugi::xml_node node = document.append_child("finger_print");
  node.append_attribute("time_stamp") = print.timeStamp.c_str();
  node.append_attribute("file_size") = std::to_string(print.fileSize).c_str();
  return document.save_file(path.c_str(), "  ", pugi::format_default | pugi::format_no_declaration);
}

void DownloadDataEx::DeleteFingerPrint(const std::string& path) { RemoveFile(path); }

std::unique_ptr<DownloadDataEx> DownloadDataEx::Create(const std::string& url, const std::string& hostname,
                                                       const std::string& destFileName, int timeout,
                                                       const std::string& pinnedAddress) {
  std::unique_ptr<DownloadDataEx> data(new DownloadDataEx());
  data->downloadTo_ = destFileName;
  std::string timeStamp;
  data->size_ = GetFileSize(url, hostname, timeout, timeStamp, pinnedAddress);

  const std::string printPath = MakeFingerPrintFilePath(destFileName);
  const FingerPrint old = LoadFingerPrint(printPath);
  // A negative size or an empty time cannot show that the remote file is unchanged, so either one
  // counts as a change, just like a differing size or time.
  if (data->size_ < 0 || timeStamp.empty() || old.fileSize != data->size_ || old.timeStamp != timeStamp) {
    data->DeleteDestFile();
  }
  // The result is not looked at, so a record that cannot be written does not stop the download.
  SaveFingerPrint(printPath, {timeStamp, data->size_});
  std::error_code ignored;
  // A destination that survived the comparison is removed as well, so the body starts at byte 0
  // even when size and time match.
  if (data->size_ >= 0 && std::filesystem::exists(destFileName, ignored)) {
    data->DeleteDestFile();
    data->start_ = 0;
  }
  // The "x" makes fopen fail on an existing file instead of truncating it. RemoveFile ignores its
  // errors, so a leftover that could not be deleted shows up here as an IO error.
  data->stream_ = std::fopen(destFileName.c_str(), "wbx");
  if (data->stream_ == nullptr) {
    const int error = errno;
    throw TransferError(TransferErrorKind::IO, NiloText::FormatLocal("Error trying to save file \"{0}\": {1}", destFileName,
                                                                     std::string(std::strerror(error))));
  }
  return data;
}

void DownloadDataEx::DeleteDestFile() {
  Close();
  DeleteFingerPrint(MakeFingerPrintFilePath(downloadTo_));
  RemoveFile(downloadTo_);
}

void DownloadDataEx::Close() {
  if (stream_ != nullptr) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
}

}  // namespace client
