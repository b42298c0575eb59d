/*
 * Gives the mesh, line and trail renderers below its object one common sorting order, skipping
 * inactive ones and leaving their sorting layer unchanged.
 */
#include "fx/uisfx/UISfxLayer.h"

#include "engine/ComponentTypeRegistry.h"
#include "fx/uisfx/EffectRenderers.h"

namespace client {

void UISfxLayer::RegisterType() {
  static const bool registered = (engine::ComponentTypeRegistry::Instance().Register<UISfxLayer>("UISfxLayer"), true);
  (void)registered;
}

void UISfxLayer::SetSortingLayer(int sortingOrder) {
  ForEachSortedRenderer(GetSceneObject(), false, [sortingOrder](auto& renderer) { renderer.SetSortingOrder(sortingOrder); });
}

}  // namespace client
