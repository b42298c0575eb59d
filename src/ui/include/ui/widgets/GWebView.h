// The device's web view laid over a panel: sized to a frame of the panel, loading pages or HTML
// text, running JavaScript, and passing the page's messages to the panel's Lua table as one text
// "path#<path>,<name>#<value>,...".
//
// A page can only talk to the game when the game trusts it: HTML the scripts gave, or a page
// loaded over https from a host of the build's allow-list. Only http and https addresses load.
// Fields are percent-encoded ('%', '#', ','), so a page cannot forge extra fields.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "platform/WebView.h"

namespace client {

class GWebView : public engine::Component {
 public:
  bool TicksEachFrame() const override { return false; }

  bool IsRunWindows() const { return _isRunWindows; }
  void SetIsRunWindows(bool on) { _isRunWindows = on; }
  std::string URL() const;
  void SetURL(const std::string& url);

  void Init(engine::SceneObject* frame);
  void SetViewEdgeInsets(int top, int left, int bottom, int right);
  void Load(const std::string& url);
  void LoadHTMLString(const std::string& html, const std::string& baseUrl);
  void Reload();
  void Stop();
  void Hide();
  void CleanCache();
  void AddJavaScript(const std::string& script);
  void EvaluatingJavaScript(const std::string& script);
  // False for a null or empty key, which changes nothing.
  bool SetHeaderField(const std::string& key, const std::string& value);

  // The text a page message reaches Lua as.
  static std::string MessageText(const platform::WebViewMessage& message);
  // Whether a page at `url` may send messages: https, and its host on the allow-list.
  static bool IsTrustedPage(const std::string& url);
  // Replaces the build's allow-list (tests); hosts compare without case.
  static void SetAllowedHosts(std::string commaSeparated);

  std::function<void(bool success, const std::string& error)> OnLoadCompleted;
  std::function<void(const std::string& url)> OnLoadBegin;
  std::function<void(const std::string& message)> OnReceiveMessage;
  std::function<void(const std::string& result)> OnJavaScriptFinished;

 protected:
  void OnDestroy() override;

 private:
  void OnPageMessage(const platform::WebViewMessage& message);

  bool _isRunWindows = true;
  engine::Handle<platform::WebView> _InnerWebView;
  // Set by LoadHTMLString and cleared by Load: the page is the scripts' own.
  bool htmlFromScripts_ = false;
};

}  // namespace client
