// Placeholder of the configuration records other subsystems own (close-up camera settings): keeps each child element of the root as
// name -> its "value" attribute (or its text). Malformed XML raises std::runtime_error, as the
// owners' parsers do, so the readers' error paths run.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace client {

class XmlTextRecord {
 public:
  void DefaultValue() { values_.clear(); }
  bool ParseFromXmlString(std::string_view content) { return ParseSection(content, {}); }
  // The root's keys, then, when `section` is given and the root has such a child, that child's
  // keys over them; false when the section is missing.
  bool ParseSection(std::string_view content, std::string_view section);
  // "" when the key is absent.
  std::string Get(std::string_view key) const;
  std::size_t Size() const { return values_.size(); }

 private:
  std::map<std::string, std::string, std::less<>> values_;
};


// Near-camera settings per profession: the child "<Prof{n}>" holds the keys of profession n.
class PlayerNearCameraConfig {
 public:
  void DefaultValue(int prof) {
    prof_ = prof;
    record_.DefaultValue();
  }
  bool ParseFromXmlString(std::string_view content, int prof);
  int Prof() const { return prof_; }
  std::string Get(std::string_view key) const { return record_.Get(key); }

 private:
  int prof_ = 0;
  XmlTextRecord record_;
};

}  // namespace client
