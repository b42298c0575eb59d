#include "ui/UiFrameworkTypes.h"

#include "engine/ComponentTypeRegistry.h"
#include "engine/ui/UiTypes.h"
#include "ui/GUILinkHolder.h"
#include "ui/UITemplate.h"

namespace client {

void RegisterUiFrameworkTypes() {
  static const bool registered = [] {
    engine::ui::RegisterUiTypes();
    auto& registry = engine::ComponentTypeRegistry::Instance();
    registry.Register<UITemplate>("UITemplate");
    registry.Register<GUILinkHolder>("GUILinkHolder");
    return true;
  }();
  (void)registered;
}

}  // namespace client
