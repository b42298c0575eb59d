// Keeps panel content out of a display notch: learns the paddings once (the platform's notch,
// confirmed or changed by the scripts' "ConfirmSafeArea"), converts them to canvas units and moves
// the sub-panel edges of every registered panel inward on the sides they are anchored to, again
// on each orientation change (left and right swap for landscape-right).
#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/SystemInfo.h"
#include "engine/ui/RectTransform.h"
#include "ui/GNewUIBase.h"

namespace client {

class InteractableUIHolder;

class UISizeAdapter : public GNewUIBase {
 public:
  bool TicksEachFrame() const override { return true; }

  static UISizeAdapter* Instance() { return instance_.Get(); }

  engine::Handle<engine::ui::RectTransform> ThisPanel;

  void Register(engine::SceneObject* panel);
  void UnRegister(engine::SceneObject* panel);
  void ChangeDevice();
  glm::vec4 GetSafePadding() const;
  glm::vec4 CurSafePadding() const;
  void SetCurSafePadding(const glm::vec4& padding);
  bool ShouldBeEnable() const { return Enabled(); }
  int MaxCleanCount() const { return _MaxCleanCount; }
  std::size_t KnownCount() const { return _KnownUI.size(); }
  bool FirstRun() const { return _FirstRun; }

  static void DeclareFields(engine::FieldList<UISizeAdapter>& fields);

 protected:
  void Awake() override;
  void OnSafeInit() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void LearnPaddings();
  void ApplyPaddings();
  void SweepDestroyed();
  void Adapt(InteractableUIHolder& holder, const glm::vec4& padding) const;

  static inline engine::Handle<UISizeAdapter> instance_;
  std::array<glm::vec4, 2> _SafePadding{glm::vec4(0.0f), glm::vec4(0.0f)};
  engine::ScreenOrientation _curScreenOri = engine::ScreenOrientation::Unknown;
  bool _FirstRun = true;
  glm::vec4 _LastUsingSafePadding{0.0f};
  std::vector<engine::Handle<InteractableUIHolder>> _KnownUI;
  int _MaxCleanCount = 40;
};

}  // namespace client
