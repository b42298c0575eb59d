/*
 * Forwards the component's frame update and its destruction to the shared AssetBundleSystem,
 * passing Tick the engine's frame count.
 */
#include "BundleRequestDriver.h"

#include "engine/Engine.h"
#include "engine/bundles/AssetBundleSystem.h"

namespace engine {

void BundleRequestDriver::Update() {
    AssetBundleSystem::Instance().Tick(GetEngine().GetTime().FrameCount());
}

void BundleRequestDriver::OnDestroy() {
    AssetBundleSystem::Instance().Reset();
}

}  // namespace engine
