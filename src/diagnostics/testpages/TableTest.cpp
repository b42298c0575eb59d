#include "diagnostics/testpages/TableTest.h"

#include <string>

#include "core/NiloDebuger.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Log.h"

namespace client {

TableTest::TableTest() { RegisterType(); }

void TableTest::RegisterType() {
  static const bool registered = [] {
    engine::ComponentTypeRegistry::Instance().Register<TableTest>("TableTest");
    return true;
  }();
  (void)registered;
}

void TableTest::DeclareFields(engine::FieldList<TableTest>& fields) { fields.Add("table", &TableTest::table); }

GNewLayoutTable* TableTest::Table(const char* operation) const {
  GNewLayoutTable* found = table.Get();
  if (found == nullptr) NiloDebuger::LogErrorFormat("TableTest.{0}: no table is set", operation);
  return found;
}

void TableTest::Awake() {
  if (GNewLayoutTable* target = Table("Awake")) {
    target->ClickItemCallBack = [](engine::SceneObject*, engine::SceneObject*, int id) {
      engine::Log::Info("OnClickItem " + std::to_string(id));
    };
  }
}

void TableTest::SetCount20() {
  if (GNewLayoutTable* target = Table("SetCount20")) target->SetItemCount(20);
}

void TableTest::AddItem() {
  if (GNewLayoutTable* target = Table("AddItem")) target->AddItem(5);
}

void TableTest::RemoveItem() {
  if (GNewLayoutTable* target = Table("RemoveItem")) target->RemoveItem(10);
}

void TableTest::SetSelection() {
  if (GNewLayoutTable* target = Table("SetSelection")) target->SetSelection(10);
}

}  // namespace client
