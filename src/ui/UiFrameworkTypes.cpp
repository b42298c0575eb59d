/*
 * Enters the framework's UI component types into the engine's type registry, each under a string
 * name and, where one is given, with its base type. One function does all of it, and a static flag
 * makes repeated calls harmless. The engine's own UI types go in first, because many rows name
 * them as bases. Within the list a base registered here stands above the types derived from it,
 * and new rows should keep to that order.
 */
#include "ui/UiFrameworkTypes.h"

#include "engine/ComponentTypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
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
#include "ui/containers/GDragablePageView.h"
#include "ui/containers/GNewListLoop.h"
#include "ui/containers/GNewTableBase.h"
#include "ui/containers/GScrollWatcher.h"
#include "ui/containers/GScaleScroll.h"
#include "ui/containers/GLayout.h"
#include "ui/widgets/Bars.h"
#include "ui/widgets/CooldownComponent.h"
#include "ui/widgets/GTweenUI.h"
#include "ui/widgets/GImageModel.h"
#include "ui/widgets/GWebView.h"
#include "ui/widgets/Images.h"
#include "ui/widgets/InputControls.h"
#include "ui/widgets/TweenAnimation.h"
#include "ui/widgets/TweenComponent.h"
#include "ui/widgets/TweenGroupPlayer.h"
#include "ui/text/CEmojiManager.h"
#include "ui/text/GText.h"
#include "ui/containers/GNewListBase.h"
#include "ui/scene/GUIAnim.h"
#include "ui/scene/GUIScene.h"
#include "ui/scene/GUIUnDragable.h"
#include "ui/widgets/GNewUIBlur.h"
#include "ui/widgets/GPopup.h"
#include "ui/widgets/GResizer.h"

