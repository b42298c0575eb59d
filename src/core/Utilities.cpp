#include "core/Utilities.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>

#include <time.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "Utf8.h"

namespace client {

namespace {

// Property id to module property id, one row per entry.
constexpr std::pair<int, int> kModulePropertyContrast[] = {
    {1, 144},   {3, 145},   {5, 146},   {7, 147},   {9, 148},   {11, 149},  {19, 150},  {21, 151},  {23, 152},
    {25, 153},  {27, 154},  {29, 155},  {31, 156},  {33, 157},  {35, 158},  {37, 159},  {39, 160},  {41, 161},
    {43, 162},  {45, 163},  {111, 165}, {115, 166}, {117, 167}, {119, 168}, {121, 169}, {123, 170}, {125, 171},
    {59, 172},  {61, 173},  {63, 174},  {101, 175}, {104, 176}, {106, 177}, {109, 178},
};
static_assert(std::size(kModulePropertyContrast) == 34);

constexpr float kPi = 3.1415927f;

glm::quat EulerDegrees(const glm::vec3& euler) {
  const glm::vec3 r = glm::radians(euler);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

float Wrap360(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) {
    wrapped += 360.0f;
  }
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

glm::vec3 EulerOf(const glm::quat& q) {
  const glm::mat3 m = glm::mat3_cast(q);  // m[column][row]
  const float sinPitch = std::clamp(-m[2][1], -1.0f, 1.0f);
  const float pitch = std::asin(sinPitch);
  float yaw = 0.0f;
  float roll = 0.0f;
  if (std::fabs(sinPitch) < 0.9999f) {
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    yaw = std::atan2(-m[0][2], m[0][0]);
  }
  return glm::vec3(Wrap360(glm::degrees(pitch)), Wrap360(glm::degrees(yaw)), Wrap360(glm::degrees(roll)));
}

int ParsePiece(std::string_view piece) {
  int value = 0;
  const char* first = piece.data();
  const char* last = piece.data() + piece.size();
  // Leading and trailing spaces are allowed, as the data tools write them.
  while (first < last && *first == ' ') ++first;
  while (last > first && last[-1] == ' ') --last;
  if (first < last && *first == '+') ++first;
  const auto [ptr, ec] = std::from_chars(first, last, value);
  if (first == last || ec != std::errc() || ptr != last) {
    throw std::invalid_argument("Input string was not in a correct format: '" + std::string(piece) + "'");
  }
  return value;
}

bool InRange(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

bool IsLatinLetter(char32_t c) { return InRange(c, U'A', U'Z') || InRange(c, U'a', U'z'); }

bool IsDigit(char32_t c) { return InRange(c, U'0', U'9'); }

}  // namespace

int Utilities::getModulePropertyId(int propertyId) {
  for (const auto& [property, module] : kModulePropertyContrast) {
    if (property == propertyId) {
      return module;
    }
  }
  return 0;
}

bool Utilities::ValidParamFloat(float f) { return std::isfinite(f); }

bool Utilities::ValidParamVector3(const glm::vec3& v) {
  return ValidParamFloat(v.x) && ValidParamFloat(v.y) && ValidParamFloat(v.z);
}

glm::vec3 Utilities::CastVector3(const glm::vec3& v, int digit) {
  if (digit <= 0) {
    return v;
  }
  const double scale = std::pow(10.0, digit);
  const auto round = [scale](float f) { return static_cast<float>(std::nearbyint(static_cast<double>(f) * scale) / scale); };
  return glm::vec3(round(v.x), round(v.y), round(v.z));
}

bool Utilities::FloatEqual(float l, float r) { return std::fabs(l - r) <= FloatDeviation; }

glm::vec3 Utilities::RotationToOrientation(const glm::vec3& euler) { return EulerDegrees(euler) * glm::vec3(0, 0, 1); }

glm::vec3 Utilities::OrientationToRotation(const glm::vec3& direction) {
  const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
  if (length <= 0.0f) {
    return glm::vec3(0.0f);
  }
  const glm::vec3 to = direction / length;
  const glm::vec3 from(0, 0, 1);
  const float cosine = std::clamp(from.z * to.z, -1.0f, 1.0f);
  glm::quat q;
  if (cosine < -0.999999f) {
    q = glm::angleAxis(kPi, glm::vec3(0, 1, 0));  // straight back: turn about the up axis
  } else {
    const glm::vec3 axis(-to.y, to.x, 0.0f);  // cross(from, to)
    q = glm::normalize(glm::quat(1.0f + cosine, axis.x, axis.y, axis.z));
  }
  return EulerOf(q);
}

glm::vec3 Utilities::GetRandomPostionRingRadius(const RandomSource& random, const glm::vec3& origin,
                                                float randomRadius, float ringRadius) {
  const float ring = std::clamp(ringRadius, 0.0f, 1.0f);
  const float r = static_cast<float>(random());
  const float angle = static_cast<float>(random()) * 2.0f * kPi;
  const float distance = (1.0f - ring + ring * r) * randomRadius;
  return glm::vec3(origin.x + distance * std::cos(angle), origin.y, origin.z + distance * std::sin(angle));
}

glm::vec3 Utilities::GetRandomPostion(const RandomSource& random, const glm::vec3& origin, float length, float width) {
  const float r1 = static_cast<float>(random());
  const float r2 = static_cast<float>(random());
  const float l = std::max(length, 0.0f);
  const float w = std::max(width, 0.0f);
  return glm::vec3(origin.x + l * r1 - l * 0.5f, origin.y, origin.z + w * r2 - w * 0.5f);
}

std::vector<glm::vec3> Utilities::ChangeVector2ListToVector3List(const std::vector<glm::vec2>& points) {
  std::vector<glm::vec3> out;
  out.reserve(points.size());
  for (const glm::vec2& p : points) {
    out.emplace_back(p.x, 0.0f, p.y);
  }
  return out;
}

float Utilities::GetMagnitudeH(const glm::vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

float Utilities::SqrDistanceH(const glm::vec3& a, const glm::vec3& b) { return SquareDistanceH(a.x, a.z, b.x, b.z); }

float Utilities::DistanceH(const glm::vec3& a, const glm::vec3& b) { return std::sqrt(SqrDistanceH(a, b)); }

float Utilities::SquareDistanceH(float x0, float z0, float x1, float z1) {
  return (x0 - x1) * (x0 - x1) + (z0 - z1) * (z0 - z1);
}

bool Utilities::IsLengthNotZero(const glm::vec3& v) { return GetMagnitudeH(v) > 1e-6f; }

glm::vec3 Utilities::GetAOISightLt(const glm::vec3& pos, const glm::vec3& extent) {
  return glm::vec3(pos.x - extent.x, 0.0f, pos.z + extent.z);
}

glm::vec3 Utilities::GetAOISightRb(const glm::vec3& pos, const glm::vec3& extent) {
  return glm::vec3(pos.x + extent.x, 0.0f, pos.z - extent.z);
}

void Utilities::ListFiles(const std::filesystem::path& directory, std::vector<std::string>& list) {
  ListFiles(directory, "*", list);
}

void Utilities::ListFiles(const std::filesystem::path& directory, std::string_view ext, std::vector<std::string>& list) {
  std::error_code error;
  if (!std::filesystem::is_directory(directory, error)) {
    return;
  }
  std::vector<std::string> found;
  for (auto it = std::filesystem::recursive_directory_iterator(directory, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file(error) && (ext == "*" || it->path().extension() == ext)) {
      found.push_back(it->path().string());
    }
  }
  std::sort(found.begin(), found.end());  // the listing order of the file system is not stable
  list.insert(list.end(), found.begin(), found.end());
}

std::vector<int> Utilities::Split(std::string_view token) {
  std::vector<int> values;
  if (token.empty()) {
    return values;
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = token.find(EditorSplitChar, start);
    values.push_back(ParsePiece(token.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)));
    if (end == std::string_view::npos) {
      return values;
    }
    start = end + 1;
  }
}

std::set<int> Utilities::SplitHashSet(std::string_view token) {
  const std::vector<int> values = Split(token);
  return std::set<int>(values.begin(), values.end());
}

std::int64_t Utilities::FixIntValueAdd(std::int32_t src, std::int32_t add) {
  const std::int64_t sum = static_cast<std::int64_t>(src) + add;
  return std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max());
}

std::optional<std::vector<std::uint8_t>> Utilities::FirstHardwareAddress(
    const std::vector<std::vector<std::uint8_t>>& addresses) {
  for (const std::vector<std::uint8_t>& address : addresses) {
    // An address of zeros (the loopback's) prints as nothing: it does not count.
    if (std::any_of(address.begin(), address.end(), [](std::uint8_t b) { return b != 0; })) {
      return address;
    }
  }
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> Utilities::GetDeviceUniqueId() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    return std::nullopt;
  }
  std::vector<std::vector<std::uint8_t>> addresses;
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_PACKET) {
      continue;
    }
    const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
    addresses.emplace_back(link->sll_addr, link->sll_addr + std::min<std::size_t>(link->sll_halen, sizeof link->sll_addr));
  }
  freeifaddrs(list);
  return FirstHardwareAddress(addresses);
}

