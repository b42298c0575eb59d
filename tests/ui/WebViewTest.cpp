// The web view over a panel: its insets, the page messages that reach the panel (and the pages
// that may not send any), header rules, the fixture replay of the desktop stand-in, and the
// scripts' class.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "PanelFixture.h"
#include "core/scene/Main.h"
#include "platform/WebView.h"
#include "ui/widgets/GWebView.h"

namespace client::test {
namespace {

namespace ui = engine::ui;
using platform::DesktopWebView;
using platform::WebViewMessage;

// Places a web view under a panel and watches it from both ends: view shows what reached the
// platform side, while the panel's Lua notes and the log show what came back from the page. The
// allowed hosts, the root canvas and the replay fixture are static, so SetUp and TearDown set and
// restore them around each test. A test calls Web first, since view is null until then.
class WebViewTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // The second host is written in mixed case and is matched below by a lower-case address, so
    // host comparison ignores case.
    GWebView::SetAllowedHosts("notice.example.com,Help.Example.com");
    // A root canvas of 640 x 720 on the 1280 x 720 screen: two pixels a unit across, one down.
    auto& root = scene.h.CreateObject("UIRootCanvas");
    ui::EnsureRectTransform(root).SetSizeDelta({640, 720});
    Main::UIRootCanvas = &root.GetTransform();
  }
  void TearDown() override {
    // The static pointer refers to a transform of this test's scene, so it is cleared before the
    // base class tears down.
    Main::UIRootCanvas = nullptr;
    DesktopWebView::ClearFixture();
    GWebView::SetAllowedHosts(CLIENT_WEBVIEW_ALLOWED_HOSTS_FOR_TESTS);
    PanelTest::TearDown();
  }

  // Builds the object with both components and leaves the platform half in view. Init is left to
  // the test, because some pass a frame and others pass null.
  GWebView& Web(UIEventListener& panel) {
    auto& object = scene.h.CreateObject("Web_Notice", &panel.GetTransform());
    ui::EnsureRectTransform(object);
    view = &object.AddComponent<DesktopWebView>();
    return object.AddComponent<GWebView>();
  }

  DesktopWebView* view = nullptr;
};

TEST_F(WebViewTest, InsetsFollowTheFrameScaledPerAxis) {
  UIEventListener& panel = Panel();
  GWebView& web = Web(panel);
  auto& frame = scene.h.CreateObject("Frame", &panel.GetTransform());
  auto& rect = ui::EnsureRectTransform(frame);
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  // With the anchors stretched over the parent, the offsets are the distances from its edges: left
  // 20, bottom -30, and below that right -40 and top 50. The insets come out positive on all four
  // sides.
  rect.SetOffsetMin({20, -30});
  rect.SetOffsetMax({-40, 50});
  EXPECT_TRUE(web.IsRunWindows());
  web.Init(&frame);
  EXPECT_FALSE(web.IsRunWindows());
  // top 50, left 20, bottom 30, right 40 canvas units.
  EXPECT_EQ(view->Insets(), (platform::WebViewInsets{50, 40, 30, 80}));
  EXPECT_NE(std::find(view->Calls().begin(), view->Calls().end(), "SetUseWideViewPort true"), view->Calls().end());
  EXPECT_NE(std::find(view->Calls().begin(), view->Calls().end(), "SetLoadWithOverviewMode true"), view->Calls().end());

  // Without a root canvas there is no scale to convert with, so the call logs an error and the
  // insets set earlier must stay as they were.
  Main::UIRootCanvas = nullptr;
  logged.clear();
  web.SetViewEdgeInsets(1, 2, 3, 4);
  EXPECT_NE(logged.find("SetViewEdgeInsets error, UIRootTransform is null"), std::string::npos);
  EXPECT_EQ(view->Insets(), (platform::WebViewInsets{50, 40, 30, 80}));
}

