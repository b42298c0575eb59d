// The login screens' requests as the scripts make them: GameUtil rows over EntryPoint's routines,
// against our own nginx on loopback.
#include <ctime>

#include "StartupFixture.h"
#include "core/ClientClock.h"
#include "core/Util.h"
#include "engine/ui/Image.h"
#include "platform/RecordingJavaBridge.h"
#include "session/sdk/LocalNotification.h"
#include "support/HttpPeers.h"
#include "update/Patcher.h"

namespace client::test {
namespace {

// Calls the GameUtil rows from Lua and checks the callbacks, files, requests and log lines that
// result. Lua runs a chunk and hands back its first result as text, while StepUntil steps frames
// until callbacks have filled a Lua table. Tests with transfers first put their answers on
// HttpPeers and point Patcher or ServerConfigParams at them, because the addresses must be in
// place before the row is called. Patcher outlives a single test, so it is cleared both before and
// after each one.
class LoginJobsLuaTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    // Comes before the entry point is added, so start-up never meets addresses that an earlier
    // test left in Patcher.
    Patcher::ClearInstance();
    AddEntryPoint();
    RunUntilStarted();
    ASSERT_TRUE(entry->IsInited);
  }
  void TearDown() override {
    // Takes away the fixed time that ClocksAndLanguageRows installs, which later tests would
    // otherwise inherit.
    ClientClock::SetWallClock({});
    Patcher::Instance().OnDynamicDownloadComplete();
    Patcher::Instance().OnDownloadFileComplete();
    StartupTest::TearDown();
    // Cleared after the base class has finished, so whatever runs there still meets the instance
    // the test used.
    Patcher::ClearInstance();
  }

  // Only a string comes back as itself. A number or boolean yields "<not a string>", which is why
  // chunks wrap such results in tostring or join them with "..".
  std::string Lua(const std::string& chunk) {
    const auto values = LuaScriptMgr::Instance().DoString(chunk);
    if (!values || values->empty()) return "<nothing>";
    if (const auto* text = std::get_if<std::string>(&(*values)[0])) return *text;
    return "<not a string>";
  }

  // Steps frames until the Lua expression is true (bounded: every transfer has its limits).
  bool StepUntil(const std::string& condition) {
    // The condition is tested before a frame is stepped, so one that already holds costs nothing.
    // Each failed try sleeps 2 ms to give the transfer real time; 3000 tries make at least 6
    // seconds before giving up.
    for (int i = 0; i < 3000; ++i) {
      if (Lua("return tostring(" + condition + ")") == "true") return true;
      harness->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
};

TEST_F(LoginJobsLuaTest, ServerListsMergeOnceAndASecondRequestIsRefused) {
  REQUIRE_PEERS();
  auto& peers = HttpPeers::Get();
  peers.Serve("dyn/servers.json", R"({"serverlist":[
      {"zoneId":1,"zoneName":"A","ip":"10.0.0.1","port":7001,"show":true,"state":2},
      {"zoneId":2,"zoneName":"B","ip":"dynamic","port":7002,"show":true},
      {"zoneId":3,"zoneName":"Hidden","ip":"h","port":1,"show":false}]})");
  // Zone 2 is in both lists under the name B with different addresses, so the merged result shows
  // which list wins.
  peers.Serve("client/ServerList.xml", R"(<ServerList>
      <Server zoneId="2" name="B" ip="client" port="8002" show="true"/>
      <Server zoneId="4" name="C" ip="10.0.0.3" port="7003" show="true" recommend="true"/></ServerList>)");
  Patcher& patcher = Patcher::Instance();
  patcher.strDynamicServerDir = peers.Url("dyn/servers.json");
  // The dynamic address names the file itself, the client one only the folder; ServerList.xml is
  // served beneath it.
  patcher.strClientServerDir = peers.Url("client/");