bool Utilities::ContainMainWord(std::string_view name) {
  const std::u32string chars = Utf8::Decode(name);
  return std::any_of(chars.begin(), chars.end(), [](char32_t c) {
    return InRange(c, 0x4E00, 0x9FA5) || IsLatinLetter(c) || InRange(c, 0xAC00, 0xD7AF) || InRange(c, 0x3040, 0x30FF);
  });
}

namespace {

// The name checks were written as anchored patterns whose end also matches before one final line
// end, so a name typed with a trailing newline is judged by what stands before it.
std::string_view WithoutFinalLineEnd(std::string_view name) {
  if (!name.empty() && name.back() == '\n') name.remove_suffix(1);
  return name;
}

}  // namespace

bool Utilities::IsValidWord(std::string_view name) {
  const std::u32string chars = Utf8::Decode(WithoutFinalLineEnd(name));
  return !chars.empty() && std::all_of(chars.begin(), chars.end(), [](char32_t c) {
    return InRange(c, 0x4E00, 0x9FA5) || IsLatinLetter(c) || IsDigit(c) || InRange(c, 0xAC00, 0xD7AF) ||
           InRange(c, 0x0020, 0x27BE) || InRange(c, 0xFF00, 0xFFEF);
  });
}

bool Utilities::IsValidWord_KR(std::string_view name) {
  const std::u32string chars = Utf8::Decode(WithoutFinalLineEnd(name));
  return !chars.empty() && std::all_of(chars.begin(), chars.end(), [](char32_t c) {
    return IsLatinLetter(c) || IsDigit(c) || InRange(c, 0xAC00, 0xD7AF);
  });
}

