#include "update/TorvenVer.h"

#include <charconv>
#include <vector>

#include "TextFields.h"

namespace client {
namespace {

std::vector<std::string_view> SplitDots(std::string_view text) { return textfields::SplitAt(text, "."); }

// A decimal 32-bit integer with blanks around it and an optional sign, as the server's lists and
// the build write them by hand.
bool ParseInt32(std::string_view piece, std::int32_t& out) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  const std::size_t first = piece.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return false;
  piece = piece.substr(first, piece.find_last_not_of(kBlanks) - first + 1);
  if (piece.front() == '+') {
    piece.remove_prefix(1);
    if (piece.empty() || piece.front() == '-' || piece.front() == '+') return false;
  }
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  if (ec != std::errc() || end != piece.data() + piece.size()) return false;
  out = value;
  return true;
}

bool AssignParts(const std::vector<std::string_view>& pieces, TORVEN_VER& v) {
  std::int32_t* const parts[] = {&v.iVer0, &v.iVer1, &v.iVer2, &v.iVer3, &v.iVer4};
  for (std::size_t i = 0; i < pieces.size(); ++i)
    if (!ParseInt32(pieces[i], *parts[i])) return false;
  return true;
}

}  // namespace

bool TORVEN_VER::Parse(std::string_view text) {
  const auto pieces = SplitDots(text);
  if (pieces.size() != 4 && pieces.size() != 5) return false;
  if (!AssignParts(pieces, *this)) return false;
  if (pieces.size() == 4) iVer4 = 0;
  return true;
}

bool TORVEN_VER::ParseAppVersion(std::string_view text) {
  const auto pieces = SplitDots(text);
  if (pieces.size() != 3) return false;
  if (!AssignParts(pieces, *this)) return false;
  iVer3 = 0;
  iVer4 = 0;
  return true;
}

std::string TORVEN_VER::ToString() const { return ToShortString() + "." + std::to_string(iVer4); }

std::string TORVEN_VER::ToShortString() const {
  return std::to_string(iVer0) + "." + std::to_string(iVer1) + "." + std::to_string(iVer2) + "." + std::to_string(iVer3);
}

std::int32_t TORVEN_VER::GetHashCode() const {
  // Wrapping arithmetic, as the list's consumers on other platforms compute it.
  const std::uint32_t h = static_cast<std::uint32_t>(iVer0) * 1000000u + static_cast<std::uint32_t>(iVer1) * 100000u +
                          static_cast<std::uint32_t>(iVer2) * 10000u + static_cast<std::uint32_t>(iVer3) * 100u +
                          static_cast<std::uint32_t>(iVer4);
  return static_cast<std::int32_t>(h);
}

bool operator<(const TORVEN_VER& a, const TORVEN_VER& b) {
  const std::int32_t pa[] = {a.iVer0, a.iVer1, a.iVer2, a.iVer3, a.iVer4};
  const std::int32_t pb[] = {b.iVer0, b.iVer1, b.iVer2, b.iVer3, b.iVer4};
  for (int i = 0; i < 5; ++i)
    if (pa[i] != pb[i]) return pa[i] < pb[i];
  return false;
}

}  // namespace client
