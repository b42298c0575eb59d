#include "ui/widgets/GWebView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/NiloDebuger.h"
#include "core/scene/Main.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"

#ifndef CLIENT_WEBVIEW_ALLOWED_HOSTS
#define CLIENT_WEBVIEW_ALLOWED_HOSTS ""
#endif

namespace client {
namespace {

constexpr float kTransitionSeconds = 0.4f;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::vector<std::string>& AllowedHosts() {
  static std::vector<std::string> hosts = [] {
    std::vector<std::string> list;
    const std::string text = CLIENT_WEBVIEW_ALLOWED_HOSTS;
    std::size_t start = 0;
    while (start <= text.size()) {
      const std::size_t comma = std::min(text.find(',', start), text.size());
      if (comma > start) list.push_back(Lower(text.substr(start, comma - start)));
      start = comma + 1;
    }
    return list;
  }();
  return hosts;
}

// The scheme before "://", lower case; empty when there is none.
std::string SchemeOf(const std::string& url) {
  const std::size_t colon = url.find("://");
  return colon == std::string::npos ? std::string() : Lower(url.substr(0, colon));
}

// The host of an address, lower case, without user part or port.
std::string HostOf(const std::string& url) {
  const std::size_t colon = url.find("://");
  if (colon == std::string::npos) return {};
  const std::size_t start = colon + 3;
  const std::size_t end = std::min(url.find_first_of("/?#", start), url.size());
  std::string authority = url.substr(start, end - start);
  if (const std::size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  if (const std::size_t port = authority.find(':'); port != std::string::npos) authority.erase(port);
  return Lower(authority);
}

std::string Encoded(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '%': out += "%25"; break;
      case '#': out += "%23"; break;
      case ',': out += "%2C"; break;
      default: out += c; break;
    }
  }
  return out;
}

int Whole(float value) { return static_cast<int>(value); }

}  // namespace

std::string GWebView::URL() const {
  const platform::WebView* view = _InnerWebView.Get();
  return view != nullptr ? view->Url() : std::string();
}

void GWebView::SetURL(const std::string& url) {
  if (platform::WebView* view = _InnerWebView.Get()) view->SetUrl(url);
}

void GWebView::Init(engine::SceneObject* frame) {
  if (_InnerWebView.Get() == nullptr) _InnerWebView = GetSceneObject().GetComponent<platform::WebView>();
  auto* rect = frame != nullptr ? dynamic_cast<engine::ui::RectTransform*>(&frame->GetTransform()) : nullptr;
  if (rect == nullptr) rect = dynamic_cast<engine::ui::RectTransform*>(&GetTransform());
  if (rect != nullptr) {
    const glm::vec2 lowerLeft = rect->OffsetMin(), upperRight = rect->OffsetMax();
    SetViewEdgeInsets(Whole(std::fabs(upperRight.y)), Whole(std::fabs(lowerLeft.x)), Whole(std::fabs(lowerLeft.y)),
                      Whole(std::fabs(upperRight.x)));
  }
  if (platform::WebView* view = _InnerWebView.Get()) {
    const engine::Handle<GWebView> self(this);
    view->OnLoadCompleted = [self](bool success, const std::string& error) {
      GWebView* w = self.Get();
      if (w != nullptr && w->OnLoadCompleted) w->OnLoadCompleted(success, error);
    };
    view->OnLoadBegun = [self](const std::string& url) {
      GWebView* w = self.Get();
      if (w != nullptr && w->OnLoadBegin) w->OnLoadBegin(url);
    };
    view->OnMessage = [self](const platform::WebViewMessage& message) {
      if (GWebView* w = self.Get()) w->OnPageMessage(message);
    };
    view->OnJavaScriptFinished = [self](const std::string& result) {
      GWebView* w = self.Get();
      if (w != nullptr && w->OnJavaScriptFinished) w->OnJavaScriptFinished(result);
    };
    view->SetUseWideViewPort(true);
    view->SetLoadWithOverviewMode(true);
  }
  _isRunWindows = false;
}

