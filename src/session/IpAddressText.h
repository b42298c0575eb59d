// Address literals as the scripts and the server lists write them: IPv4, IPv6, and IPv6 in square
// brackets. No name lookup ever happens here.
#pragma once

#include <asio/ip/address.hpp>

#include <optional>
#include <string_view>

namespace client {

std::optional<asio::ip::address> ParseIpAddressText(std::string_view text);

}  // namespace client
