/*
 * Connects GButton clicks to Lua functions. RegisterCall stores a record of object, owner table,
 * function and data, and hooks the button; a click then reaches OnClicked, which calls the records
 * for that object in order of registration. UnRegisterCall removes the record but leaves the hook,
 * which finds nothing to call until another record is added.
 */
#include "ui/GNewUICallBack.h"

#include <algorithm>
#include <exception>

#include "core/NiloDebuger.h"
#include "scripting/LuaFunction.h"
#include "scripting/LuaTable.h"
#include "scripting/SceneObjectWrap.h"
#include "ui/GButton.h"

namespace client {

namespace {

// A missing owner matches only another missing owner; real tables are compared with Equals, not by
// pointer.
bool SameTable(const LuaTablePtr& a, const LuaTablePtr& b) {
  if (a == nullptr || b == nullptr) return a == b;
  return a->Equals(*b);
}

}  // namespace

// Dereferences both clicks and function, so callers check them before coming here.
std::vector<GNewUICallBack::LuaCallSt>::iterator GNewUICallBack::Find(engine::SceneObject* go, const LuaTablePtr& owner,
                                                                        const LuaFunctionPtr& function) {
  return std::find_if(clicks->begin(), clicks->end(), [&](const LuaCallSt& record) {
    return record.go.Get() == go && SameTable(record.owner, owner) && record.luaCall != nullptr &&
           record.luaCall->Equals(*function);
  });
}

void GNewUICallBack::Hook(GButton& button) {
  const engine::Handle<GButton> handle(&button);
  // One hook serves all records of a button, because OnClicked walks the whole list. With two
  // records and two hooks, one click would make four calls instead of two.
  if (std::find(hooked_.begin(), hooked_.end(), handle) != hooked_.end()) return;
  hooked_.push_back(handle);
  const engine::Handle<GNewUICallBack> self(this);
  button.OnClick = [self, previous = button.OnClick](engine::SceneObject* clicked) {
    if (previous) previous(clicked);
    if (GNewUICallBack* callbacks = self.Get()) callbacks->OnClicked(clicked);
  };
}

void GNewUICallBack::RegisterCall(CallType type, engine::SceneObject* go, LuaTablePtr owner, LuaFunctionPtr function,
                                  LuaValue data) {
  if (type != CallType::OnClick || function == nullptr) return;
  if (!clicks) clicks.emplace();
  const auto found = Find(go, owner, function);
  if (found != clicks->end()) {
    // The same object, owner and function registered again only replaces the data, so the function
    // still runs once per click.
    found->data = std::move(data);
    return;
  }
  clicks->push_back({std::move(function), std::move(owner), go, std::move(data)});
  if (go != nullptr) {
    if (GButton* button = go->GetComponent<GButton>()) Hook(*button);
  }
}

void GNewUICallBack::UnRegisterCall(CallType type, engine::SceneObject* go, const LuaTablePtr& owner,
                                    const LuaFunctionPtr& function) {
  if (type != CallType::OnClick || function == nullptr || !clicks) return;
  const auto found = Find(go, owner, function);
  if (found != clicks->end()) clicks->erase(found);
}

void GNewUICallBack::OnClicked(engine::SceneObject* clicked) {
  if (!clicks || clicked == nullptr) return;
  // Working on the copy means a record removed by an earlier callback still runs for this click,
  // and one added now waits for the next.
  const std::vector<LuaCallSt> records = *clicks;  // a callback may register or remove others
  for (const LuaCallSt& record : records) {
    if (record.go.Get() != clicked || record.luaCall == nullptr) continue;
    LuaValues args;
    // The owner goes first, as self in a Lua method call; without one the function receives just
    // the clicked object and the data.
    if (record.owner != nullptr) args.emplace_back(record.owner);
    args.emplace_back(LuaClassOf<engine::SceneObject>::Wrap(clicked));
    args.push_back(record.data);
    // Catching inside the loop lets the remaining records run after one fails.
    try {
      record.luaCall->Call(args);
    } catch (const std::exception& error) {
      NiloDebuger::LogErrorFormat("LuaScriptException: {0}", error.what());
    }
  }
}

}  // namespace client
