/*
 * Cuts a byte stream into bodies, each preceded by a 4-byte length. The token carries an
 * unfinished frame from one read to the next, so a prefix or body may be split anywhere, and one
 * read may complete several bodies.
 */
#include "session/MessageProcessUtil.h"

#include <algorithm>
#include <cstring>

#include "session/WireFormat.h"

namespace client {

MessageProcessUtil::ReadResult MessageProcessUtil::TryReadMessage(DataToken& token,
                                                                  const std::span<const std::uint8_t> read) {
  ReadResult result;
  const std::size_t length = read.size();
  auto offset = static_cast<std::size_t>(std::max(token.BufferSkipOffset, 0));
  if (offset > length) offset = length;

  while (offset < length) {
    if (token.PrefixDoneNum < 4) {
      const std::size_t missing = 4 - static_cast<std::size_t>(token.PrefixDoneNum);
      const std::size_t take = std::min(missing, length - offset);
      std::memcpy(token.ByteArrayForPrefix.data() + token.PrefixDoneNum, read.data() + offset, take);
      token.PrefixDoneNum += static_cast<std::int32_t>(take);
      offset += take;
      if (token.PrefixDoneNum < 4) break;
      const std::int32_t n = WireFormat::BytesToInt(token.ByteArrayForPrefix, 0);
      // As unsigned, a negative length becomes huge, so one comparison rejects both negative and
      // oversized values. Bodies completed earlier in this read stay in the result.
      if (static_cast<std::uint32_t>(n) > WireFormat::MAX_BODY_LENGTH) {
        token.Reset(true);
        result.Ok = false;
        return result;
      }
      token.MessageLength = n;
    }
    if (!token.HasMessageArray) {
      token.ByteArrayForMessage.assign(static_cast<std::size_t>(token.MessageLength), 0);
      token.HasMessageArray = true;
    }
    // With a length of 5 and only 2 body bytes in this read, take is 2 and the next read begins
    // with 3 missing.
    const std::size_t missing = static_cast<std::size_t>(token.MessageLength - token.MessageDoneNum);
    const std::size_t take = std::min(missing, length - offset);
    if (take > 0) std::memcpy(token.ByteArrayForMessage.data() + token.MessageDoneNum, read.data() + offset, take);
    token.MessageDoneNum += static_cast<std::int32_t>(take);
    offset += take;
    if (token.MessageDoneNum == token.MessageLength) {
      // A frame with N = 0 completes right after its prefix, even at the very end of a read.
      result.Bodies.push_back(std::move(token.ByteArrayForMessage));
      token.Reset(false);
    }
  }
  // The next read always starts at the beginning of the receive buffer.
  token.BufferSkipOffset = 0;
  return result;
}

}  // namespace client
