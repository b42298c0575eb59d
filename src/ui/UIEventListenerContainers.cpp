// The panel binding's rows for the recycling containers: item clicks, long presses, fills and the
// buttons inside items reach the panel table as "OnSelectItem", "OnLongPressItem", "OnInitItem"
// and "OnSelectItemButton"; page views also report their current page.
#include "scripting/SceneObjectWrap.h"
#include "ui/InteractableUIHolder.h"
#include "ui/UIEventListener.h"

namespace client {

namespace {

// A null object travels as the empty LuaValue, so the argument keeps its place and the ones after
// it do not shift.
LuaValue ObjectArg(engine::SceneObject* object) {
  if (object == nullptr) return std::monostate{};
  return LuaClassOf<engine::SceneObject>::Wrap(object);
}

std::string NameOf(const engine::SceneObject* object) { return object != nullptr ? object->Name() : std::string(); }

// The holder's array as it is, or, without a holder, every such widget of the subtree.
template <class T>
std::vector<engine::Handle<T>> Gather(const engine::SceneObject& root, const InteractableUIHolder* holder,
                                      std::vector<engine::Handle<T>> InteractableUIHolder::*listed) {
  // A holder settles the matter even when its array is empty: the subtree is not searched as a
  // fallback. The vector is returned as a copy, so later changes to the holder do not reach the
  // caller.
  if (holder != nullptr) return holder->*listed;
  std::vector<engine::Handle<T>> found;
  // Handles are kept instead of raw pointers because RegisterContainers stores the result, and a
  // widget destroyed in the meantime must read as null.
  for (T* widget : root.GetComponentsInChildren<T>(true)) found.emplace_back(widget);
  return found;
}

}  // namespace

// Serves lists, page views and layout tables alike. The panel function gets the item, the
// container's name and the index: item 3 of a list named "Bag" arrives as (item, "Bag", 3). The
// name lets one panel function tell several containers apart.
void UIEventListener::OnSelectItem(engine::SceneObject* list, engine::SceneObject* item, int index) {
  if (Gated()) return;
  const LuaValues args{ObjectArg(item), NameOf(list), static_cast<double>(index)};
  bool failed = false;
  CallPanelFunc("OnSelectItem", args, &failed);
  // A call that reports failure ends here, so neither the click notice nor the guide hears of a
  // selection whose call failed.
  if (failed) return;
  NotifyClick(_PanelName);
  Guide(list, "OnSelectItem", args);
}

// A long press passes the same gate as a click but ends at the Lua call: failure is not checked,
// and no click notice or guide step follows.
void UIEventListener::OnLongPressItem(engine::SceneObject* list, engine::SceneObject* item, int index) {
  if (Gated()) return;
  CallPanelFunc("OnLongPressItem", {ObjectArg(item), NameOf(list), static_cast<double>(index)});
}

void UIEventListener::OnInitItem(engine::SceneObject* list, engine::SceneObject* item, int index) {
  // Not gated: a list filled before the panel opens its gate is still initialised.
  CallPanelFunc("OnInitItem", {ObjectArg(item), NameOf(list), static_cast<double>(index)});
}

void UIEventListener::OnSelectItemButton(engine::SceneObject* list, engine::SceneObject* button, int index) {
  if (Gated()) return;
  // The button's own name goes in ahead of the index, so a handler can tell the buttons of one
  // item apart: "Use" in item 3 of "Bag" arrives as (button, "Bag", "Use", 3).
  const LuaValues args{ObjectArg(button), NameOf(list), NameOf(button), static_cast<double>(index)};
  bool failed = false;
  CallPanelFunc("OnSelectItemButton", args, &failed);
  if (failed) return;
  NotifyClick(_PanelName);
  // The click notice goes out even for a null button; the guide step needs a real one.
  if (button != nullptr) Guide(list, "OnSelectItemButton", args);
}

void UIEventListener::OnDragablePageIndexChange(engine::SceneObject* view, engine::SceneObject* page, int index) {
  if (Gated()) return;
  CallPanelFunc("OnDragablePageIndexChange", {ObjectArg(page), NameOf(view), static_cast<double>(index)});
}

void UIEventListener::WirePageView(GDragablePageView& view) {
  // The callbacks capture a handle by value, not the listener's address. If the view outlives the
  // listener, Get() yields null and the callback does nothing. The other Wire methods rely on the
  // same pattern.
  const engine::Handle<UIEventListener> self = Self();
  // Page clicks share OnSelectItem with the lists. Each assignment replaces the callback that was
  // there, so wiring a view twice does not deliver its events twice.
  view._ClickPageItemCallBack = [self](engine::SceneObject* v, engine::SceneObject* page, int index) {
    if (UIEventListener* listener = self.Get()) listener->OnSelectItem(v, page, index);
  };
  view._PageItemInitCallBack = [self](engine::SceneObject* v, engine::SceneObject* page, int index) {
    if (UIEventListener* listener = self.Get()) listener->OnInitItem(v, page, index);
  };
  // Every page view reports the buttons inside its pages; the view's own flag decides the wiring.
  view._ClickPageItemButtonCallBack = [self](engine::SceneObject* v, engine::SceneObject* button, int index) {
    if (UIEventListener* listener = self.Get()) listener->OnSelectItemButton(v, button, index);
  };
  view._PageItemIndexChangeCallBack = [self](engine::SceneObject* v, engine::SceneObject* page, int index) {
    if (UIEventListener* listener = self.Get()) listener->OnDragablePageIndexChange(v, page, index);
  };
}

// Unlike the plain list rows, the tab list rows pass the list object itself instead of its name,
// followed by the item and two indexes, main before sub.
void UIEventListener::OnTabListSelectItem(engine::SceneObject* list, engine::SceneObject* item, int main, int sub) {
  if (Gated()) return;
  const LuaValues args{ObjectArg(list), ObjectArg(item), static_cast<double>(main), static_cast<double>(sub)};
  bool failed = false;
  CallPanelFunc("OnTabListSelectItem", args, &failed);
  if (failed) return;
  NotifyClick(_PanelName);
  Guide(list, "OnTabListSelectItem", args);
}

// Ungated like OnInitItem, so tab items can be filled while the gate is still closed.
void UIEventListener::OnTabListInitItem(engine::SceneObject* list, engine::SceneObject* item, int main, int sub) {
  CallPanelFunc("OnTabListInitItem", {ObjectArg(list), ObjectArg(item), static_cast<double>(main), static_cast<double>(sub)});
}

void UIEventListener::OnTabListItemButton(engine::SceneObject* list, engine::SceneObject* item, int main, int sub) {
  if (Gated()) return;
  bool failed = false;
  CallPanelFunc("OnTabListItemButton", {ObjectArg(list), ObjectArg(item), static_cast<double>(main), static_cast<double>(sub)}, &failed);
  // The click notice depends on the call succeeding, but this row reports nothing to the guide.
  if (!failed) NotifyClick(_PanelName);
}

void UIEventListener::WireTabList(GNewTabList& list) {
  const engine::Handle<UIEventListener> self = Self();
  list.ClickItemCallBack = [self](engine::SceneObject* l, engine::SceneObject* item, int main, int sub) {
    if (UIEventListener* listener = self.Get()) listener->OnTabListSelectItem(l, item, main, sub);
  };
  list.InitItemCallBack = [self](engine::SceneObject* l, engine::SceneObject* item, int main, int sub) {
    if (UIEventListener* listener = self.Get()) listener->OnTabListInitItem(l, item, main, sub);
  };
  list.ClickSubListItemButtonCallBack = [self](engine::SceneObject* l, engine::SceneObject* item, int main, int sub) {
    if (UIEventListener* listener = self.Get()) listener->OnTabListItemButton(l, item, main, sub);
  };
  // The flag is read once, at wiring time; turning it on later has no effect until the list is
  // wired again. These buttons come with a single index and so go to OnSelectItemButton, while the
  // sub-list buttons above carry main and sub.
  if (list.HasChildButton) {
    list.ClickItemButtonCallBack = [self](engine::SceneObject* l, engine::SceneObject* button, int index) {
      if (UIEventListener* listener = self.Get()) listener->OnSelectItemButton(l, button, index);
    };
  }
}

void UIEventListener::OnScrollWatched(engine::SceneObject* view, float value) {
  if (Gated()) return;
  CallPanelFunc("OnScroll", {NameOf(view), static_cast<double>(value)});
}

void UIEventListener::OnScaleChanged(engine::SceneObject* view, float scale) {
  if (Gated()) return;
  CallPanelFunc("OnScaleChanged", {NameOf(view), static_cast<double>(scale)});
}

void UIEventListener::WireLayoutTable(GNewLayoutTable& table) {
  const engine::Handle<UIEventListener> self = Self();
  table.ClickItemCallBack = [self](engine::SceneObject* t, engine::SceneObject* row, int index) {
    if (UIEventListener* listener = self.Get()) listener->OnSelectItem(t, row, index);
  };
  table.InitItemCallBack = [self](engine::SceneObject* t, engine::SceneObject* row, int index) {
    if (UIEventListener* listener = self.Get()) listener->OnInitItem(t, row, index);
  };
  if (table.HasChildButton) {
    table.ClickItemButtonCallBack = [self](engine::SceneObject* t, engine::SceneObject* button, int index) {
      if (UIEventListener* listener = self.Get()) listener->OnSelectItemButton(t, button, index);
    };
  }
}

void UIEventListener::WireList(GNewListBase& list) {
  const engine::Handle<UIEventListener> self = Self();
  list.ClickItemCallBack = [self](engine::SceneObject* l, engine::SceneObject* item, int index) {
    if (UIEventListener* listener = self.Get()) listener->OnSelectItem(l, item, index);
  };
  // Of the containers wired in these methods, only lists report long presses.
  list.LongPressCallBack = [self](engine::SceneObject* l, engine::SceneObject* item, int index) {
    if (UIEventListener* listener = self.Get()) listener->OnLongPressItem(l, item, index);
  };
  list.InitItemCallBack = [self](engine::SceneObject* l, engine::SceneObject* item, int index) {
    if (UIEventListener* listener = self.Get()) listener->OnInitItem(l, item, index);
  };
  if (list.HasChildButton) {
    list.ClickItemButtonCallBack = [self](engine::SceneObject* l, engine::SceneObject* button, int index) {
      if (UIEventListener* listener = self.Get()) listener->OnSelectItemButton(l, button, index);
    };
  }
}

// Each kind goes through the same steps: gather handles, store them, wire the ones still alive.
// The stored vectors are the record RemoveContainers works from, so a new kind needs a step in
// both methods. Gathering again replaces the vectors, so earlier widgets have to be released
// first.
void UIEventListener::RegisterContainers(const engine::SceneObject& root, const InteractableUIHolder* holder) {
  wiredLists_ = Gather(root, holder, &InteractableUIHolder::NewLists);
  for (const auto& l : wiredLists_) {
    if (GNewListBase* list = l.Get()) WireList(*list);
  }
  wiredPageViews_ = Gather(root, holder, &InteractableUIHolder::dragablePageViews);
  for (const auto& v : wiredPageViews_) {
    if (GDragablePageView* view = v.Get()) WirePageView(*view);
  }
  wiredTabLists_ = Gather(root, holder, &InteractableUIHolder::NewTabLists);
  for (const auto& t : wiredTabLists_) {
    if (GNewTabList* list = t.Get()) WireTabList(*list);
  }
  wiredLayoutTables_ = Gather(root, holder, &InteractableUIHolder::NewLayoutTables);
  for (const auto& t : wiredLayoutTables_) {
    if (GNewLayoutTable* table = t.Get()) WireLayoutTable(*table);
  }
  wiredWatchers_ = Gather(root, holder, &InteractableUIHolder::ScrollDrags);
  const engine::Handle<UIEventListener> self = Self();
  for (const auto& w : wiredWatchers_) {
    if (GScrollWatcher* watcher = w.Get()) {
      watcher->SetHandler([self](engine::SceneObject* view, float value) {
        if (UIEventListener* listener = self.Get()) listener->OnScrollWatched(view, value);
      });
    }
  }
}

void UIEventListener::RemoveContainers() {
  for (const auto& l : wiredLists_) {
    GNewListBase* list = l.Get();
    if (list == nullptr) continue;
    list->ClickItemCallBack = nullptr;
    list->LongPressCallBack = nullptr;
    list->InitItemCallBack = nullptr;
    // Cleared without asking HasChildButton, because the flag may have changed since the list was
    // wired.
    list->ClickItemButtonCallBack = nullptr;
  }
  // With the record emptied, a second call finds nothing to do.
  wiredLists_.clear();
  for (const auto& v : wiredPageViews_) {
    GDragablePageView* view = v.Get();
    if (view == nullptr) continue;
    view->_ClickPageItemCallBack = nullptr;
    view->_PageItemInitCallBack = nullptr;
    view->_ClickPageItemButtonCallBack = nullptr;
    view->_PageItemIndexChangeCallBack = nullptr;
  }
  wiredPageViews_.clear();
  for (const auto& t : wiredTabLists_) {
    GNewTabList* list = t.Get();
    if (list == nullptr) continue;
    list->ClickItemCallBack = nullptr;
    list->InitItemCallBack = nullptr;
    list->ClickSubListItemButtonCallBack = nullptr;
    list->ClickItemButtonCallBack = nullptr;
  }
  wiredTabLists_.clear();
  for (const auto& t : wiredLayoutTables_) {
    GNewLayoutTable* table = t.Get();
    if (table == nullptr) continue;
    table->ClickItemCallBack = nullptr;
    table->InitItemCallBack = nullptr;
    table->ClickItemButtonCallBack = nullptr;
  }
  wiredLayoutTables_.clear();
  for (const auto& w : wiredWatchers_) {
    if (GScrollWatcher* watcher = w.Get()) watcher->SetHandler(nullptr);
  }
  wiredWatchers_.clear();
}

// Wires one control by the name of its kind. The result tells whether the kind is handled here,
// not whether a component was found: a "GNewList" control without a list component still answers
// true.
bool UIEventListener::RegisterSingleContainer(std::string_view kind, engine::SceneObject& control, bool recursion) {
  // All three names lead to the same GNewListBase lookup, so the name need not match the exact
  // class.
  if (kind == "GNewListBase" || kind == "GNewList" || kind == "GNewListLoop") {
    if (recursion) {
      // The subtree includes the control itself.
      for (GNewListBase* list : control.GetComponentsInChildren<GNewListBase>(true)) WireList(*list);
    } else if (GNewListBase* list = control.GetComponent<GNewListBase>()) {
      WireList(*list);
    }
    return true;
  }
  if (kind == "GScaleScroll") {
    const engine::Handle<UIEventListener> self = Self();
    const auto wire = [self](GScaleScroll& view) {
      // The handle is copied again into the stored callback, which therefore refers to no local of
      // this function once it returns.
      view.onScaleChanged = [self](engine::SceneObject* o, float scale) {
        if (UIEventListener* listener = self.Get()) listener->OnScaleChanged(o, scale);
      };
    };
    if (recursion) {
      for (GScaleScroll* view : control.GetComponentsInChildren<GScaleScroll>(true)) wire(*view);
    } else if (GScaleScroll* view = control.GetComponent<GScaleScroll>()) {
      wire(*view);
    }
    return true;
  }
  return false;
}

}  // namespace client
