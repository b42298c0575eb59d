/*
 * Clears the half-read frame, keeping BufferSkipOffset unless isSkip asks for that too.
 */
#include "session/DataToken.h"

namespace client {

void DataToken::Reset(const bool isSkip) {
  ByteArrayForMessage = {};
  HasMessageArray = false;
  ByteArrayForPrefix.fill(0);
  MessageDoneNum = 0;
  PrefixDoneNum = 0;
  MessageLength = 0;
  if (isSkip) BufferSkipOffset = 0;
}

}  // namespace client