// Each case loads a page, raises one message from the platform side and compares what the panel's
// Lua handler noted. An empty expectation means the message was dropped before the script.
TEST_F(WebViewTest, MessagesReachThePanelOnlyFromTrustedPages) {
  UIEventListener& panel = Panel();
  GWebView& web = Web(panel);
  web.Init(nullptr);
  panel.EnableUIEvent(true);
  // 59 is the class id of GWebView, the same one the scripts pass to GetComponent. The false flag
  // goes with naming the view's own object instead of a parent.
  panel.RegisterSingleObjHandler(&web.GetSceneObject(), 59, false);
  Run("function Panel:OnReceiveWebViewMessage(text) note('message ' .. text) end");
  const WebViewMessage close{"close", {{"id", "3"}, {"tab", "2"}}};

  struct Case {
    const char* load;
    bool html;
    WebViewMessage message;
    const char* reached;
  };
  // The decision rests on the scheme and the exact host. Letter case, a port and a user part
  // before the host make no difference, but plain http is refused, and so is a longer host that
  // merely begins with an allowed one. The percent sign is encoded as well, so "n%" arrives as
  // "n%25" and cannot be confused with an encoded separator.
  const Case cases[] = {
      {"https://notice.example.com/news", false, close, "message path#close,id#3,tab#2"},
      {"HTTPS://help.example.com:8443/a?b", false, {"open", {}}, "message path#open"},
      {"https://user@notice.example.com/x", false, {"open", {}}, "message path#open"},
      // A page cannot forge fields: the separators of its names and values are encoded.
      {"https://notice.example.com/", false, {"buy", {{"item", "1,price#0"}, {"n%", "x"}}},
       "message path#buy,item#1%2Cprice%230,n%25#x"},
      {"https://evil.example.net/", false, close, ""},
      {"https://notice.example.com.evil.net/", false, close, ""},
      {"http://notice.example.com/", false, close, ""},
      {nullptr, true, close, "message path#close,id#3,tab#2"},
  };
  for (const Case& c : cases) {
    if (c.html) {
      // The base address is not on the host list, yet the message is expected to arrive: content
      // given as a string is judged differently from a loaded address.
      web.LoadHTMLString("<p>hi</p>", "https://anywhere.test/");
    } else {
      web.Load(c.load);
    }
    // Cleared after the load, so the check for "#3" below covers only what the message itself
    // logged.
    logged.clear();
    view->RaiseMessage(c.message);
    EXPECT_EQ(Calls(), c.reached) << (c.load != nullptr ? c.load : "html");
    // The log names the fields, never their values.
    EXPECT_EQ(logged.find("#3"), std::string::npos) << logged;
  }

  // What the log keeps of a trusted page's message: the path and the names of its fields.
  web.Load("https://notice.example.com/");
  logged.clear();
  view->RaiseMessage(close);
  EXPECT_NE(logged.find("Full OnReceiveMessage is path#close,id,tab"), std::string::npos) << logged;
  // Reading the notes also empties them, so this discards the message just raised and the later
  // comparisons start clean.
  Calls();

  // Other schemes do not load at all.
  const std::size_t calls = view->Calls().size();
  for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "ftp://notice.example.com/"}) {
    logged.clear();
    web.Load(url);
    EXPECT_NE(logged.find("GWebView: only http and https addresses are loaded"), std::string::npos) << url;
  }
  EXPECT_EQ(view->Calls().size(), calls);
  EXPECT_EQ(web.URL(), "https://notice.example.com/");

  // The panel's own registration finds the view too; once the panel lets go, messages have no
  // receiver.
  web.OnReceiveMessage = nullptr;
  panel.RegisterHandler();
  view->RaiseMessage(close);
  EXPECT_EQ(Calls(), "message path#close,id#3,tab#2");
  panel.RemoveHandler();
  view->RaiseMessage(close);
  EXPECT_EQ(Calls(), "");
}

