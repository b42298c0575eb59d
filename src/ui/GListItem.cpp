/*
 * Represents one entry of a list and reports clicks, long presses and child button clicks together
 * with its current index. UpdateItem gives the item its index and name, and handlers read that
 * index when the event happens, so an item reused for another row reports the new row. Child
 * buttons are wired on the first SetOnItemClickButton call and lead to OnItemButtonClicked.
 */
#include "ui/GListItem.h"

#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/StandaloneInputModule.h"
#include "ui/GButton.h"

namespace client {

namespace ui = engine::ui;

GListItem& GListItem::Get(engine::SceneObject& object) {
  if (GListItem* item = object.GetComponent<GListItem>()) return *item;
  return object.AddComponent<GListItem>();
}

void GListItem::SetOnItemClickButton(ItemDelegate handler) {
  _onItemClickButton = std::move(handler);
  // Wiring happens once, since the wired callbacks look up _onItemClickButton at click time; a
  // later handler takes over without touching the buttons. Buttons added below the item after the
  // first call are not wired.
  if (!_childButtonsWired) InitChildButtons();
}

void GListItem::SetIsOn(bool on) {
  // The events fire even if the value is unchanged, with the second receiving the opposite: on =
  // true sends true and then false.
  _isOn = on;
  _OnItemSelected.Invoke(on);
  _OnItemSelectedInv.Invoke(!on);
}

void GListItem::UpdateItem(int newIndex, bool is_need_init) {
  index = newIndex;
  // A refill gives most items the name they have already; renaming them anyway would tell every
  // index of objects by name that it is stale.
  std::string name = "item-" + std::to_string(newIndex);
  if (GetSceneObject().Name() != name) GetSceneObject().SetName(std::move(name));
  // The index and name are already updated here, so the init handler sees the item in its new
  // role.
  if (is_need_init && _onItemInit) _onItemInit(&GetSceneObject(), newIndex);
}

void GListItem::SetPosition(float x, float y) { RectTrans().SetAnchoredPosition({x, y}); }

void GListItem::InitChildButtons() {
  _childButtonsWired = true;
  const engine::Handle<GListItem> self(this);
  WireChildButtons(GetSceneObject(), [self](engine::SceneObject* clicked) {
    if (GListItem* item = self.Get()) item->OnItemButtonClicked(clicked);
  });
}

// Each call adds another layer to the same buttons, so calling it twice for one root reports every
// click twice; InitChildButtons relies on its flag to avoid that.
void GListItem::WireChildButtons(engine::SceneObject& root, const std::function<void(engine::SceneObject*)>& clicked) {
  for (GButton* button : root.GetComponentsInChildren<GButton>(true)) {
    // Appended to whatever the button already does.
    button->OnClick = [clicked, previous = button->OnClick](engine::SceneObject* object) {
      if (previous) previous(object);
      clicked(object);
    };
  }
  for (ui::Button* button : root.GetComponentsInChildren<ui::Button>(true)) {
    const engine::Handle<ui::Button> control(button);
    // This listener receives no argument, so the clicked object is found through a handle that
    // turns null if the button is destroyed.
    button->OnClick().AddListener([clicked, control] {
      if (ui::Button* b = control.Get()) clicked(&b->GetSceneObject());
    });
  }
}

void GListItem::OnItemButtonClicked(engine::SceneObject* button) {
  if (_onItemClickButton) _onItemClickButton(button, index);
}

void GListItem::OnPointerDown(ui::PointerEventData& eventData) {
  _press.Start(eventData.pointerId);
  if (ui::EventSystem* system = ui::EventSystem::Current(GetEngine())) system->SetSelectedGameObject(&GetSceneObject());
}

void GListItem::OnPointerUp(ui::PointerEventData& eventData) {
  _press.Release(eventData.pointerId);
}

void GListItem::OnPointerClick(ui::PointerEventData&) {
  if (_onItemClick) _onItemClick(&GetSceneObject(), index);
}

void GListItem::Update() {
  // Tick stands first in the condition so the press keeps advancing even when no long-press
  // handler is set.
  if (_press.Tick(GetEngine()) && _onItemLongPress) _onItemLongPress(&GetSceneObject(), index);
}

void GListItem::OnDisable() {
  _press.Stop();
}

void GListItem::OnDestroy() {
  // Dropping the handlers also releases whatever they captured.
  _onItemInit = nullptr;
  _onItemClick = nullptr;
  _onItemClickButton = nullptr;
}

}  // namespace client
