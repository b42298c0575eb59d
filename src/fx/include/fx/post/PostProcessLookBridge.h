// The weather blender's post-process values and the main camera's chain. The blender writes a
// look (world layer, below the effects); the chain runs what the look says. Reading the chain
// into the look first keeps every value the blender leaves alone as the chain has it.
#pragma once

#include "fx/post/PostProcessChain.h"
#include "world/PostProcessLook.h"

namespace client {

PostProcessLook LookOf(const PostProcessChain& chain);
void ApplyLook(const PostProcessLook& look, PostProcessChain& chain);

}  // namespace client
