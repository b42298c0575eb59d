// The checks an update pack's members pass before the first byte of it is written: every name is
// a safe relative name, every member is listed, and no two members land on the same separate
// file once bundle names are flattened. Main thread, on an opened reader.
#pragma once

#include <cstdint>
#include <string>

#include "update/FileIncList.h"
#include "update/SevenZReader.h"

namespace client {

// The pack layer takes a member's bytes with a 32-bit count.
inline constexpr std::int64_t kMaxPackMemberBytes = 0x7fffffff;

// "" when the members may be installed, else the update-log line naming the first fault.
std::string FindPackMemberFault(const SevenZReader& reader, const FileIncList& list,
                                std::int64_t maxMemberBytes = kMaxPackMemberBytes);

}  // namespace client