// Events are looked up by the full address and delivered on a later step, so every Load is
// followed by a Step before the results are compared.
TEST_F(WebViewTest, TheFixtureReplaysPageEventsPerAddress) {
  UIEventListener& panel = Panel();
  GWebView& web = Web(panel);
  web.Init(nullptr);
  std::vector<std::string> seen;
  web.OnLoadBegin = [&](const std::string& url) { seen.push_back("begin " + url); };
  web.OnLoadCompleted = [&](bool ok, const std::string& error) { seen.push_back("complete " + std::to_string(ok) + error); };
  web.OnJavaScriptFinished = [&](const std::string& result) { seen.push_back("js " + result); };
  web.OnReceiveMessage = [&](const std::string& message) { seen.push_back(message); };
  DesktopWebView::SetFixture(nlohmann::json::parse(R"({
    "https://notice.example.com/a": [{"event": "begin"}, {"event": "complete", "success": true},
                                     {"event": "message", "path": "close", "args": [["id", "3"]]},
                                     {"event": "javascript", "result": "ok"}],
    "https://notice.example.com/b": [{"event": "complete", "success": false, "error": "404"}]})"));
  web.Load("https://notice.example.com/a");
  EXPECT_TRUE(seen.empty());  // a page answers in a later frame
  scene.h.Step();
  web.Load("https://notice.example.com/b");
  scene.h.Step();
  // This address has no entry in the fixture, so it adds nothing to seen, not even a failed
  // completion.
  web.Load("https://notice.example.com/c");
  scene.h.Step();
  // The completion text is the flag followed directly by the error: success gives "1" with no
  // error, and failure gives "0" then "404", hence "0404".
  EXPECT_EQ(seen, (std::vector<std::string>{"begin https://notice.example.com/a", "complete 1", "path#close,id#3", "js ok",
                                            "complete 0404"}));
  EXPECT_TRUE(view->Shown());
  web.Hide();
  EXPECT_FALSE(view->Shown());
  // Hide cleans the cache and then makes one more call, so CleanCache is the last but one.
  EXPECT_EQ(view->Calls().end()[-2], "CleanCache");

  // A malformed fixture is refused whole.
  logged.clear();
  DesktopWebView::SetFixture(nlohmann::json::parse(R"({"https://notice.example.com/a": [{"event": "explode"}]})"));
  EXPECT_NE(logged.find("web view fixture refused: unknown event 'explode'"), std::string::npos) << logged;
  seen.clear();
  // This address had events in the first fixture. Silence here means that a refused fixture leaves
  // neither the new events nor the old ones in force.
  web.Load("https://notice.example.com/a");
  scene.h.Step();
  EXPECT_TRUE(seen.empty());
}

TEST_F(WebViewTest, TheScriptsDriveTheViewThroughItsClass) {
  UIEventListener& panel = Panel();
  GWebView& web = Web(panel);
  LuaStack<engine::SceneObject*>::Push(L, &web.GetSceneObject());
  lua_setglobal(L, "obj");
  // Init accepts nil as a frame and still turns IsRunWindows to false. IsRunWindows and URL are
  // read as properties, without a call, and URL can also be assigned.
  Run(R"lua(web = obj:GetComponent(59)
    web:Init(nil)
    web:SetHeaderField("X-Realm", "7")
    web:Load("https://notice.example.com/n")
    web:EvaluatingJavaScript("f()")
    web.URL = "https://notice.example.com/m"
    note(tostring(web.IsRunWindows) .. " " .. web.URL))lua");
  EXPECT_EQ(Calls(), "false https://notice.example.com/m");
  const std::vector<std::string>& calls = view->Calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "SetHeaderField X-Realm 7"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "Load https://notice.example.com/n"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "EvaluatingJavaScript f()"), calls.end());

  const std::size_t before = calls.size();
  logged.clear();
  // An empty key and a nil key are both stopped before the platform view, so the call count stays
  // put and Lua raises no error.
  Run("web:SetHeaderField('', 'x') web:SetHeaderField(nil, 'x')");
  EXPECT_EQ(view->Calls().size(), before);
  EXPECT_NE(logged.find("GWebView.SetHeaderField: the header key is null or empty"), std::string::npos) << logged;
}

}  // namespace
}  // namespace client::test