  Lua(R"(
    answers = {}
    GameUtil.RequestServerList(function(ok) answers[#answers + 1] = "first " .. tostring(ok) end)
    GameUtil.RequestServerList(function(ok) answers[#answers + 1] = "second " .. tostring(ok) end)
  )");
  // No frame has been stepped yet, so the refusal must be given inside the second call, while the
  // first request is still under way.
  EXPECT_EQ(Lua("return table.concat(answers, ',')"), "second false");
  ASSERT_TRUE(StepUntil("#answers == 2"));
  EXPECT_EQ(Lua("return answers[2]"), "first true");
  // Five entries come down to three: Hidden is not shown, and the client's B gives way to the
  // dynamic one, so port 7002 stays and 8002 is dropped. C follows last, as the client list is
  // merged after the dynamic one.
  EXPECT_EQ(Lua(R"(
    local list = GameUtil.GetServerList(false)
    local names = {}
    for i, s in ipairs(list) do names[i] = s.name .. "@" .. s.ip .. ":" .. s.port end
    return table.concat(names, ",") .. "|" .. #list .. "|" .. tostring(list[3] and list[3].recommend) .. "|" .. list[1].state
  )"),
            "A@10.0.0.1:7001,B@dynamic:7002,C@10.0.0.3:7003|3|true|2");
  // The merged list is handed out once: the same call that gave three servers now gives an empty
  // table. A call without its argument also gives an empty table, but logs the wrong count.
  EXPECT_EQ(Lua("return tostring(#GameUtil.GetServerList(false))"), "0");
  EXPECT_EQ(Lua("return tostring(#GameUtil.GetServerList())"), "0");
  EXPECT_TRUE(harness->LogContains("invalid arguments to method: GameUtilWrap.GetServerList count: 0"));
}

// Lists merge in their order, the first entry of a name winning, within one list and across lists.
TEST_F(LoginJobsLuaTest, MergedServerListsKeepTheirOrderAndTheFirstEntryOfEachName) {
  // The list already holds an entry, so the merge is also tried against servers that were there
  // before: "Old" at o must win over "Old" at o2.
  entry->ServerInfoList = {ServerInfo{"Old", "o", 1}};
  entry->AddToServerList({ServerInfo{"A", "a1", 1}, ServerInfo{"Old", "o2", 1}, ServerInfo{"B", "b1", 1},
                          ServerInfo{"A", "a2", 1}});
  // An empty name counts as a name like any other: e1 is kept and e2 is dropped as its repeat.
  entry->AddToServerList({ServerInfo{"B", "b2", 1}, ServerInfo{"C", "c1", 1}, ServerInfo{"", "e1", 1},
                          ServerInfo{"", "e2", 1}});
  std::string merged;
  for (const ServerInfo& server : entry->ServerInfoList) merged += server.name + "@" + server.ip + " ";
  EXPECT_EQ(merged, "Old@o A@a1 B@b1 C@c1 @e1 ");
}

TEST_F(LoginJobsLuaTest, AccountRolesComeForTheEscapedAccountWithTheTestZones) {
  REQUIRE_PEERS();
  auto& peers = HttpPeers::Get();
  // Served under a name with a plain space. The access log below must show it as %20, so the
  // account has to be escaped on its way into the address.
  peers.Serve("roles/demo user", R"({"return_code":"SUCCESS","specialLevel":4,
      "roleZonesInfos":[{"roleId":11,"level":20,"name":"Mage","iconState":3,"profession":2,"zoneId":1}],
      "testZonesInfos":[{"zoneId":90,"zoneName":"T","ip":"t","port":1,"show":true},
                        {"zoneId":91,"zoneName":"U","ip":"u","port":1,"show":false}]})");
  Patcher::Instance().strDynamicAccountRoleDir = peers.Url("roles/");
  Lua(R"(
    roleAnswers = {}
    GameUtil.RequestAccountRoleList("demo user", function(ok) roleAnswers[#roleAnswers + 1] = tostring(ok) end)
    GameUtil.RequestAccountRoleList("", function(ok) roleAnswers[#roleAnswers + 1] = "empty " .. tostring(ok) end)
  )");
  // The empty account is asked for second but answered first: it is refused without a request,
  // while the other has to wait for the server.
  ASSERT_TRUE(StepUntil("#roleAnswers == 2"));
  EXPECT_EQ(Lua("return table.concat(roleAnswers, ',')"), "empty false,true");
  EXPECT_NE(peers.Nginx().AccessLog().find("/roles/demo%20user"), std::string::npos);
  // The role's iconState 3 comes out as customSet, so "2,3,1" is profession, customSet and zone.
  // GetOrderZoneId gives 0 here, and -1 when it is passed an argument it does not take.
  EXPECT_EQ(Lua(R"(
    local roles = GameUtil.GetAccountRoleList()
    local r = roles[1]
    return #roles .. ":" .. r.roleId .. "," .. r.level .. "," .. r.name .. "," .. r.profession .. "," .. r.customSet ..
        "," .. r.zoneId .. "|" .. GameUtil.GetOrderZoneId() .. "|" .. GameUtil.GetSpecialLevel() .. "|" ..
        GameUtil.GetOrderZoneId(1)
  )"),
            "1:11,20,Mage,2,3,1|0|4|-1");
  // The test zones follow the shown servers, hidden ones using no key.
  entry->ServerInfoList = {ServerInfo{"S1", "", 1, 0, false, true}, ServerInfo{"S2", "", 1, 0, false, false},
                           ServerInfo{"S3", "", 1, 0, false, true}};
  // S1 and S3 take keys 1 and 2, and T follows as 3. Had the hidden S2 used up a key, there would
  // be a gap and table.concat would raise an error; U is hidden as well, so key 4 is nil.
  EXPECT_EQ(Lua(R"(
    local list = GameUtil.GetServerList(true)
    local names = {}
    for k, s in pairs(list) do names[k] = s.name end
    return table.concat(names, ",") .. "|" .. tostring(list[4])
  )"),
            "S1,S3,T|nil");
}

TEST_F(LoginJobsLuaTest, EachNoticeCallbackIsCalledOnce) {
  REQUIRE_PEERS();
  auto& peers = HttpPeers::Get();
  // The callback joins text to a string, which raises an error in Lua for nil, so the row has to
  // pass an empty string when there is no notice.
  Lua(R"(
    notices = {}
    GameUtil.GameNotice(function(ok, text) notices[#notices + 1] = "none " .. tostring(ok) .. "[" .. text .. "]" end)
  )");
  EXPECT_EQ(Lua("return table.concat(notices, ',')"), "none false[]");
  EXPECT_FALSE(harness->LogContains("RequestGameNotice failed, url got null or empty..."));

  // The title holds non-ASCII bytes, which must reach the script unchanged.
  peers.Serve("notice/today.json", "{\"title\":\"\xE5\x85\xAC\xE5\x91\x8A\"}");
  entry->ServerConfigParams->NoticeUrl = peers.Url("notice/today.json");
  Lua(R"(
    notices = {}
    GameUtil.GameNotice(function(ok, text) notices[#notices + 1] = "one " .. tostring(ok) .. text end)
    GameUtil.GameNotice(function(ok, text) notices[#notices + 1] = "two " .. tostring(ok) .. text end)
  )");
  ASSERT_TRUE(StepUntil("#notices == 2"));
  // Both answers are in; five more frames would bring a repeated callback to light.
  harness->Step(5);
  // The second request is turned away while the first is running, so its answer stands in front.
  EXPECT_EQ(Lua("return table.concat(notices, ',')"), "two false,one true{\"title\":\"\xE5\x85\xAC\xE5\x91\x8A\"}");
}

TEST_F(LoginJobsLuaTest, PicturesStayInTheirFolderAndATextAnswerLeavesTheCopy) {
  REQUIRE_PEERS();
  auto& peers = HttpPeers::Get();
  entry->ServerConfigParams->CustomPicDownloadUrl = peers.Url("fault/text/304") + "?name={0}&md5={1}";
  // A copy must exist beforehand: its digest is what the request sends as md5, and its content
  // shows afterwards whether the text answer was written over it.
  HttpPeers::WriteFile(std::filesystem::path(entry->CustomPicDir) / "face.png", "old picture");
  const std::string md5 = Util::md5file(std::filesystem::path(entry->CustomPicDir) / "face.png");
  // The three names after face.png lead out of the picture folder in different ways: through the
  // parent, by an absolute path and with a drive prefix.
  Lua(R"(
    pictures = {}
    local function note(name, code, err) pictures[#pictures + 1] = name .. " " .. code .. " " .. tostring(err) end
    GameUtil.DownloadPicture("face.png", note)
    GameUtil.DownloadPicture("../escape.png", note)
    GameUtil.DownloadPicture("/etc/passwd", note)
    GameUtil.DownloadPicture("C:evil.png", note)
  )");
  ASSERT_TRUE(StepUntil("#pictures == 1"));
  // The refused names call back neither at once nor within these frames, so a single answer must
  // remain.
  harness->Step(3);
  EXPECT_EQ(Lua("return table.concat(pictures, ',')"), "face.png 304 nil");
  EXPECT_EQ(HttpPeers::ReadFile(std::filesystem::path(entry->CustomPicDir) / "face.png"), "old picture");
  EXPECT_NE(peers.Nginx().AccessLog().find("md5=" + md5), std::string::npos);
  // The second name ends in the same file name but goes through "..", and is answered with false.
  EXPECT_EQ(Lua(R"(return tostring(GameUtil.IsCustomPicFileExist("face.png")) .. tostring(GameUtil.IsCustomPicFileExist("../Tmp/CustomPic/face.png")))"),
            "truefalse");
}

TEST_F(LoginJobsLuaTest, APictureIsFetchedThroughItsAnswerAndReplacesTheCopy) {
  REQUIRE_PEERS();
  auto& peers = HttpPeers::Get();
  peers.Serve("pics/real.png", "new picture bytes");
  // The download takes two steps: the configured address answers with JSON, and its url member
  // says where the picture itself lies.
  peers.Serve("pics/where.json", "{\"resCode\":7,\"url\":\"" + peers.Url("pics/real.png") + "\"}");
  entry->ServerConfigParams->CustomPicDownloadUrl = peers.Url("pics/where.json") + "?f={0}&m={1}";
  // A recognisable value, so that the loop at the end can search every log line for it.
  entry->GameCustomConfigParams.Authorization = "secret-token";
  Lua(R"(
    pictures = {}
    GameUtil.DownloadPicture("new/face.png", function(name, code, err) pictures[#pictures + 1] = name .. " " .. code .. " " .. tostring(err) end)
  )");
  ASSERT_TRUE(StepUntil("#pictures == 1"));
  // The code is 0 for success, and the third value joins the answer's resCode, 7, with the address
  // the picture came from.
  EXPECT_EQ(Lua("return pictures[1]"), "new/face.png 0 7, " + peers.Url("pics/real.png"));
  // The test never creates the folder "new", so the download has to make it before it writes the
  // file.
  EXPECT_EQ(HttpPeers::ReadFile(std::filesystem::path(entry->CustomPicDir) / "new" / "face.png"), "new picture bytes");
  // The space after the 0 belongs to the log line behind the address. Without it, a real digest
  // that begins with 0 would match too.
  EXPECT_NE(peers.Nginx().AccessLog().find("m=0 "), std::string::npos) << "a picture not on the device sends the digest 0";
  for (const std::string& line : harness->LogLines()) EXPECT_EQ(line.find("secret-token"), std::string::npos) << line;
}

TEST_F(LoginJobsLuaTest, UploadsUpToTenMebibytesWithTheAuthorization) {
  REQUIRE_PEERS();
  auto& peers = HttpPeers::Get();
  entry->ServerConfigParams->CustomPicUploadUrl = peers.Url("fault/echo") + "?player={0}";
  entry->GameCustomConfigParams.Authorization = "upload-secret";
  const std::filesystem::path limit = harness->RunDir() / "limit.png";
  const std::filesystem::path over = harness->RunDir() / "over.png";
  // The limit is 10 * 1024 * 1024 = 10485760 bytes and is itself allowed; the second file is one
  // byte longer and must be refused.
  HttpPeers::WriteFile(limit, std::string(10485760, 'p'));
  HttpPeers::WriteFile(over, std::string(10485761, 'p'));
  Lua("uploads = {}\nfunction noteUpload(name, err, ok) uploads[#uploads + 1] = tostring(err) .. ' ' .. tostring(ok) end");
  // Lua's long brackets take the path as it stands, with no character read as an escape.
  Lua("GameUtil.UploadPicture([[" + over.string() + "]], 'g1', noteUpload)");
  Lua("GameUtil.UploadPicture([[" + limit.string() + "]], 'g2', noteUpload)");
  // Two uploads were asked for, but one answer is awaited: the file over the limit makes no
  // callback, and the frames stepped next would show a late one.
  ASSERT_TRUE(StepUntil("#uploads == 1"));
  harness->Step(3);
  EXPECT_EQ(Lua("return table.concat(uploads, ',')"), "SUCCESS true");
  bool seen = false;
  for (const auto& request : peers.Faults().Requests()) {
    // The player value from {0} tells the uploads apart, so only the request for g2 is examined.
    if (request.path != "/fault/echo?player=g2") continue;
    seen = true;
    EXPECT_NE(request.headers.find("Authorization: upload-secret"), std::string::npos);
    EXPECT_NE(request.body.find("name=\"FILE_UPLOAD\"; filename=\"limit.png\""), std::string::npos);
    // The body carries the form's part headers around the file, so it must be longer than the file
    // alone.
    EXPECT_GT(request.body.size(), 10485760u);
  }
  // Without this, the loop above would pass unnoticed if the request had never arrived.
  EXPECT_TRUE(seen);
  for (const std::string& line : harness->LogLines()) EXPECT_EQ(line.find("upload-secret"), std::string::npos) << line;
}

TEST_F(LoginJobsLuaTest, ClocksAndLanguageRows) {
  std::tm local{};
  local.tm_year = 2024 - 1900;
  // Months count from 0 in std::tm, so 4 is May.
  local.tm_mon = 4;
  local.tm_mday = 17;
  local.tm_hour = 13;
  local.tm_min = 5;
  local.tm_sec = 9;
  // A value of -1 leaves it to mktime to find out whether daylight saving time applies on that
  // date.
  local.tm_isdst = -1;
  const auto when = std::chrono::system_clock::from_time_t(std::mktime(&local));
  ClientClock::SetWallClock([when] { return when; });
  // 13 * 3600 + 5 * 60 + 9 = 47109 seconds since local midnight. With an argument the row gives 0
  // instead.
  EXPECT_EQ(Lua("return tostring(GameUtil.GetCurrentSecondTime())"), "47109");
  EXPECT_EQ(Lua("return tostring(GameUtil.GetCurrentSecondTime(1))"), "0");
  // Ticks of the local wall clock: 2024-05-17 13:05:09 counted from 0001-01-01.
  std::tm fields = local;
  // timegm reads the local fields as if they were UTC, so the time zone's offset stays out of the
  // result. The constant is the tick count at 1970-01-01, and a second has 1e7 ticks.
  const double expectedTicks = 621355968000000000.0 + static_cast<double>(timegm(&fields)) * 1e7;
  const auto ticks = LuaScriptMgr::Instance().DoString("return GameUtil.GetDateTimeNowTicks()");
  ASSERT_TRUE(ticks && !ticks->empty());
  // Lua hands the ticks over as a double, and at about 6.4e17 neighbouring doubles lie 128 apart,
  // so an exact match cannot be asked for. The tolerance of 1000 ticks is 0.1 ms.
  EXPECT_NEAR(std::get<double>((*ticks)[0]), expectedTicks, 1e3);
  Lua("GameUtil.SetServerTimeGap(1500)");
  // The clock stands still, so both readings see the same moment and their difference is exactly
  // the gap: server time is client time minus 1500.
  EXPECT_EQ(Lua("return tostring(GameUtil.GetClientTime() - GameUtil.GetServerTime())"), "1500");
  EXPECT_EQ(Lua("return tostring(GameUtil.WriteUserLanguageCode('CN'))"), "false");

  // The stored language deciphers to nothing under the new key: the file goes, the language is TW.
  ASSERT_TRUE(entry->WriteUserLanguageCode("CN"));
  const std::filesystem::path file = std::filesystem::path(entry->DocPath) / "userlanguage.txt";
  ASSERT_TRUE(std::filesystem::exists(file));
  // Set to CN so that the TW read further down can only come from the change of key.
  entry->StrLanguageCode = "CN";
  // The key is static in Util and would reach later tests, so it is kept here and put back at the
  // end.
  const std::u16string oldKey = Util::EncryptKey();
  Lua("GameUtil.SetEncryptKey('another key')");
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(Lua("return GameUtil.GetUserLanguageCode()"), "TW");
  std::string utf8Key;
  // Each UTF-16 unit becomes one byte, which gives the same key back as long as it consists of
  // ASCII characters.
  for (const char16_t c : oldKey) utf8Key += static_cast<char>(c);
  Util::SetEncryptKey(utf8Key);
}

TEST_F(LoginJobsLuaTest, DeviceAndAssetPathRowsReachTheirServices) {
  // With the folder gone, its presence later proves that the row created it. The row is called
  // twice, so it also meets a folder that already exists.
  std::filesystem::remove_all(entry->UserDataDir);
  // The notification calls go to the Java side; the recording bridge keeps them.
  auto recording = std::make_unique<platform::RecordingJavaBridge>();
  // Taken before the move, because Install becomes the owner. The pointer is good only until the
  // former bridge is installed again, so the calls are read before that.
  platform::RecordingJavaBridge* java = recording.get();
  std::unique_ptr<platform::JavaBridge> previous = platform::JavaBridge::Install(std::move(recording));
  Lua(R"(
    GameUtil.CheckUserDataDir()
    GameUtil.CheckUserDataDir()
    GameUtil.ShowAlertView("Title", "Body")
    GameUtil.CleanLocalNotification(1, 2)
    GameUtil.RegisterLocalNotificationPermission()
    GameUtil.RegisterLocalNotificationMessage("Rest", "Come back", 21, 30, true)
    GameUtil.RegisterLocalNotificationMessage("Rest", "Come back", 21)
    GameUtil.UpdatePathID("ui/panel_login.prefab", "ui_login")
  )");
  EXPECT_TRUE(std::filesystem::is_directory(entry->UserDataDir));
  EXPECT_FALSE(harness->LogContains("GameUtilWrap.ShowAlertView")) << "the alert row takes its two texts";
  std::vector<std::string> notifications;
  // Other rows may use the bridge as well, so only calls to the notification class are collected.
  for (const platform::JavaCall& call : java->Calls()) {
    if (call.className == LocalNotification::kJavaClass) {
      notifications.push_back(call.method + "(" + platform::DescribeArgs(call.args) + ")");
    }
  }
  platform::JavaBridge::Install(std::move(previous));
  const std::string daily = platform::DescribeArgs(
      {std::string("Rest"), std::string("Come back"), LocalNotification::TodayAt(std::time(nullptr), 21, 30), true});
  // The two numbers given to CleanLocalNotification do not reach the Java side, and hour and
  // minute arrive joined as one moment of today. The message with three arguments is missing, as
  // it was refused for its count.
  EXPECT_EQ(notifications, (std::vector<std::string>{"CleanNotification()", "RegisterPermission()",
                                                      "NotificationMessage(" + daily + ")"}));
  EXPECT_TRUE(harness->LogContains("invalid arguments to method: GameUtilWrap.RegisterNotificationMessage count: 3"));
  EXPECT_EQ(CAssetBundleManager::Instance()->GetBundleName("ui/panel_login.prefab"), std::optional<std::string>("ui_login"));

  Lua("photos = {}\nfunction OnPhotoCameraFileResult(path) photos[#photos + 1] = path end");
  entry->OnPhotoCameraFileResult("/sdcard/DCIM/face.jpg");
  EXPECT_EQ(Lua("return photos[1]"), "/sdcard/DCIM/face.jpg");
  // Redefines the global that the entry point calls by name. The script's error must end up in the
  // log and not in the caller.
  Lua("function OnPhotoCameraFileResult(path) error('picker failed') end");
  entry->OnPhotoCameraFileResult("x");
  EXPECT_TRUE(harness->LogContains("picker failed"));
}

TEST_F(LoginJobsLuaTest, LogoPanelRowsFadeItsMaskAndCloseIt) {
  // No argument, a wrong type and one argument too many all count as a bad call. Each must give
  // the row's own message and not the wrapper's general one.
  for (const char* bad : {"GameUtil.OpenOrCloseLoginLogo()", "GameUtil.OpenOrCloseLoginLogo(1)",
                          "GameUtil.OpenOrCloseLoginLogo(true, false)"}) {
    harness->ClearLog();
    Lua(bad);
    EXPECT_TRUE(harness->LogContains("OpenOrCloseLoginLogo: param 1 must be boolean")) << bad;
    EXPECT_FALSE(harness->LogContains("GameUtilWrap.OpenOrCloseLoginLogo")) << bad;
  }
  engine::SceneObject* logo = entry->PanelLogo();
  ASSERT_NE(logo, nullptr);
  engine::SceneObject* mask = entry->ImgLogoMask();
  ASSERT_NE(mask, nullptr);
  Lua("GameUtil.ContinueLogoMaskFade()");  // the packaged mask has no picture yet: nothing to fade
  auto& image = mask->AddComponent<engine::ui::Image>();
  // Starts fully opaque, so an alpha of 0.3 right after the call shows that the fade sets its own
  // starting value.
  image.SetColor({0.0f, 0.0f, 0.0f, 1.0f});
  Lua("GameUtil.ContinueLogoMaskFade(7)");  // no count test
  EXPECT_NEAR(image.Color().a, 0.3f, 1e-4f) << "the fade starts from 0.3";
  // Just over a second carries the fade past its end, where alpha must rest at 0.
  harness->StepSeconds(1.1f);
  EXPECT_NEAR(image.Color().a, 0.0f, 1e-4f);

  Lua("GameUtil.OpenOrCloseLoginLogo(true)");
  EXPECT_TRUE(logo->ActiveSelf());
  Lua("GameUtil.OpenOrCloseLoginLogo(false)");
  // The panel's removal is checked after one more frame, when neither the mask nor Panel_Logo may
  // be found.
  harness->Step();
  EXPECT_EQ(entry->ImgLogoMask(), nullptr);
  EXPECT_EQ(harness->Engine().GetSceneManager().FindObject("Panel_Logo"), nullptr);
  Lua("GameUtil.OpenOrCloseLoginLogo(true) GameUtil.ContinueLogoMaskFade()");  // nothing left to show
}

TEST_F(LoginJobsLuaTest, APictureServerFailureAnswersMinusOneWithTheAddress) {
  REQUIRE_PEERS();
  auto& peers = HttpPeers::Get();
  // The JSON answer itself is good, with resCode 0, but no picture is served at the address it
  // names, so only the second step fails.
  peers.Serve("pics/gone.json", "{\"resCode\":0,\"url\":\"" + peers.Url("pics/not-there.png") + "\"}");
  entry->ServerConfigParams->CustomPicDownloadUrl = peers.Url("pics/gone.json") + "?f={0}";
  HttpPeers::WriteFile(std::filesystem::path(entry->CustomPicDir) / "kept.png", "kept");
  Lua(R"(
    pictures = {}
    GameUtil.DownloadPicture("kept.png", function(name, code, err) pictures[#pictures + 1] = name .. " " .. code .. " " .. tostring(err) end)
  )");
  ASSERT_TRUE(StepUntil("#pictures == 1"));
  // The code stays 0 even so. The failure shows in the third value, where -1 takes the place of
  // the answer's resCode in front of the address.
  EXPECT_EQ(Lua("return pictures[1]"), "kept.png 0 -1, " + peers.Url("pics/not-there.png"));
  // A failed download must leave the earlier copy as it was.
  EXPECT_EQ(HttpPeers::ReadFile(std::filesystem::path(entry->CustomPicDir) / "kept.png"), "kept");
}

}  // namespace
}  // namespace client::test
