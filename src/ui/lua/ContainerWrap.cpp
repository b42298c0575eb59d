/*
 * Exposes the list, page, table and scroll containers to Lua. Small free functions adapt each
 * member call or field access to a plain function taking the component first, and LuaGlue turns
 * those into Lua entry points. Constant tables pair the entry points with the names scripts use,
 * one set of tables per class. ContainerWrap::Register hands each set to RegisterClass, which
 * looks the class up by name in BoundClasses and registers it together with its base. A new
 * operation therefore needs an adapter and a row in the table of each class that lists it.
 */
#include "ui/ContainerWrap.h"

#include <span>
#include <string_view>

#include "scripting/BoundClasses.h"
#include "scripting/LuaGlue.h"
#include "scripting/LuaScriptMgr.h"
#include "scripting/SceneObjectWrap.h"
#include "scripting/UiClassesWrap.h"
#include "ui/containers/GDragablePageView.h"
#include "ui/containers/GNewListLoop.h"
#include "ui/containers/GNewTableBase.h"
#include "ui/containers/GScaleScroll.h"

namespace client {

// Defines how a container pointer becomes a Lua object. The class name is turned into the lookup
// string by #Cls, so the C++ name must match the name known to BoundClasses: GNewList looks up
// "GNewList". Renaming a class here without renaming its bound entry breaks the lookup, and the
// compiler does not notice.
#define CLIENT_CONTAINER_LUA_CLASS_BODY(Cls)                                                   \
  const HostClass& LuaClassOf<Cls>::Type() { return BoundClasses::Get(#Cls); }                  \
  HostObject LuaClassOf<Cls>::Wrap(Cls* component) { return ComponentWrap::Wrap(component); }
CLIENT_CONTAINER_LUA_CLASS_BODY(GNewGridBase)
CLIENT_CONTAINER_LUA_CLASS_BODY(GNewListBase)
CLIENT_CONTAINER_LUA_CLASS_BODY(GNewList)
CLIENT_CONTAINER_LUA_CLASS_BODY(GNewListLoop)
CLIENT_CONTAINER_LUA_CLASS_BODY(GDragablePageView)
CLIENT_CONTAINER_LUA_CLASS_BODY(GNewTableBase)
CLIENT_CONTAINER_LUA_CLASS_BODY(GNewTabList)
CLIENT_CONTAINER_LUA_CLASS_BODY(GNewLayoutTable)
CLIENT_CONTAINER_LUA_CLASS_BODY(GScaleScroll)
#undef CLIENT_CONTAINER_LUA_CLASS_BODY

namespace {

// Every list operation is virtual, so one set of functions serves each class that lists it.
void Repaint(GNewGridBase* self) { self->Repaint(); }
// Columns come first, then rows; the script's argument order is the same.
void SetPageSize(GNewGridBase* self, int cols, int rows) { self->SetPageSize(cols, rows); }
int GetItemCount(GNewGridBase* self) { return self->ItemCount(); }
int GetPageWidth(GNewGridBase* self) { return self->PageWidth(); }
void SetPageWidth(GNewGridBase* self, int v) { self->SetPageWidth(v); }
int GetPageHeight(GNewGridBase* self) { return self->PageHeight(); }
void SetPageHeight(GNewGridBase* self, int v) { self->SetPageHeight(v); }

// From here the adapters take GNewListBase, the level that adds items, selection and scrolling to
// the grid operations above.
engine::SceneObject* GetItem(GNewListBase* self, int index) { return self->GetItem(index); }
void SetItemCount(GNewListBase* self, int count) { self->SetItemCount(count); }
void SetSelection(GNewListBase* self, int index) { self->SetSelection(index); }
void SetManualSelection(GNewListBase* self, int index, bool on) { self->SetManualSelection(index, on); }
void EnableScroll(GNewListBase* self, bool enable) { self->EnableScroll(enable); }
void RefreshItem(GNewListBase* self, int index) { self->RefreshItem(index); }
void AddItem(GNewListBase* self, int index, int count) { self->AddItem(index, count); }
void RemoveItem(GNewListBase* self, int index, int count) { self->RemoveItem(index, count); }
void ScrollToStep(GNewListBase* self, int step) { self->ScrollToStep(step); }
// SingleSelect is a plain member, so reading and writing it from Lua runs no further list code. A
// script that changes it must call a list operation itself if something has to follow.
bool GetSingleSelect(GNewListBase* self) { return self->SingleSelect; }
void SetSingleSelect(GNewListBase* self, bool v) { self->SingleSelect = v; }

bool IsListItemVisible(GNewListLoop* self, int index, float err) { return self->IsListItemVisible(index, err); }
float GetPreOutLook(GNewListLoop* self) { return self->PreOutLook; }
// Only stores the number; no repaint is requested here, so the value matters when the list next
// reads it.
void SetPreOutLook(GNewListLoop* self, float v) { self->PreOutLook = v; }

void SetPageItemCount(GDragablePageView* self, int count) { self->SetPageItemCount(count); }
void ChangePageIndex(GDragablePageView* self, int index) { self->ChangePageIndex(index); }
void ChangePageIndexRightNow(GDragablePageView* self, int index) { self->ChangePageIndexRightNow(index); }
void SetTimeInterval(GDragablePageView* self, float seconds) { self->SetTimeInterval(seconds); }

// The Table, Tab and Layout prefixes keep these names apart from the list adapters above. The
// address of each adapter is a template argument in the tables below, and an overloaded name such
// as &ScrollToStep could be ambiguous there.
int TableItemCount(GNewTableBase* self) { return self->ItemCount(); }
void TableScrollToStep(GNewTableBase* self, int index) { self->ScrollToStep(index); }
void TableSetItemCount(GNewTableBase* self, int count) { self->SetItemCount(count); }
engine::SceneObject* TableGetItem(GNewTableBase* self, int index) { return self->GetItem(index); }
void TableEnableScroll(GNewTableBase* self, bool enable) { self->EnableScroll(enable); }
void TablePlayEffect(GNewTableBase* self) { self->PlayEffect(); }
int MainSelected(GNewTabList* self) { return self->MainSelected(); }
int SubSelected(GNewTabList* self) { return self->SubSelected(); }
int LastMainSelected(GNewTabList* self) { return self->LastMainSelected(); }
int LastSubSelected(GNewTabList* self) { return self->LastSubSelected(); }
// The short form fixes the second argument to true, so OpenTab(3) from a script does the same as
// OpenTab(3, true). Two separately named adapters are needed because one function pointer cannot
// carry a default argument.
void OpenTab(GNewTabList* self, int count) { self->OpenTab(count, true); }
void OpenTabRepositioned(GNewTabList* self, int count, bool needRepos) { self->OpenTab(count, needRepos); }
void CloseTab(GNewTabList* self) { self->CloseTab(); }
void TabSelectItem(GNewTabList* self, int main, int sub) { self->SelectItem(main, sub); }
void TabSetSelection(GNewTabList* self, int main, int sub) { self->SetSelection(main, sub); }

// The handle is unwrapped to a raw pointer for Lua, and the setter below assigns a raw pointer
// back into the handle.
engine::ui::RectTransform* GetPoolNode(GNewLayoutTable* self) { return self->poolNode.Get(); }
void SetPoolNode(GNewLayoutTable* self, engine::ui::RectTransform* node) { self->poolNode = node; }
int LayoutMainSelected(GNewLayoutTable* self) { return self->MainSelected(); }
// Layout tables add and remove by index alone, whereas the list versions also take a count.
void LayoutAddItem(GNewLayoutTable* self, int index) { self->AddItem(index); }
void LayoutRemoveItem(GNewLayoutTable* self, int index) { self->RemoveItem(index); }
void LayoutSelectItem(GNewLayoutTable* self, int index) { self->SelectItem(index); }
void LayoutRefreshItem(GNewLayoutTable* self, int index) { self->RefreshItem(index); }

void CenterOnPos(GScaleScroll* self, glm::vec2 pos) { self->CenterOnPos(pos); }

// The method and field tables start here. The string is the name scripts call, and it can differ
// from the adapter's name: "AddItem" below leads to LayoutAddItem. Changing a string breaks
// scripts, while renaming an adapter does not.
const LuaMethod kScaleScrollMethods[] = {
    {"CenterOnPos", &LuaGlue::Method<&CenterOnPos>},
};
// The last two rows reuse the GNewTableBase adapters, which works because a layout table is also a
// table base.
const LuaMethod kLayoutTableMethods[] = {
    {"AddItem", &LuaGlue::Method<&LayoutAddItem>},
    {"RemoveItem", &LuaGlue::Method<&LayoutRemoveItem>},
    {"SelectItem", &LuaGlue::Method<&LayoutSelectItem>},
    {"RefreshItem", &LuaGlue::Method<&LayoutRefreshItem>},
    {"SetItemCount", &LuaGlue::Method<&TableSetItemCount>},
    {"ScrollToStep", &LuaGlue::Method<&TableScrollToStep>},
};
// A null setter means the field has no write function: poolNode can be read and assigned,
// MainSelected only read.
const LuaField kLayoutTableFields[] = {
    {"poolNode", &LuaGlue::Getter<"poolNode", &GetPoolNode>, &LuaGlue::Setter<"poolNode", &SetPoolNode>},
    {"MainSelected", &LuaGlue::Getter<"MainSelected", &LayoutMainSelected>, nullptr},
};
const LuaMethod kTableMethods[] = {
    {"ScrollToStep", &LuaGlue::Method<&TableScrollToStep>},
    {"SetItemCount", &LuaGlue::Method<&TableSetItemCount>},
    {"GetItem", &LuaGlue::Method<&TableGetItem>},
    {"EnableScroll", &LuaGlue::Method<&TableEnableScroll>},
    {"PlayEffect", &LuaGlue::Method<&TablePlayEffect>},
};
const LuaField kTableFields[] = {
    {"ItemCount", &LuaGlue::Getter<"ItemCount", &TableItemCount>, nullptr},
};
// OpenTab is the one row using Overloads: it offers both adapters under a single Lua name, and the
// call's arguments decide which runs.
const LuaMethod kTabListMethods[] = {
    {"SetItemCount", &LuaGlue::Method<&TableSetItemCount>},
    {"OpenTab", &LuaGlue::Overloads<&OpenTab, &OpenTabRepositioned>},
    {"CloseTab", &LuaGlue::Method<&CloseTab>},
    {"SelectItem", &LuaGlue::Method<&TabSelectItem>},
    {"PlayEffect", &LuaGlue::Method<&TablePlayEffect>},
    {"SetSelection", &LuaGlue::Method<&TabSetSelection>},
};
// All four are read-only; scripts move the selection through SelectItem or SetSelection instead.
const LuaField kTabListFields[] = {
    {"MainSelected", &LuaGlue::Getter<"MainSelected", &MainSelected>, nullptr},
    {"SubSelected", &LuaGlue::Getter<"SubSelected", &SubSelected>, nullptr},
    {"LastMainSelected", &LuaGlue::Getter<"LastMainSelected", &LastMainSelected>, nullptr},
    {"LastSubSelected", &LuaGlue::Getter<"LastSubSelected", &LastSubSelected>, nullptr},
};
const LuaMethod kPageViewMethods[] = {
    {"SetPageItemCount", &LuaGlue::Method<&SetPageItemCount>},
    {"ChangePageIndex", &LuaGlue::Method<&ChangePageIndex>},
    {"ChangePageIndexRightNow", &LuaGlue::Method<&ChangePageIndexRightNow>},
    {"SetTimeInterval", &LuaGlue::Method<&SetTimeInterval>},
};
const LuaMethod kGridMethods[] = {
    {"Repaint", &LuaGlue::Method<&Repaint>},
    {"SetPageSize", &LuaGlue::Method<&SetPageSize>},
};
// ItemCount has no setter because the count is changed through the SetItemCount method of the list
// classes. The page sizes can be written singly here or together through SetPageSize.
const LuaField kGridFields[] = {
    {"ItemCount", &LuaGlue::Getter<"ItemCount", &GetItemCount>, nullptr},
    {"PageWidth", &LuaGlue::Getter<"PageWidth", &GetPageWidth>, &LuaGlue::Setter<"PageWidth", &SetPageWidth>},
    {"PageHeight", &LuaGlue::Getter<"PageHeight", &GetPageHeight>, &LuaGlue::Setter<"PageHeight", &SetPageHeight>},
};
const LuaMethod kListBaseMethods[] = {
    {"GetItem", &LuaGlue::Method<&GetItem>},
    {"SetItemCount", &LuaGlue::Method<&SetItemCount>},
    {"SetSelection", &LuaGlue::Method<&SetSelection>},
    {"SetManualSelection", &LuaGlue::Method<&SetManualSelection>},
    {"EnableScroll", &LuaGlue::Method<&EnableScroll>},
    {"RefreshItem", &LuaGlue::Method<&RefreshItem>},
    {"AddItem", &LuaGlue::Method<&AddItem>},
    {"RemoveItem", &LuaGlue::Method<&RemoveItem>},
    {"ScrollToStep", &LuaGlue::Method<&ScrollToStep>},
};
const LuaField kListBaseFields[] = {
    {"SingleSelect", &LuaGlue::Getter<"SingleSelect", &GetSingleSelect>, &LuaGlue::Setter<"SingleSelect", &SetSingleSelect>},
};
// Repeats some rows of kListBaseMethods with the same adapters, so editing one adapter changes
// what both classes do.
const LuaMethod kListMethods[] = {
    {"SetItemCount", &LuaGlue::Method<&SetItemCount>},
    {"RefreshItem", &LuaGlue::Method<&RefreshItem>},
    {"AddItem", &LuaGlue::Method<&AddItem>},
    {"RemoveItem", &LuaGlue::Method<&RemoveItem>},
};
// Mixes adapters from three levels: Repaint takes the grid base, IsListItemVisible the loop list
// itself, and the others the list base.
const LuaMethod kLoopMethods[] = {
    {"SetItemCount", &LuaGlue::Method<&SetItemCount>},
    {"Repaint", &LuaGlue::Method<&Repaint>},
    {"RefreshItem", &LuaGlue::Method<&RefreshItem>},
    {"AddItem", &LuaGlue::Method<&AddItem>},
    {"RemoveItem", &LuaGlue::Method<&RemoveItem>},
    {"ScrollToStep", &LuaGlue::Method<&ScrollToStep>},
    {"IsListItemVisible", &LuaGlue::Method<&IsListItemVisible>},
};
const LuaField kLoopFields[] = {
    {"PreOutLook", &LuaGlue::Getter<"PreOutLook", &GetPreOutLook>, &LuaGlue::Setter<"PreOutLook", &SetPreOutLook>},
};

// One name yields the type, its Lua path and its base, so the string passed in must be one
// BoundClasses knows. The spans point at file-level constant tables, which live as long as the
// program, so they stay valid if kept after this call.
void RegisterClass(lua_State* L, std::string_view name, std::span<const LuaMethod> methods, std::span<const LuaField> fields) {
  const HostClass& type = BoundClasses::Get(name);
  LuaScriptMgr::RegisterLib(L, BoundClasses::LuaPath(type), type, methods, fields, type.base);
}

}  // namespace

// The grid, list and table bases are registered ahead of the classes that reuse their adapters.
// Keep that order when adding a class, as each registration also passes on its base type.
void ContainerWrap::Register(lua_State* L) {
  RegisterClass(L, "GNewGridBase", kGridMethods, kGridFields);
  RegisterClass(L, "GNewListBase", kListBaseMethods, kListBaseFields);
  // The empty braces mean the class adds no fields of its own.
  RegisterClass(L, "GNewList", kListMethods, {});
  RegisterClass(L, "GNewListLoop", kLoopMethods, kLoopFields);
  RegisterClass(L, "GDragablePageView", kPageViewMethods, {});
  RegisterClass(L, "GNewTableBase", kTableMethods, kTableFields);
  RegisterClass(L, "GNewTabList", kTabListMethods, kTabListFields);
  RegisterClass(L, "GNewLayoutTable", kLayoutTableMethods, kLayoutTableFields);
  RegisterClass(L, "GScaleScroll", kScaleScrollMethods, {});
}

}  // namespace client