namespace client {

void RegisterUiFrameworkTypes() {
  // The lambda runs while the static is being initialised, which C++ does once even when several
  // threads arrive together. Later calls find the flag set and register nothing twice.
  static const bool registered = [] {
    // UIBehaviour, Graphic, Image and the other engine bases named below belong to the engine's UI
    // layer, so its types are registered before the rows that refer to them.
    engine::ui::RegisterUiTypes();
    auto& registry = engine::ComponentTypeRegistry::Instance();
    // A row without a second template argument names no base and leaves that to the registry's
    // default. The string is the name the type is registered under, separate from the C++ name.
    registry.Register<UITemplate>("UITemplate");
    registry.Register<GUILinkHolder>("GUILinkHolder");
    registry.Register<InteractableUIHolder>("InteractableUIHolder");
    // These two bases carry a large share of the rows below, so they come early.
    registry.Register<GNewUIBase, engine::ui::UIBehaviour>("GNewUIBase");
    registry.Register<GBase, engine::ui::UIBehaviour>("GBase");
    registry.Register<UIEventListener, engine::ui::UIBehaviour>("UIEventListener");
    // Some types register themselves through a static function instead of a row here. This call
    // has to stay above GButtonColor and GPolygonButton, which name GButton as their base.
    GButton::RegisterType();
    Jolter::CameraShaker::RegisterType();
    registry.Register<GButtonColor, GButton>("GButtonColor");
    // Three levels deep: GButtonColorElastic builds on GButtonColor, which builds on GButton, so
    // these rows cannot be sorted by name without putting a derived type above its base.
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
    // Names GRayCastRect as its base, so it follows that row.
    registry.Register<GRayCastPoly, GRayCastRect>("GRayCastPoly");
    registry.Register<GIACanvFixer, engine::ui::UIBehaviour>("GIACanvFixer");
    registry.Register<TweenAnimation>("TweenAnimation");
    // What a template tween may be forced onto besides the UI's own components.
    engine::SpriteRenderer::RegisterType();
    engine::Rigidbody2D::RegisterType();
    registry.Register<TweenComponent>("TweenComponent");
    registry.Register<Delay>("Delay");
    registry.Register<CooldownComponent>("CooldownComponent");
    // The shared base of the five GTweenUI types further down; moving it below them would break
    // the base-first order.
    registry.Register<GTweenUIBase, GNewUIBase>("GTweenUIBase");
    registry.Register<GBlood, GBase>("GBlood");
    registry.Register<GCircleProgress, GBase>("GCircleProgress");
    registry.Register<GGradient, engine::ui::UIBehaviour>("GGradient");
    registry.Register<GInExtremis>("GInExtremis");
    registry.Register<GFlyAndFade, GBase>("GFlyAndFade");
    // This row and the next two extend stock engine controls instead of the framework's own bases.
    registry.Register<GNewIOSToggle, engine::ui::Selectable>("GNewIOSToggle");
    registry.Register<GNewDropDown, engine::ui::Dropdown>("GNewDropDown");
    registry.Register<GInputField, engine::ui::InputField>("GInputField");
    registry.Register<GTweenUIAlpha, GTweenUIBase>("GTweenUIAlpha");
    registry.Register<GTweenUIFill, GTweenUIBase>("GTweenUIFill");
    registry.Register<GTweenUIPos, GTweenUIBase>("GTweenUIPos");
    registry.Register<GTweenUIRot, GTweenUIBase>("GTweenUIRot");
    registry.Register<GTweenUIScale, GTweenUIBase>("GTweenUIScale");
    registry.Register<TweenGroupPlayer>("TweenGroupPlayer");
    // Here the registered name differs from the class name: the base takes "PlatformWebView",
    // which leaves the plain "WebView" free for the concrete type of the platform.
    registry.Register<platform::WebView>("PlatformWebView");
    // The desktop build's web view; a device build registers its own under the same name.
    registry.Register<platform::DesktopWebView, platform::WebView>("WebView");
    registry.Register<GWebView>("GWebView");
    registry.Register<GImageModel, engine::ui::RawImage>("GImageModel");
    registry.Register<GImage, engine::ui::Image>("GImage");
    registry.Register<GRawImage, engine::ui::RawImage>("GRawImage");
    registry.Register<GImageGroup, GBase>("GImageGroup");
    registry.Register<GImageGroupPlayer, GBase>("GImageGroupPlayer");
    // The list family forms a chain from grid base to list base to the two concrete lists.
    // GNewListBase is also the type UIEventListener looks up for single list controls, so one
    // lookup serves both GNewList and GNewListLoop.
    registry.Register<GNewGridBase, GNewUIBase>("GNewGridBase");
    registry.Register<GNewListBase, GNewGridBase>("GNewListBase");
    registry.Register<GNewList, GNewListBase>("GNewList");
    registry.Register<GNewListLoop, GNewListBase>("GNewListLoop");
    registry.Register<GDragablePageItem, GBase>("GDragablePageItem");
    registry.Register<GDragablePageView, GNewUIBase>("GDragablePageView");
    registry.Register<GNewTableBase, GNewUIBase>("GNewTableBase");
    registry.Register<GNewTable, GNewTableBase>("GNewTable");
    // Tab lists and layout tables descend from the table base, not from GNewListBase, so
    // UIEventListener gathers and wires them separately from the lists.
    registry.Register<GNewTabList, GNewTableBase>("GNewTabList");
    registry.Register<GNewLayoutTable, GNewTableBase>("GNewLayoutTable");
    registry.Register<GScrollWatcher>("GScrollWatcher");
    registry.Register<GScaleScroll, engine::ui::ScrollRect>("GScaleScroll");
    registry.Register<GScrollViewButton>("GScrollViewButton");
    registry.Register<GLayout, GBase>("GLayout");
    registry.Register<GLayoutAuto, GLayout>("GLayoutAuto");
    registry.Register<GLayoutSizeRestriction, GBase>("GLayoutSizeRestriction");
    registry.Register<GContentSizeFitterSizeRestriction, GBase>("GContentSizeFitterSizeRestriction");
    registry.Register<GTextGraphicBoard, engine::ui::MaskableGraphic>("GTextGraphicBoard");
    registry.Register<GText, engine::ui::Text>("GText");
    // The class lives in the nested GNewUI namespace, but the registered name leaves the namespace
    // out; GUIScene and GUIUnDragable follow the same pattern.
    registry.Register<GNewUI::GUIAnim, GNewUIBase>("GUIAnim");
    // Runs under the same one-time guard as the rows, so the control methods are declared once,
    // right after their type is registered.
    GNewUI::GUIAnim::DeclareControlMethods();
    registry.Register<GNewUI::GUIScene, GNewUIBase>("GUIScene");
    GNewUI::GUIScene::DeclareControlMethods();
    registry.Register<GNewUI::GUIUnDragable, engine::ui::UIBehaviour>("GUIUnDragable");
    registry.Register<GNewUIBlur>("GNewUIBlur");
    registry.Register<GPopup, GBase>("GPopup");
    registry.Register<GResizer, engine::ui::ContentSizeFitter>("GResizer");
    // Registers an asset type, unlike the component rows above.
    CEmojiManager::RegisterAssetType();
    // The value carries no result; it only gives the static something to hold.
    return true;
  }();
  (void)registered;
}

}  // namespace client
