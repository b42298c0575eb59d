// The item component every list and table clones from its template: it remembers its position,
// names itself after it, and turns pointer events into the item callbacks of its container
// (click, long press, a button inside the item). Items are recycled, not reset.
#pragma once

#include <functional>
#include <optional>

#include "engine/ui/ControlEvent.h"
#include "engine/ui/EventHandlers.h"
#include "ui/GNewUIBase.h"
#include "ui/LongPressTimer.h"

namespace client {

class GListItem : public GBase,
                  public engine::ui::PointerClickHandler,
                  public engine::ui::PointerDownHandler,
                  public engine::ui::PointerUpHandler {
 public:
  using ItemDelegate = std::function<void(engine::SceneObject*, int)>;

  bool TicksEachFrame() const override { return true; }

  int index = 0;

  // The item component of the object, added when it has none.
  static GListItem& Get(engine::SceneObject& object);

  ItemDelegate& OnItemInit() { return _onItemInit; }
  ItemDelegate& OnItemClick() { return _onItemClick; }
  ItemDelegate& OnItemLongPress() { return _onItemLongPress; }
  const ItemDelegate& OnItemClickButton() const { return _onItemClickButton; }
  // Also wires the buttons inside the item, the first time.
  void SetOnItemClickButton(ItemDelegate handler);
  engine::ui::ControlEvent<bool>& OnItemSelected() { return _OnItemSelected; }
  engine::ui::ControlEvent<bool>& OnItemSelectedInv() { return _OnItemSelectedInv; }

  bool IsOn() const { return _isOn; }
  // Raises both selection events on every write, also when the value stays.
  void SetIsOn(bool on);
  void UpdateItem(int newIndex, bool is_need_init);
  void SetPosition(float x, float y);
  void PlayTween(float delay) { (void)delay; }
  void StopTween() {}
  void InitChildButtons();
  // Every client and engine button below `root`, inactive ones included, also reports its clicks
  // to `clicked` with its own object.
  static void WireChildButtons(engine::SceneObject& root, const std::function<void(engine::SceneObject*)>& clicked);
  void OnItemButtonClicked(engine::SceneObject* button);
  bool IsTimingPress() const { return _press.IsTiming(); }

  void OnPointerClick(engine::ui::PointerEventData& eventData) override;
  void OnPointerDown(engine::ui::PointerEventData& eventData) override;
  void OnPointerUp(engine::ui::PointerEventData& eventData) override;

 protected:
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  ItemDelegate _onItemInit, _onItemClick, _onItemLongPress, _onItemClickButton;
  engine::ui::ControlEvent<bool> _OnItemSelected, _OnItemSelectedInv;
  LongPressTimer _press;
  bool _isOn = false;
  bool _childButtonsWired = false;
};

}  // namespace client
