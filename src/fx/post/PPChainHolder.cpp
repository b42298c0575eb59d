/*
 * Gives a scene object a reference to a post-process chain and a way to switch it on with bloom
 * and HSV; an unset reference is ignored.
 */
#include "fx/post/PPChainHolder.h"

#include "engine/ComponentTypeRegistry.h"

namespace client {

void PPChainHolder::EnablePostProcessChain() {
  ::client::PostProcessChain* chain = PostProcessChain.Get();
  if (chain == nullptr) return;
  chain->SetEnabled(true);
  // In game the quality settings can still keep bloom off.
  chain->SetEnableBloomHD(true);
  chain->SetEnableHsvAdjust(true);
}

void PPChainHolder::DeclareFields(engine::FieldList<PPChainHolder>& fields) {
  fields.Add("PostProcessChain", &PPChainHolder::PostProcessChain);
}

void PPChainHolder::RegisterType() {
  static const bool registered = [] {
    ::client::PostProcessChain::RegisterType();
    engine::ComponentTypeRegistry::Instance().Register<PPChainHolder>("PPChainHolder");
    return true;
  }();
  (void)registered;
}

}  // namespace client
