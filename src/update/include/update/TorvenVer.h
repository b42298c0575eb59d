// A version of the resources, the application, a pack or an expansion file: five signed parts
// compared from the most significant one. A four-part text leaves the fifth part 0, so
// "1.0.0.0" and "1.0.0.0.0" are the same version.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace client {

struct TORVEN_VER {
  std::int32_t iVer0 = 0, iVer1 = 0, iVer2 = 0, iVer3 = 0, iVer4 = 0;

  TORVEN_VER() = default;
  TORVEN_VER(std::int32_t v0, std::int32_t v1, std::int32_t v2, std::int32_t v3, std::int32_t v4)
      : iVer0(v0), iVer1(v1), iVer2(v2), iVer3(v3), iVer4(v4) {}

  void Set(std::int32_t v0, std::int32_t v1, std::int32_t v2, std::int32_t v3, std::int32_t v4) {
    *this = TORVEN_VER(v0, v1, v2, v3, v4);
  }
  void Clear() { *this = TORVEN_VER(); }

  // Four or five '.'-separated decimal parts. Parts are assigned as they are read, so a failure
  // after the first piece leaves the earlier parts changed; a wrong piece count changes nothing.
  bool Parse(std::string_view text);
  // The application's own three-part version; parts 3 and 4 become 0.
  bool ParseAppVersion(std::string_view text);

  bool IsValid() const { return iVer0 >= 0 && iVer1 >= 0 && iVer2 >= 0 && iVer3 >= 0 && iVer4 >= 0; }
  std::string ToString() const;       // "1.2.3.4.0": logs and pack file names
  std::string ToShortString() const;  // "1.2.3.4": the update screen
  std::int32_t GetHashCode() const;

  friend bool operator==(const TORVEN_VER& a, const TORVEN_VER& b) {
    return a.iVer0 == b.iVer0 && a.iVer1 == b.iVer1 && a.iVer2 == b.iVer2 && a.iVer3 == b.iVer3 && a.iVer4 == b.iVer4;
  }
  friend bool operator!=(const TORVEN_VER& a, const TORVEN_VER& b) { return !(a == b); }
  friend bool operator<(const TORVEN_VER& a, const TORVEN_VER& b);
  friend bool operator>(const TORVEN_VER& a, const TORVEN_VER& b) { return b < a; }
};

struct TorvenVerHash {
  std::size_t operator()(const TORVEN_VER& v) const { return static_cast<std::size_t>(static_cast<std::uint32_t>(v.GetHashCode())); }
};

}  // namespace client
