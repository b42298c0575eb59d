// Sits on a scene's root and names the post-process chain the scene brought with its own camera;
// the chain is switched on with bloom and colour adjustment when the scene starts and again when
// the scripts ask for the scene's own look (GameUtil.SetSceneEffect). Nobody ticks such a chain,
// so it stays as the holder set it.
#pragma once

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "fx/post/PostProcessChain.h"

namespace client {

class PPChainHolder final : public engine::Component {
 public:
  PPChainHolder() { RegisterType(); }

  engine::Handle<::client::PostProcessChain> PostProcessChain;

  void EnablePostProcessChain();

  // It ticks only so that the engine starts it; it has no frame step of its own.
  static void DeclareFields(engine::FieldList<PPChainHolder>& fields);
  static void RegisterType();

 protected:
  void Start() override { EnablePostProcessChain(); }
};

}  // namespace client