void GWebView::SetViewEdgeInsets(int top, int left, int bottom, int right) {
  engine::Transform* root = Main::UIRootCanvas.Get();
  auto* rootRect = root != nullptr ? dynamic_cast<engine::ui::RectTransform*>(root) : nullptr;
  if (rootRect == nullptr) {
    engine::Log::Error("SetViewEdgeInsets error, UIRootTransform is null");
    return;
  }
  const engine::ui::Rect r = rootRect->GetRect();
  if (r.width <= 0.0f || r.height <= 0.0f) return;
  const engine::SystemInfo& screen = GetEngine().GetSystemInfo();
  const float sx = static_cast<float>(screen.screenWidth) / r.width;
  const float sy = static_cast<float>(screen.screenHeight) / r.height;
  if (platform::WebView* view = _InnerWebView.Get()) {
    view->SetInsets({Whole(static_cast<float>(top) * sy), Whole(static_cast<float>(left) * sx),
                     Whole(static_cast<float>(bottom) * sy), Whole(static_cast<float>(right) * sx)});
  }
}

void GWebView::Load(const std::string& url) {
  platform::WebView* view = _InnerWebView.Get();
  if (view == nullptr) return;
  const std::string scheme = SchemeOf(url);
  if (scheme != "http" && scheme != "https") {
    // The address itself may carry a player's token; its scheme is enough to see why.
    engine::Log::Error("GWebView: only http and https addresses are loaded, not '" + scheme + "'");
    return;
  }
  htmlFromScripts_ = false;
  view->Load(url);
  view->Show(false, 0, kTransitionSeconds);
}

void GWebView::LoadHTMLString(const std::string& html, const std::string& baseUrl) {
  platform::WebView* view = _InnerWebView.Get();
  if (view == nullptr) return;
  htmlFromScripts_ = true;
  view->LoadHTMLString(html, baseUrl);
}

void GWebView::Reload() {
  if (platform::WebView* view = _InnerWebView.Get()) view->Reload();
}
void GWebView::Stop() {
  if (platform::WebView* view = _InnerWebView.Get()) view->Stop();
}
void GWebView::Hide() {
  platform::WebView* view = _InnerWebView.Get();
  if (view == nullptr) return;
  view->CleanCache();
  view->Hide(false, 0, kTransitionSeconds);
}
void GWebView::CleanCache() {
  if (platform::WebView* view = _InnerWebView.Get()) view->CleanCache();
}
void GWebView::AddJavaScript(const std::string& script) {
  if (platform::WebView* view = _InnerWebView.Get()) view->AddJavaScript(script);
}
void GWebView::EvaluatingJavaScript(const std::string& script) {
  if (platform::WebView* view = _InnerWebView.Get()) view->EvaluatingJavaScript(script);
}

bool GWebView::SetHeaderField(const std::string& key, const std::string& value) {
  if (key.empty()) return false;
  if (platform::WebView* view = _InnerWebView.Get()) view->SetHeaderField(key, value);
  return true;
}

std::string GWebView::MessageText(const platform::WebViewMessage& message) {
  std::string text = "path#" + Encoded(message.path) + ",";
  for (const auto& [name, value] : message.args) text += Encoded(name) + "#" + Encoded(value) + ",";
  text.pop_back();
  return text;
}

bool GWebView::IsTrustedPage(const std::string& url) {
  if (SchemeOf(url) != "https") return false;
  const std::string host = HostOf(url);
  const std::vector<std::string>& hosts = AllowedHosts();
  return !host.empty() && std::find(hosts.begin(), hosts.end(), host) != hosts.end();
}

void GWebView::SetAllowedHosts(std::string commaSeparated) {
  std::vector<std::string>& hosts = AllowedHosts();
  hosts.clear();
  std::size_t start = 0;
  while (start <= commaSeparated.size()) {
    const std::size_t comma = std::min(commaSeparated.find(',', start), commaSeparated.size());
    if (comma > start) hosts.push_back(Lower(commaSeparated.substr(start, comma - start)));
    start = comma + 1;
  }
}

void GWebView::OnPageMessage(const platform::WebViewMessage& message) {
  // Values may hold what the player typed into the page: the log names the fields only.
  std::string fields = "path#" + Encoded(message.path);
  for (const auto& arg : message.args) fields += "," + Encoded(arg.first);
  if (!htmlFromScripts_ && !IsTrustedPage(URL())) {
    engine::Log::Warning("GWebView: a message from an untrusted page is dropped: " + fields);
    return;
  }
  engine::Log::Info("Full OnReceiveMessage is " + fields);
  if (!OnReceiveMessage) {
    engine::Log::Info("GWebView: no receiver is set for the page's message");
    return;
  }
  OnReceiveMessage(MessageText(message));
}

void GWebView::OnDestroy() {
  if (platform::WebView* view = _InnerWebView.Get()) {
    view->OnLoadCompleted = nullptr;
    view->OnLoadBegun = nullptr;
    view->OnMessage = nullptr;
    view->OnJavaScriptFinished = nullptr;
  }
}

}  // namespace client
