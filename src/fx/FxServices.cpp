/*
 * Builds one FxServices on the first call and hands out that same object by reference ever after.
 */
#include "fx/FxServices.h"

namespace client {

FxServices& FxHooks() {
  static FxServices services;
  return services;
}

}  // namespace client
