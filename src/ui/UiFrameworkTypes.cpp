#include "ui/UiFrameworkTypes.h"

#include "engine/ComponentTypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTypes.h"
#include "ui/GButton.h"
#include "ui/GButtonColor.h"
#include "ui/GNewBtnExpress.h"
#include "ui/GNewUIBase.h"
#include "ui/GIACanvFixer.h"
#include "ui/GListItem.h"
#include "ui/GNewUICallBack.h"
#include "ui/GRayCastRect.h"
#include "ui/GSlideButton.h"
#include "ui/GUILinkHolder.h"
#include "ui/UIGuideMask.h"
#include "camera/shake/CameraShaker.h"
#include "ui/UISizeAdapter.h"
#include "ui/GUISound.h"
#include "ui/InteractableUIHolder.h"
#include "ui/UIEventListener.h"
#include "ui/UITemplate.h"
#include "ui/containers/GNewListBase.h"

namespace client {

void RegisterUiFrameworkTypes() {
  static const bool registered = [] {
    engine::ui::RegisterUiTypes();
    auto& registry = engine::ComponentTypeRegistry::Instance();
    registry.Register<UITemplate>("UITemplate");
    registry.Register<GUILinkHolder>("GUILinkHolder");
    registry.Register<InteractableUIHolder>("InteractableUIHolder");
    registry.Register<GNewUIBase, engine::ui::UIBehaviour>("GNewUIBase");
    registry.Register<GBase, engine::ui::UIBehaviour>("GBase");
    registry.Register<UIEventListener, engine::ui::UIBehaviour>("UIEventListener");
    GButton::RegisterType();
    Jolter::CameraShaker::RegisterType();
    registry.Register<GButtonColor, GButton>("GButtonColor");
    registry.Register<GButtonColorElastic, GButtonColor>("GButtonColorElastic");
    registry.Register<GPolygonButton, GButton>("GPolygonButton");
    registry.Register<GNewBtnExpress, GNewUIBase>("GNewBtnExpress");
    registry.Register<UIImgMover, engine::ui::UIBehaviour>("UIImgMover");
    registry.Register<GUISound, GNewUIBase>("GUISound");
    registry.Register<UISizeAdapter, GNewUIBase>("UISizeAdapter");
    registry.Register<UIGuideMaskTrsSet, engine::ui::UIBehaviour>("UIGuideMaskTrsSet");
    registry.Register<UIGuideMask, engine::ui::Graphic>("UIGuideMask");
    registry.Register<GListItem, GBase>("GListItem");
    registry.Register<GSlideButton, GBase>("GSlideButton");
    registry.Register<GCommonUI, GBase>("GCommonUI");
    registry.Register<GNewUICallBack, GBase>("GNewUICallBack");
    registry.Register<GRayCastRect, engine::ui::Graphic>("GRayCastRect");
    engine::PolygonCollider2D::RegisterType();
    registry.Register<GRayCastPoly, GRayCastRect>("GRayCastPoly");
    registry.Register<GIACanvFixer, engine::ui::UIBehaviour>("GIACanvFixer");
    registry.Register<GNewGridBase, GNewUIBase>("GNewGridBase");
    registry.Register<GNewListBase, GNewGridBase>("GNewListBase");
    registry.Register<GNewList, GNewListBase>("GNewList");
    return true;
  }();
  (void)registered;
}

}  // namespace client
