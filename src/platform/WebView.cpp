/*
 * Stands in for a browser by recording the calls made on it and replaying scripted events per
 * address. SetFixture turns JSON into a table from address to event list, shared by all views of
 * the process. Load looks its address up there and queues the events it finds, and Update later
 * hands them to whichever listeners are set. Without calls to Update, no queued event is
 * delivered.
 */
#include "platform/WebView.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace platform {
namespace {

using ReplayedEvent = DesktopWebView::ReplayedEvent;

std::map<std::string, std::vector<ReplayedEvent>>& Fixture() {
  static std::map<std::string, std::vector<ReplayedEvent>> fixture;
  return fixture;
}

// Until a fixture is given, the first load reads the packaged text "webview", when there is one.
bool& FixtureGiven() {
  static bool given = false;
  return given;
}

// A missing key reads as empty text, while a value of another type throws. The throw is meant for
// the catch in SetFixture, which refuses the whole fixture.
std::string Text(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) return {};
  if (!it->is_string()) throw std::runtime_error(std::string("'") + key + "' is not a text");
  return it->get<std::string>();
}

}  // namespace

void DesktopWebView::Load(const std::string& url) {
  Record("Load " + url);
  url_ = url;
  if (!FixtureGiven()) {
    // Set before the text is read, so a missing or unreadable one is tried once and not again at
    // each load.
    FixtureGiven() = true;
    if (const auto text = GetEngine().GetResources().LoadText("webview")) {
      const nlohmann::json fixture = nlohmann::json::parse(*text, nullptr, false);
      if (fixture.is_discarded()) {
        engine::Log::Error("web view fixture refused: webview is no JSON");
      } else {
        SetFixture(fixture);
      }
    }
  }
  const auto it = Fixture().find(url);
  // An address without a script raises no events at all, not even a failed completion; url_ has
  // changed all the same.
  if (it == Fixture().end()) return;
  // A browser answers later, never inside the load call: the events wait for the next frame.
  pending_.insert(pending_.end(), it->second.begin(), it->second.end());
}

void DesktopWebView::Update() {
  if (pending_.empty()) return;
  // Taken first: a listener may load another page, which queues that page's events.
  const std::vector<ReplayedEvent> events = std::move(pending_);
  // A moved-from vector has no promised content, so it is emptied explicitly before listeners can
  // add to it.
  pending_.clear();
  for (const ReplayedEvent& e : events) {
    if (e.kind == "begin") {
      // Reports url_ as it stands at delivery, which is the address of the latest load.
      RaiseLoadBegun(url_);
    } else if (e.kind == "complete") {
      RaiseLoadCompleted(e.success, e.text);
    } else if (e.kind == "message") {
      RaiseMessage(e.message);
    } else {
      // Only "javascript" can arrive here, since SetFixture refuses kinds other than the four it
      // knows.
      RaiseJavaScriptFinished(e.text);
    }
  }
}

void DesktopWebView::LoadHTMLString(const std::string& html, const std::string& baseUrl) {
  // Records the size of the page, not its text, and queues no events.
  Record("LoadHTMLString " + baseUrl + " " + std::to_string(html.size()));
  url_ = baseUrl;
}

void DesktopWebView::Show(bool fade, int edge, float duration) {
  // The flag prints as 1 or 0 and the duration with six places: Show(true, 0, 0.25f) gives "Show 1
  // 0 0.250000".
  Record("Show " + std::to_string(fade) + " " + std::to_string(edge) + " " + std::to_string(duration));
  shown_ = true;
}

void DesktopWebView::Hide(bool fade, int edge, float duration) {
  Record("Hide " + std::to_string(fade) + " " + std::to_string(edge) + " " + std::to_string(duration));
  shown_ = false;
}

void DesktopWebView::SetInsets(const WebViewInsets& insets) {
  Record("SetInsets " + std::to_string(insets.top) + " " + std::to_string(insets.left) + " " + std::to_string(insets.bottom) +
         " " + std::to_string(insets.right));
  insets_ = insets;
}

// An event without a listener is dropped; this holds for the three methods below as well.
void DesktopWebView::RaiseLoadBegun(const std::string& url) const {
  if (OnLoadBegun) OnLoadBegun(url);
}
void DesktopWebView::RaiseLoadCompleted(bool success, const std::string& error) const {
  if (OnLoadCompleted) OnLoadCompleted(success, error);
}
void DesktopWebView::RaiseJavaScriptFinished(const std::string& result) const {
  if (OnJavaScriptFinished) OnJavaScriptFinished(result);
}
void DesktopWebView::RaiseMessage(const WebViewMessage& message) const {
  if (OnMessage) OnMessage(message);
}

// Builds the table aside and installs it only when every entry was accepted. One bad entry refuses
// everything and also empties the earlier table. The given mark stays set even then, so a later
// Load does not fall back to the packaged text.
void DesktopWebView::SetFixture(const nlohmann::json& fixture) {
  FixtureGiven() = true;
  std::map<std::string, std::vector<ReplayedEvent>> parsed;
  try {
    if (!fixture.is_object()) throw std::runtime_error("the fixture is not an object of addresses");
    for (const auto& [url, list] : fixture.items()) {
      if (!list.is_array()) throw std::runtime_error("the events of " + url + " are not a list");
      std::vector<ReplayedEvent>& events = parsed[url];
      for (const nlohmann::json& item : list) {
        if (!item.is_object()) throw std::runtime_error("an event of " + url + " is not an object");
        ReplayedEvent e;
        e.kind = Text(item, "event");
        if (e.kind == "complete") {
          // Counts as a success when the key is absent; a value that is not a boolean throws and
          // refuses the fixture.
          e.success = item.value("success", true);
          e.text = Text(item, "error");
        } else if (e.kind == "javascript") {
          e.text = Text(item, "result");
        } else if (e.kind == "message") {
          e.message.path = Text(item, "path");
          for (const nlohmann::json& pair : item.value("args", nlohmann::json::array())) {
            // ["code", "200"] is accepted, but ["code", 200] is not: numbers must be written as
            // texts. Pairs keep their order, and repeated names are all kept.
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
              throw std::runtime_error("an argument of " + url + " is not a [name, value] pair of texts");
            }
            e.message.args.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
          }
        } else if (e.kind != "begin") {
          throw std::runtime_error("unknown event '" + e.kind + "' for " + url);
        }
        events.push_back(std::move(e));
      }
    }
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("web view fixture refused: ") + error.what());
    Fixture().clear();
    return;
  }
  Fixture() = std::move(parsed);
}

// The next Load reads the packaged text again. Events already queued in a view are still
// delivered.
void DesktopWebView::ClearFixture() {
  Fixture().clear();
  FixtureGiven() = false;
}

}  // namespace platform
