// The device's in-app browser view, as the widgets use it: pages by address or as HTML text,
// JavaScript, request headers, edge insets and a few display modes, with four events: a load
// begun, a load completed, a JavaScript result, and a message the page sends to the game (a path
// and named arguments in the page's order).
//
// The desktop build has no browser: DesktopWebView loads nothing, records every call, lets tests
// raise the events, and replays the events a fixture file lists for an address in the frame
// after it is loaded.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"

namespace platform {

struct WebViewInsets {
  int top = 0, left = 0, bottom = 0, right = 0;
  bool operator==(const WebViewInsets&) const = default;
};

struct WebViewMessage {
  std::string path;
  std::vector<std::pair<std::string, std::string>> args;
};

class WebView : public engine::Component {
 public:
  bool TicksEachFrame() const override { return false; }

  virtual void Load(const std::string& url) = 0;
  virtual void LoadHTMLString(const std::string& html, const std::string& baseUrl) = 0;
  virtual void Reload() = 0;
  virtual void Stop() = 0;
  virtual void Show(bool fade, int edge, float duration) = 0;
  virtual void Hide(bool fade, int edge, float duration) = 0;
  virtual void CleanCache() = 0;
  virtual void AddJavaScript(const std::string& script) = 0;
  virtual void EvaluatingJavaScript(const std::string& script) = 0;
  virtual void SetHeaderField(const std::string& key, const std::string& value) = 0;
  virtual void SetInsets(const WebViewInsets& insets) = 0;
  virtual void SetUseWideViewPort(bool on) = 0;
  virtual void SetLoadWithOverviewMode(bool on) = 0;
  virtual std::string Url() const = 0;
  virtual void SetUrl(const std::string& url) = 0;

  // One listener per event; an empty one drops the event.
  std::function<void(const std::string& url)> OnLoadBegun;
  std::function<void(bool success, const std::string& error)> OnLoadCompleted;
  std::function<void(const std::string& result)> OnJavaScriptFinished;
  std::function<void(const WebViewMessage& message)> OnMessage;
};

class DesktopWebView final : public WebView {
 public:
  bool TicksEachFrame() const override { return true; }
  void Load(const std::string& url) override;
  void LoadHTMLString(const std::string& html, const std::string& baseUrl) override;
  void Reload() override { Record("Reload"); }
  void Stop() override { Record("Stop"); }
  void Show(bool fade, int edge, float duration) override;
  void Hide(bool fade, int edge, float duration) override;
  void CleanCache() override { Record("CleanCache"); }
  void AddJavaScript(const std::string& script) override { Record("AddJavaScript " + script); }
  void EvaluatingJavaScript(const std::string& script) override { Record("EvaluatingJavaScript " + script); }
  void SetHeaderField(const std::string& key, const std::string& value) override { Record("SetHeaderField " + key + " " + value); }
  void SetInsets(const WebViewInsets& insets) override;
  void SetUseWideViewPort(bool on) override { Record(std::string("SetUseWideViewPort ") + (on ? "true" : "false")); }
  void SetLoadWithOverviewMode(bool on) override { Record(std::string("SetLoadWithOverviewMode ") + (on ? "true" : "false")); }
  std::string Url() const override { return url_; }
  void SetUrl(const std::string& url) override { url_ = url; }

  const std::vector<std::string>& Calls() const { return calls_; }
  const WebViewInsets& Insets() const { return insets_; }
  bool Shown() const { return shown_; }

  void RaiseLoadBegun(const std::string& url) const;
  void RaiseLoadCompleted(bool success, const std::string& error) const;
  void RaiseJavaScriptFinished(const std::string& result) const;
  void RaiseMessage(const WebViewMessage& message) const;

  // The events to replay per address, from a JSON object:
  //   {"<url>": [{"event": "begin"}, {"event": "complete", "success": true, "error": ""},
  //              {"event": "message", "path": "close", "args": [["id", "3"], ["tab", "2"]]},
  //              {"event": "javascript", "result": "ok"}]}
  // A malformed fixture is logged and replays nothing. Shared by every desktop web view; without
  // one, the first load reads the packaged text "webview" (the sample run's fixture).
  static void SetFixture(const nlohmann::json& fixture);
  static void ClearFixture();

  struct ReplayedEvent {
    std::string kind;
    bool success = true;
    std::string text;
    WebViewMessage message;
  };

 private:
  void Update() override;
  void Record(std::string call) { calls_.push_back(std::move(call)); }

  // The fixture's events of the last load, delivered at the next frame.
  std::vector<ReplayedEvent> pending_;

  std::vector<std::string> calls_;
  std::string url_;
  WebViewInsets insets_;
  bool shown_ = false;
};

}  // namespace platform
