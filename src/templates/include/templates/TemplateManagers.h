// The typed managers of every kind that has one, for the data checks: <Kind>Module::Manager reads
// the kind's files when first used and decodes client::records::<Kind> records.
#pragma once

#include "templates/BaseManager.h"
#include "templates/RecordGroups.h"

namespace client::Template {

// The constructor and destructor are made out of line, by the factories' share that holds the
// kind: only that unit then compiles the manager's code, and every other unit that includes this
// header sees the classes alone (made inline, every unit compiled every kind's manager).
#define CLIENT_TEMPLATE_KIND(Kind)                                       \
  namespace Kind##Module {                                               \
  class Manager : public BaseManager<Manager, ::client::records::Kind> { \
   public:                                                               \
    Manager();                                                           \
    ~Manager() override;                                                 \
  };                                                                     \
  }
#include "templates/TemplateManagerKinds.inc"
#undef CLIENT_TEMPLATE_KIND

}  // namespace client::Template
