/*
 * Strips one pair of square brackets, then lets Asio parse the rest: "[::1]" gives ::1, a host
 * name nullopt.
 */
#include "IpAddressText.h"

#include <string>

namespace client {

std::optional<asio::ip::address> ParseIpAddressText(std::string_view text) {
  if (text.size() >= 2 && text.front() == '[' && text.back() == ']') text = text.substr(1, text.size() - 2);
  asio::error_code ec;
  const asio::ip::address address = asio::ip::make_address(std::string(text), ec);
  if (ec) return std::nullopt;
  return address;
}

}  // namespace client
