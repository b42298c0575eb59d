// A test-scene driver for the layout table: it logs the clicked item and gives the scene's
// buttons four table operations to press.
#pragma once

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "ui/containers/GNewTableBase.h"

namespace client {

class TableTest final : public engine::Component {
 public:
  TableTest();
  static void RegisterType();
  static void DeclareFields(engine::FieldList<TableTest>& fields);

  bool TicksEachFrame() const override { return false; }

  void SetCount20();
  void AddItem();
  void RemoveItem();
  void SetSelection();

  engine::Handle<GNewLayoutTable> table;

 protected:
  void Awake() override;

 private:
  // The table, or null with an error naming the operation when the scene left it unset.
  GNewLayoutTable* Table(const char* operation) const;
};

}  // namespace client