namespace {

// The offset of local time from UTC at `when` (seconds since 1970 UTC), in seconds.
std::int64_t LocalOffsetSeconds(std::time_t when) {
  std::tm local{};
  if (localtime_r(&when, &local) == nullptr) {
    return 0;
  }
  return static_cast<std::int64_t>(local.tm_gmtoff);
}

}  // namespace

Utilities::DateTime Utilities::ConvertIntDateTime(double seconds) {
  using std::chrono::milliseconds;
  const milliseconds origin{LocalOffsetSeconds(0) * 1000};
  const double added = std::isfinite(seconds) ? std::round(seconds * 1000.0) : 0.0;
  return DateTime{origin + milliseconds{static_cast<std::int64_t>(added)}};
}

std::int64_t Utilities::ConvertDateTimeInt(DateTime dateTime) {
  const std::int64_t fromOrigin = dateTime.time_since_epoch().count() - LocalOffsetSeconds(0) * 1000;
  return fromOrigin / 1000;  // toward zero: the fraction is dropped
}

std::int64_t Utilities::UtcMillisecond(DateTime dateTime, DateTimeKind kind) {
  std::int64_t millis = dateTime.time_since_epoch().count();
  if (kind != DateTimeKind::Utc) {
    millis -= LocalOffsetSeconds(std::time(nullptr)) * 1000;
  }
  return millis;
}

}  // namespace client
