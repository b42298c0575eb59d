// The level-of-detail variant an effect is played in; the effect quality setting picks it.
#pragma once

namespace client {

enum class EFxLODLevel : int { L0 = 0, L1 = 1, L3 = 2, Count = 3, Invaild = 1000, All = 10000 };

}  // namespace client
