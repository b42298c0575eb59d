// The login screens' jobs of the start-up component: the merged server list, the account's roles,
// the game notice and the custom pictures. Each runs as a step routine that polls its download
// once per frame and answers its callback exactly once.
#include <charconv>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>
#include <unordered_set>

#include "core/NiloDebuger.h"
#include "core/NiloText.h"
#include "core/Util.h"
#include "startup/EntryPoint.h"
#include "luadll/LuaDLL.h"
#include "scripting/LuaCall.h"
#include "scripting/LuaScriptMgr.h"
#include "update/HttpRequest.h"
#include "update/Patcher.h"
#include "update/UpdateUtility.h"
#include "update/WebRequest.h"

namespace fs = std::filesystem;

namespace client {
namespace {

// This is 10 * 1024 * 1024 bytes. The limit is inclusive: UploadPicture refuses a file only when
// it is larger than this, or empty.
constexpr std::size_t kMaxPictureBytes = 10485760;
constexpr int kNoticeTimeoutMs = 20000;

// The error code is dropped on purpose: a file that is not there is the normal case on a first
// run. The jobs call this before a download, so that what they read afterwards was written by that
// download.
void RemoveFile(const std::string& file) {
  std::error_code ignored;
  fs::remove(file, ignored);
}

// Binary mode keeps the bytes as they are on every platform. An empty file is a success with an
// empty text, because only the input stream's state is tested; a caller that needs content must
// test for it, as UploadPicture does.
bool ReadWhole(const std::string& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream out;
  out << in.rdbuf();
  text = out.str();
  return !in.bad();
}

// Waits for a login job: tested at once, then once per frame.
engine::Routine WaitForJob(const Patcher::ThreadInfo& info) {
  while (info.IsRunning()) co_await engine::NextFrame{};
}

// Only a reference is held, so the request must outlive the wait. The routines here keep it in a
// shared pointer of their own frame. A request that is already done costs no frame.
engine::Routine WaitForRequest(const WebRequest& request) {
  while (!request.IsDone()) co_await engine::NextFrame{};
}

int ErrorNumber(DownloadTaskErrorCode code) { return static_cast<int>(code); }

}  // namespace

// A linear search is enough for a single entry. A name already present keeps its old entry, the
// same rule AddToServerList applies to whole lists.
void EntryPoint::AddOneToServerList(const ServerInfo& serverInfo) {
  for (const ServerInfo& present : ServerInfoList) {
    if (present.name == serverInfo.name) return;
  }
  ServerInfoList.push_back(serverInfo);
}

void EntryPoint::AddToServerList(const std::vector<ServerInfo>& list) {
  // The names seen so far, looked up at once: a list from the network may hold a hundred thousand
  // entries. The reserve keeps the views into the list's own names valid while it grows.
  ServerInfoList.reserve(ServerInfoList.size() + list.size());
  // The set holds views, not copies, of names in both ServerInfoList and the incoming list. A
  // reallocation would move short names, which live inside the string object itself, and leave
  // their views dangling. Example: with A present, the list B, A, B adds one entry and gives A, B.
  std::unordered_set<std::string_view> seen;
  seen.reserve(ServerInfoList.size() + list.size());
  for (const ServerInfo& present : ServerInfoList) seen.insert(present.name);
  for (const ServerInfo& info : list) {
    if (!seen.insert(info.name).second) continue;  // the first entry of a name wins
    ServerInfoList.push_back(info);
  }
}

// Only one server list job runs at a time, since its routine clears the shared list and polls the
// patcher's one result. A second request is answered with false inside this very call, and the
// running job goes on untouched.
void EntryPoint::RequestServerList(std::function<void(bool)> callback) {
  if (Patcher::Instance().ServerListResult().IsRunning()) {
    if (callback) callback(false);
    return;
  }
  StartRoutine(ServerListRoutine(std::move(callback)));
}

// Two downloads run one after the other and report through the same result object, so the first
// outcome must be read before the second download starts. A failure of either makes the answer
// false but does not stop the other: the callback can get false while ServerInfoList holds the
// entries of the source that worked. ServerInfoList is empty or half filled until the callback.
engine::Routine EntryPoint::ServerListRoutine(std::function<void(bool)> callback) {
  Patcher& patcher = Patcher::Instance();
  const Patcher::ThreadInfo& result = patcher.ServerListResult();
  ServerInfoList.clear();
  bool success = true;

  RemoveFile(patcher.strServerListJSON);
  patcher.DownloadServerListFile(patcher.strDynamicServerDir, patcher.strDynamicServerHostName, patcher.strServerListJSON);
  co_await WaitForJob(result);
  std::vector<ServerInfo> dynamicList;
  if (result.ErrorCode != DownloadTaskErrorCode::Success) {
    NiloDebuger::LogWarningFormat("DownloadServerListJSONFile Failed! DownloadTaskErrorCode: {0}", ErrorNumber(result.ErrorCode));
    success = false;
  } else if (Patcher::ParseServerList(patcher.strServerListJSON, dynamicList) != 0) {
    NiloDebuger::LogWarning("Read ServerListJson Failed!");
    success = false;
  }
  // Merged before the client list, so for a name found in both the dynamic entry is the one kept.
  // After a failed download the list is empty and this adds nothing.
  AddToServerList(dynamicList);

  RemoveFile(patcher.strServerListXML);
  patcher.DownloadServerListFile(NiloText::Format("{0}{1}", patcher.strClientServerDir, std::string("ServerList.xml")),
                                 patcher.strClientServerHostName, patcher.strServerListXML);
  co_await WaitForJob(result);
  std::vector<ServerInfo> clientList;
  if (result.ErrorCode != DownloadTaskErrorCode::Success) {
    NiloDebuger::LogWarningFormat("DownloadServerListXMLFile Failed! DownloadTaskErrorCode: {0} {1}", ErrorNumber(result.ErrorCode),
                                  result.ErrMsg);
    success = false;
  } else if (Patcher::ParseServerList(patcher.strServerListXML, clientList) != 0) {
    success = false;
  }
  AddToServerList(clientList);
  // Called once, after the second download, and before the callback.
  patcher.OnDynamicDownloadComplete();
  if (callback) callback(success);
}

// Both refusals run the callback before this function returns, so a caller must have its own state
// ready before it calls. After that the answer comes from AccountRoleRoutine.
void EntryPoint::RequestAccountRoleList(const std::string& account, std::function<void(bool)> callback) {
  if (account.empty()) {
    if (callback) callback(false);
    NiloDebuger::LogWarning("RequestAccountRoleList failed, account got null or empty...");
    return;
  }
  if (Patcher::Instance().AccoutRoleListResult().IsRunning()) {
    if (callback) callback(false);
    return;
  }
  StartRoutine(AccountRoleRoutine(account, std::move(callback)));
}

// The account, like the other routines' strings, is taken by value: the routine goes on over later
// frames, when the caller's string may be gone, and it needs the account again for the parse.
engine::Routine EntryPoint::AccountRoleRoutine(std::string account, std::function<void(bool)> callback) {
  Patcher& patcher = Patcher::Instance();
  const Patcher::ThreadInfo& result = patcher.AccoutRoleListResult();
  AccountRoleInfoList.clear();
  TestServerInfoList.clear();
  AccountRoleInfo::ResetOrderZoneId();
  RemoveFile(patcher.strAccountRoleListJSON);
  // The account ends the address; it is escaped so that no character of it changes the URL.
  patcher.DownloadAccountListFile(patcher.strDynamicAccountRoleDir + HttpRequest::Escape(account),
                                  patcher.strDynamicAccountRoleHostName, patcher.strAccountRoleListJSON);
  co_await WaitForJob(result);
  // The result is a reference and its error code and message are read only below, so this call
  // must leave both in place.
  patcher.OnDynamicDownloadComplete();
  bool success = true;
  if (result.ErrorCode != DownloadTaskErrorCode::Success) {
    NiloDebuger::LogWarningFormat("DownloadAccountRoleListFile Failed! DownloadTaskErrorCode: {0} {1}", ErrorNumber(result.ErrorCode),
                                  result.ErrMsg);
    success = false;
  } else if (Patcher::ParseRoleList(account, patcher.strAccountRoleListJSON, AccountRoleInfoList, TestServerInfoList) != 0) {
    NiloDebuger::LogWarning("Read AccountRoleJson Failed!");
    success = false;
  }
  if (callback) callback(success);
}

// Without server settings the address stays empty and the request is refused like one with no
// address set. The busy test looks at the same result that GameNoticeRoutine polls.
void EntryPoint::RequestGameNotice(std::function<void(bool, const std::string&)> callback) {
  const std::string url = ServerConfigParams ? ServerConfigParams->GetNoticeUrl() : std::string();
  if (url.empty()) {
    if (callback) callback(false, "");
    NiloDebuger::LogWarning("RequestGameNotice failed, url got null or empty...");
    return;
  }
  if (Patcher::Instance().DownloadFileResult().IsRunning()) {
    if (callback) callback(false, "");
    return;
  }
  StartRoutine(GameNoticeRoutine(url, std::move(callback)));
}

// The callback gets the notice file's raw text; nothing here parses it. An empty notice file still
// counts as a success, while a failed download gives false with an empty text.
engine::Routine EntryPoint::GameNoticeRoutine(std::string url, std::function<void(bool, const std::string&)> callback) {
  Patcher& patcher = Patcher::Instance();
  const Patcher::ThreadInfo& result = patcher.DownloadFileResult();
  RemoveFile(patcher.strNoticePanelJSON);
  NiloDebuger::LogWarning("Start GameNoticeFile");
  patcher.DownloadFile(url, UpdateUtility::GetHostName(url), patcher.strNoticePanelJSON, kNoticeTimeoutMs);
  co_await WaitForJob(result);
  NiloDebuger::LogWarning("End GameNoticeFile");
  patcher.OnDownloadFileComplete();
  bool success = true;
  std::string content;
  if (result.ErrorCode != DownloadTaskErrorCode::Success) {
    NiloDebuger::LogWarningFormat("DownloadGameNoticeFile Failed! DownloadTaskErrorCode: {0} {1}", ErrorNumber(result.ErrorCode),
                                  result.ErrMsg);
    success = false;
  } else if (!ReadWhole(patcher.strNoticePanelJSON, content)) {
    success = false;
  }
  if (callback) callback(success, content);
}

// ---- custom pictures ----

bool EntryPoint::IsCustomPicName(std::string_view name) {
  // A NUL is refused because system calls end a path there: the name checked here and the name
  // opened would differ.
  if (name.empty() || name.find('\0') != std::string_view::npos) return false;
  if (name.front() == '/' || name.front() == '\\') return false;
  // A second character ':' marks a drive prefix such as "C:", which would lead away from the
  // picture folder.
  if (name.size() >= 2 && name[1] == ':') return false;
  std::size_t start = 0;
  // Walks the parts between slashes of either kind and refuses a part that is exactly "..". For
  // "a/../b" the first part "a" passes and the second, at start 2, is refused; "a..b" is one part
  // and passes. At the last part end is the size, so start becomes size + 1 and the loop ends.
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

// False means nothing was started and the callback will not be called; true means the answer comes
// through the callback.
bool EntryPoint::UploadPicture(const std::string& strFile, const std::string& playerGuid, UploadPictureCallback callback) {
  std::error_code error;
  const auto size = fs::file_size(strFile, error);
  // The size is asked first so that a huge file is not loaded at all. It is tested again on the
  // bytes read, because the file can change in between.
  if (error || size == 0 || size > kMaxPictureBytes) return false;
  std::string bytes;
  if (!ReadWhole(strFile, bytes) || bytes.empty() || bytes.size() > kMaxPictureBytes) return false;
  const std::string format = ServerConfigParams ? ServerConfigParams->GetCustomPicUploadUrl() : std::string();
  StartRoutine(UploadPictureRoutine(strFile, std::move(bytes), NiloText::Format(format, playerGuid), std::move(callback)));
  return true;
}

engine::Routine EntryPoint::UploadPictureRoutine(std::string file, std::string bytes, std::string url,
                                                 UploadPictureCallback callback) {
  co_await engine::WaitForEndOfFrame{};
  HttpRequestOptions options;
  options.method = HttpRequestOptions::Method::Multipart;
  options.url = url;
  options.connectTimeoutMs = 10000;
  // The form names the picture by its file name only: the device's folders are nobody's business.
  options.parts.push_back({"FILE_UPLOAD", std::move(bytes), fs::path(file).filename().string()});
  if (GameCustomConfigParams.Authorization) options.headers.push_back("Authorization: " + *GameCustomConfigParams.Authorization);
  const auto request = std::make_shared<WebRequest>(std::move(options));
  co_await WaitForRequest(*request);
  std::string error = request->Error();
  // An empty error only says that the transfer itself worked, so the status is tested too.
  // Anything but 200 is a failure: 404 becomes "HTTP 404", and 204 fails as well.
  if (error.empty() && request->ResponseCode() != 200) error = "HTTP " + std::to_string(request->ResponseCode());
  if (callback) {
    if (error.empty()) {
      // The callback gets the full path the caller passed in, not the bare file name sent in the
      // form, so it can match the answer to its request.
      callback(file, std::string("SUCCESS"), true);
    } else {
      callback(file, error, false);
    }
  }
}

// As with UploadPicture, false means that no callback will follow. The name must be checked before
// the join, because joining an absolute path to a folder drops the folder.
bool EntryPoint::DownloadPicture(const std::string& strFile, int timeout, DownloadPictureCallback callback) {
  if (!IsCustomPicName(strFile) || CustomPicDir.empty()) return false;
  const std::string target = (fs::path(CustomPicDir) / strFile).string();
  std::string digest;
  try {
    // The digest of the copy on disk goes into the address as its second argument, which lets the
    // server tell whether that copy is current.
    digest = Util::md5file(target);
  } catch (const std::exception& error) {
    NiloDebuger::LogWarningFormat("DownloadPicture {0}: {1}", strFile, std::string(error.what()));
    return false;
  }
  const std::string format = ServerConfigParams ? ServerConfigParams->GetCustomPicDownloadUrl() : std::string();
  if (format.empty() || digest.empty()) return false;
  StartRoutine(DownloadPictureRoutine(strFile, target, NiloText::Format(format, strFile, digest), timeout, std::move(callback)));
  return true;
}

// A HEAD request decides between two ways. A text answer is fetched and its number passed on as
// the return code. Otherwise a JSON answer names the picture's address, and the picture is fetched
// from there and stored at the target. On this second way the return code is 0 even for failures:
// the message tells them apart, and no message means success.
engine::Routine EntryPoint::DownloadPictureRoutine(std::string file, std::string target, std::string url, int timeout,
                                                   DownloadPictureCallback callback) {
  co_await engine::WaitForEndOfFrame{};
  auto answer = [&callback, &file](int retCode, const std::optional<std::string>& message) {
    if (callback) callback(file, retCode, message);
  };
  auto failed = [](const std::string& address) { return NiloText::Format("{0}, {1}", -1, HttpRequest::UrlForLog(address)); };

  auto request = [timeout](const std::string& address, HttpRequestOptions::Method method, const std::string* authorization) {
    HttpRequestOptions options;
    options.method = method;
    options.url = address;
    options.hostName = UpdateUtility::GetHostName(address);
    // The timeout has a floor of two seconds: 500 becomes 2000, while 5000 stays.
    options.connectTimeoutMs = std::max(timeout, 2000);
    if (authorization != nullptr) options.headers.push_back("Authorization: " + *authorization);
    return std::make_shared<WebRequest>(std::move(options));
  };
  auto ok = [](const WebRequest& done) { return done.Error().empty() && done.ResponseCode() == 200; };
  // Only the request for the JSON answer carries this header. The probe, the status text and the
  // picture itself, whose address comes out of that answer, are requested without it.
  const std::string* authorization = GameCustomConfigParams.Authorization ? &*GameCustomConfigParams.Authorization : nullptr;

  const auto probe = request(url, HttpRequestOptions::Method::Head, nullptr);
  co_await WaitForRequest(*probe);
  // A failed probe gives an empty type and so takes the JSON way instead of ending the job. Only
  // the start of the type is compared below, so "text/plain; charset=utf-8" counts as text.
  const std::string contentType = ok(*probe) ? probe->Response().contentType : std::string();

  // A text answer is the server's status number for this picture (304: the copy here is current).
  if (contentType.rfind("text/", 0) == 0) {
    const auto text = request(url, HttpRequestOptions::Method::Get, nullptr);
    co_await WaitForRequest(*text);
    int retCode = -1;
    if (ok(*text)) {
      std::string_view body = text->Body();
      while (!body.empty() && (body.back() == '\n' || body.back() == '\r' || body.back() == ' ')) body.remove_suffix(1);
      while (!body.empty() && body.front() == ' ') body.remove_prefix(1);
      std::int32_t value = 0;
      const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value);
      // The whole trimmed body must be one number that fits 32 bits. "304\n" gives 304; "304 x"
      // stops early, and an empty or too large value fails, so each of these leaves -1.
      if (!body.empty() && error == std::errc() && end == body.data() + body.size()) retCode = value;
    }
    answer(retCode, std::nullopt);
    co_return;
  }

  const auto first = request(url, HttpRequestOptions::Method::Get, authorization);
  co_await WaitForRequest(*first);
  int resCode = 0;
  std::string pictureUrl;
  bool read = false;
  if (ok(*first)) {
    // With exceptions turned off, a malformed body gives a discarded value, which is not an object
    // and ends in the failure answer below.
    const nlohmann::json result = nlohmann::json::parse(first->Body(), nullptr, false);
    if (result.is_object()) {
      try {
        // A missing key takes the default, but a key of the wrong type throws. The flag is set
        // last, so a throw at either key leaves the answer unread.
        resCode = result.value("resCode", 0);
        pictureUrl = result.value("url", std::string());
        read = true;
      } catch (const std::exception& error) {
        NiloDebuger::LogWarningFormat("DownloadPicture {0}: {1}", file, std::string(error.what()));
      }
    }
  }
  if (!read) {
    answer(0, failed(url));
    co_return;
  }
  // A resCode other than 0 does not stop the download; it is reported with the final answer.
  const auto picture = request(pictureUrl, HttpRequestOptions::Method::Get, nullptr);
  co_await WaitForRequest(*picture);
  if (!ok(*picture)) {
    answer(0, failed(pictureUrl));
    co_return;
  }
  std::error_code error;
  fs::create_directories(fs::path(target).parent_path(), error);
  // Only logged: if the folder is really missing, opening the partial file fails and the job
  // answers there.
  if (error) NiloDebuger::LogWarningFormat("[FetchByUrl] MakeDir {0} Failed!", file);
  // Written beside the target and renamed over it, so a failed write keeps the old picture.
  const std::string partial = target + ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(picture->Body().data(), static_cast<std::streamsize>(picture->Body().size()));
    // Closing flushes the last buffered bytes, so the test must come after it to notice, for
    // example, a full disk.
    out.close();
    if (!out) {
      RemoveFile(partial);
      answer(0, failed(pictureUrl));
      co_return;
    }
  }
  fs::rename(partial, target, error);
  if (error) {
    RemoveFile(partial);
    answer(0, failed(pictureUrl));
    co_return;
  }
  // The picture is in place by now. A resCode of 5 gives the message "5, " followed by the
  // picture's address, still with return code 0.
  answer(0, resCode == 0 ? std::nullopt : std::optional<std::string>(NiloText::Format("{0}, {1}", resCode, pictureUrl)));
}

// Without a Lua state the result is dropped. The pushing function returns 1, the number of
// arguments it left on the stack for the script's function.
void EntryPoint::OnPhotoCameraFileResult(const std::string& strFile) {
  LuaScriptMgr* mgr = LuaScriptMgr::HasInstance() ? &LuaScriptMgr::Instance() : nullptr;
  lua_State* L = mgr != nullptr ? mgr->GetL() : nullptr;
  if (L == nullptr) return;
  CallGlobal(L, "OnPhotoCameraFileResult", [&strFile](lua_State* state) {
    LuaDLL::lua_pushlstring(state, strFile.data(), strFile.size());
    return 1;
  });
}

}  // namespace client
