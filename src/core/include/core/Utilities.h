// Common helpers of the game rules: player-name checks, float and vector validity, horizontal
// distances, random positions on a ring or in a rectangle, Euler-angle directions, file listing,
// number lists and the property-id table of the module properties.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace client {

class Utilities {
 public:
  static constexpr float FloatDeviation = 1e-6f;
  static constexpr char EditorSplitChar = '*';

  // Uniform draws in [0, 1).
  using RandomSource = std::function<double()>;

  // A calendar reading without a zone of its own (as the game's and the server's times are given):
  // milliseconds counted on that reading's clock from 1970-01-01 00:00. The kind says how to
  // read it against UTC.
  using DateTime = std::chrono::local_time<std::chrono::milliseconds>;
  enum class DateTimeKind { Unspecified, Utc, Local };
  // 1970-01-01 00:00 UTC as local time (the zone's offset then), plus the seconds (to the
  // millisecond).
  static DateTime ConvertIntDateTime(double seconds);
  // Whole seconds from the local form of 1970-01-01 00:00 UTC to dateTime, the fraction dropped.
  static std::int64_t ConvertDateTimeInt(DateTime dateTime);
  // Milliseconds from 1970-01-01 00:00 to dateTime; a reading that is not UTC has the current
  // offset of local time from UTC taken off.
  static std::int64_t UtcMillisecond(DateTime dateTime, DateTimeKind kind);

  // The module property id of a property id, 0 when the table has none.
  static int getModulePropertyId(int propertyId);

  static bool ValidParamFloat(float f);
  static bool ValidParamVector3(const glm::vec3& v);
  // Each component rounded to `digit` decimals (halves to even) when digit > 0.
  static glm::vec3 CastVector3(const glm::vec3& v, int digit);
  static std::int32_t GetHigh(std::int64_t l) { return static_cast<std::int32_t>(l >> 32); }
  static std::uint32_t GetLow(std::int64_t l) { return static_cast<std::uint32_t>(l & 0xFFFFFFFF); }
  static bool FloatEqual(float l, float r);

  // The forward axis (0, 0, 1) turned by Euler angles in degrees (y, then x, then z applied last
  // to first: the engine's order).
  static glm::vec3 RotationToOrientation(const glm::vec3& euler);
  // Euler angles in degrees, each in [0, 360), of the shortest rotation from (0, 0, 1) to direction.
  static glm::vec3 OrientationToRotation(const glm::vec3& direction);

  static glm::vec3 GetRandomPostionRingRadius(const RandomSource& random, const glm::vec3& origin,
                                              float randomRadius, float ringRadius);
  static glm::vec3 GetRandomPostion(const RandomSource& random, const glm::vec3& origin, float randomRadius) {
    return GetRandomPostionRingRadius(random, origin, randomRadius, 0.5f);
  }
  static glm::vec3 GetRandomPostion(const RandomSource& random, const glm::vec3& origin, float length, float width);

  static std::vector<glm::vec3> ChangeVector2ListToVector3List(const std::vector<glm::vec2>& points);
  static float GetMagnitudeH(const glm::vec3& v);
  static float SqrDistanceH(const glm::vec3& a, const glm::vec3& b);
  static float DistanceH(const glm::vec3& a, const glm::vec3& b);
  static float SquareDistanceH(float x0, float z0, float x1, float z1);
  static bool IsLengthNotZero(const glm::vec3& v);
  static glm::vec3 GetAOISightLt(const glm::vec3& pos, const glm::vec3& extent);
  static glm::vec3 GetAOISightRb(const glm::vec3& pos, const glm::vec3& extent);

  // Appends the full path of every file below directory, recursively; ext (with its dot) keeps
  // only files with that extension, "*" keeps all.
  static void ListFiles(const std::filesystem::path& directory, std::vector<std::string>& list);
  static void ListFiles(const std::filesystem::path& directory, std::string_view ext, std::vector<std::string>& list);

  // The integers of a text split at '*'; the empty text gives none. Throws std::invalid_argument
  // for a piece that is not an integer (an empty piece included).
  static std::vector<int> Split(std::string_view token);
  static std::set<int> SplitHashSet(std::string_view token);
  // src + add in 64 bits, capped at 2147483647 (no lower cap).
  static std::int64_t FixIntValueAdd(std::int32_t src, std::int32_t add);

  // The hardware address of the first network interface that has one (loopback and other
  // interfaces without an address are passed over); nothing when there is none.
  static std::optional<std::vector<std::uint8_t>> GetDeviceUniqueId();
  // The same choice over a given list of interface addresses, in the system's order.
  static std::optional<std::vector<std::uint8_t>> FirstHardwareAddress(
      const std::vector<std::vector<std::uint8_t>>& addresses);

  // Name checks of the role-creation screen.
  static bool ContainMainWord(std::string_view name);
  static bool IsValidWord(std::string_view name);
  static bool IsValidWord_KR(std::string_view name);
};

}  // namespace client
