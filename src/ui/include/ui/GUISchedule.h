// A panel's timeline of delayed one-shot events (a tween, an effect, a sound, a shake, a Lua
// callback), ticked by the panel's listener. Ids are unique across every panel of the process, so
// the scripts can cancel one event anywhere, or a whole group by its key.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "scripting/LuaValue.h"

namespace engine {
class Animation;
}

namespace client {

class TweenGroupPlayer;

enum class UEEventType { PlayTween = 0, UIFx = 1, SetActive = 2, ShakeScreen = 3, PlayAnim = 4, Lua = 5, UISound = 6 };

struct TLEvent {
  explicit TLEvent(UEEventType type) : EvtType(type) {}
  virtual ~TLEvent() = default;
  virtual void Run() = 0;

  float StartTime = 0.0f;
  int KeyID = 0;
  UEEventType EvtType;
  std::optional<std::string> KeyName;  // absent: added without a key
  std::uint64_t visitedTick = 0;
};

class GUISchedule {
 public:
  static constexpr int COUNT_LIMIT = 999;

  int AddPlayTween(const std::optional<std::string>& key, float delay, TweenGroupPlayer* player, std::string id);
  int AddPlayFx(const std::optional<std::string>& key, float delay, std::string path, engine::Transform* holder,
                engine::Transform* target, engine::SceneObject* clipper, float lifeTime, int orderOffset);
  int AddSetActive(const std::optional<std::string>& key, float delay, engine::SceneObject* object, bool state);
  int AddShake(const std::optional<std::string>& key, float delay, float magnitude, float lifeTime);
  int AddPlayAnim(const std::optional<std::string>& key, float delay, engine::Animation* animation, std::string clipName);
  int AddLuaCB(const std::optional<std::string>& key, float delay, LuaFunctionPtr function);
  int AddPlaySound(const std::optional<std::string>& key, float delay, std::string path);

  void CloseEvent(int id);
  void CloseSchedule(const std::optional<std::string>& key);
  void Clear() { _AllEvents.clear(); }
  void SetTag(std::string tag) { _Tag = std::move(tag); }
  const std::string& Tag() const { return _Tag; }
  void Tick(float deltaSeconds);
  std::size_t Count() const { return _AllEvents.size(); }

  // The last id handed out, for tests of the wrap.
  static void SetLastId(int id) { uniID = id; }

 private:
  int Add(const std::optional<std::string>& key, float delay, std::unique_ptr<TLEvent> event);

  // Shared so that an event whose own action clears the schedule lives until its run returns.
  std::vector<std::shared_ptr<TLEvent>> _AllEvents;
  std::uint64_t tick_ = 0;
  std::string _Tag;
  static inline int uniID = 0;
};

}  // namespace client
