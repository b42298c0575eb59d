// The static helpers every subsystem uses: reads through the packed resource files, the values of
// the client's binary files, Base64 and MD5, text checks the scripts rely on, horizontal geometry
// on y-up vectors, and the cipher of the user-language file.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_precision.hpp>
#include <glm/vec3.hpp>

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "engine/Application.h"
#include "engine/SystemInfo.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace client {

class Util {
 public:
  // Zero tolerance of IsZero: the single-precision value nearest 1e-5.
  static constexpr float FloatZero = 1e-5f;
  // What FixPathString strips: the zero-width space.
  static constexpr char32_t specials = U'\u200B';
  static constexpr int KeyLength = 8;

  // ---- Packed-file reads ----
  // The whole content of a file served by the packed-file layer, or nothing when it is absent or
  // cannot be read. Nothing is cached.
  static std::optional<std::vector<std::uint8_t>> ReadFile(std::string_view path);
  // The same, as text bytes, for readers that keep the content as a string.
  static std::optional<std::string> ReadFileText(std::string_view path);
  // A whole file's bytes in a buffer that is not zero-filled first (the read overwrites all of it),
  // for readers that keep many large files and would otherwise write every byte twice.
  struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
    std::string_view View() const { return {data.get(), size}; }
  };
  static std::optional<FileBytes> ReadFileBytes(std::string_view path);
  // Creates the file with the first `length` bytes of `content` when no file exists at `path`;
  // an existing file is left untouched. True when the file was written.
  static bool WriteFile(const std::filesystem::path& path, const void* content, std::size_t length);

  // ---- Binary values (little-endian) ----
  // A signed 32-bit byte count, then that many bytes of UTF-8. A bad count fails the reader.
  static std::string ReadString(BinaryReader& reader);
  static void WriteString(BinaryWriter& writer, std::string_view text);
  // False (and the value 0) when the reader ran out.
  static bool ReadBin(BinaryReader& reader, float& value);
  static bool ReadBin(BinaryReader& reader, std::int32_t& value);
  static bool ReadBin(BinaryReader& reader, bool& value);
  static bool ReadBin(BinaryReader& reader, std::uint32_t& value);
  static int GetStringByteSize(std::string_view text) { return static_cast<int>(text.size()) + 4; }
  static int GetByteSize(bool) { return 1; }
  static int GetByteSize(std::int32_t) { return 4; }
  static int GetByteSize(std::uint32_t) { return 4; }
  static int GetByteSize(float) { return 4; }
  static void Align4Bytes(int& x) { x = (x + 3) & ~3; }
  static void AlignBR4Bytes(BinaryReader& reader);
  static void AlignBW4Bytes(BinaryWriter& writer);
  template <class T>
    requires std::is_trivially_copyable_v<T>
  static std::vector<std::uint8_t> StructToBytes(const T& value) {
    return StructToBytes(value, sizeof(T));
  }
  // An array of exactly `size` bytes: a larger one is zero past the structure, a smaller one
  // holds the structure's first bytes only (never a write past the array).
  template <class T>
    requires std::is_trivially_copyable_v<T>
  static std::vector<std::uint8_t> StructToBytes(const T& value, std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    std::memcpy(bytes.data(), &value, std::min(size, sizeof(T)));
    return bytes;
  }
  // The structure held in native memory at `pointer` (a null pointer reads as a zeroed value).
  template <class T>
    requires std::is_trivially_copyable_v<T>
  static T IntPtrToStruct(const void* pointer) {
    T value{};
    if (pointer != nullptr) {
      std::memcpy(&value, pointer, sizeof(T));
    }
    return value;
  }
  // Nothing when the bytes are shorter than the structure.
  template <class T>
    requires std::is_trivially_copyable_v<T>
  static std::optional<T> ByteToStruct(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < sizeof(T)) {
      return std::nullopt;
    }
    T value;
    std::memcpy(&value, bytes.data(), sizeof(T));
    return value;
  }
  static std::int32_t ReadInt32(BinaryReader& reader) { return reader.ReadInt32(); }
  static std::uint32_t ReadUInt32(BinaryReader& reader) { return reader.ReadUInt32(); }
  static float ReadSingle(BinaryReader& reader) { return reader.ReadSingle(); }
  static glm::vec3 ReadVector3(BinaryReader& reader);
  // Stored x, y, z, w.
  static glm::quat ReadQuaternion(BinaryReader& reader);
  // The UTF-8 byte-order mark.
  static constexpr std::array<std::uint8_t, 3> _aBOM = {0xEF, 0xBB, 0xBF};
  static std::array<std::uint8_t, 3> GetBOMHeader() { return _aBOM; }
  static bool HasBOMHeader(std::span<const std::uint8_t> first3Bytes);

  // ---- Text ----
  // Base64 of the text's bytes, and back (standard alphabet with padding). Decode answers the
  // empty text, and logs, for text that is not Base64.
  static std::string Encode(std::string_view text);
  static std::string Decode(std::string_view text);
  // "0" when the file does not exist, else 32 lower-case hex digits. Throws std::runtime_error
  // "md5file() fail, error:<cause>" when the file cannot be read.
  static std::string md5file(const std::filesystem::path& path);
  // False for the empty text; true when every character is a number character (digits of any
  // script, superscripts, fractions, circled and Roman numerals).
  static bool IsNumeric(std::string_view text);
  // True when no character lies outside '0'..'9' (so the empty text counts as a number).
  static bool IsNumber(std::string_view text);
  // The text after its last '_'.
  static std::string Uid(std::string_view text);
  static std::string FixPathString(std::string_view path);
  // U+4E00..U+9FA4 and U+9FA6..U+9FCB: U+9FA5 is left out, as the scripts expect.
  static bool IsChineseUnicode(char32_t character);
  static bool IsChineseUnicode(std::string_view text);
  // True when no character is above U+0100 (U+0080..U+0100 pass as well).
  static bool IsAllAscii(std::string_view text);
  // The text passed through GB2312: characters GB2312 cannot hold come back as '?'.
  static std::string gb2312_to_utf8(std::string_view text);
  static std::string utf8_to_gb2312(std::string_view text);
  // The platform's default encoding is UTF-8: no change.
  static std::string unicode_to_utf8(std::string_view text) { return std::string(text); }
  static std::string utf8_to_unicode(std::string_view text) { return std::string(text); }

  // ---- Geometry (y up; "horizontal" uses x and z) ----
  static bool IsZero(float f);
  static bool IsEqual(float a, float b);
  static bool IsEqual(double a, double b);
  static float MagnitudeH(const glm::vec3& v);
  static float DistanceH(const glm::vec3& a, const glm::vec3& b);
  static float SquareDistanceH(const glm::vec3& a, const glm::vec3& b);
  static float SquareDistance(const glm::vec3& a, const glm::vec3& b);
  // Normalises dir in place when it is at least 0.02 long.
  static bool IsValidDir(glm::vec3& dir);
  static bool IsValidDir(glm::vec3& dir, float& length);
  static bool IsNaN(const glm::vec3& v);
  // How far one may move from start along dir (reversed for a negative maxDis) up to |maxDis|:
  // cut to the walkable fraction when the navigation mesh does not connect the way, then to the
  // first movement obstacle a ray meets. A negative maxDis comes back unchanged on open ground.
  static float GetMaxValidDistance(const glm::vec3& start, const glm::vec3& dir, float maxDis);

  // ---- Scene objects ----
  // "." is obj itself, ".." its parent's object (null at the root); otherwise the first child
  // named exactly `name`, with `recursive` searching each non-matching child's subtree before
  // the next sibling. Null when nothing matches.
  static engine::SceneObject* FindChildDirect(engine::SceneObject* obj, std::string_view name, bool recursive);
  // The layer of obj and of every descendant; null is ignored.
  static void SetLayerRecursively(engine::SceneObject* obj, int layer);
  // Destroys the children's objects from the last to the first, except exceptObj; with
  // activeIncluded false only the children that are active themselves.
  static void DestroyChildren(engine::Transform* transform, bool activeIncluded, const engine::SceneObject* exceptObj);

  // ---- Colour ----
  // Red in bits 24-31, green 16-23, blue 8-15, alpha 0-7.
  static glm::u8vec4 GetColorUInt32(std::uint32_t value);

  // ---- Device ----
  // From the engine's random source (so fixed-step runs repeat): integers min included, max
  // excluded (min when the range is empty); floats both ends included.
  static int Random(int min, int max);
  static float Random(float min, float max);
  // Whole milliseconds since 1970-01-01 00:00 UTC.
  static std::int64_t GetTime();
  static engine::NetworkReachability GetNetworkStatus();
  // 0 to 1, -1 when unknown.
  static float GetBatteryLevel();
  static engine::BatteryStatus GetBatteryStatus();
  static void Vibrate() {}
  static void PrintCurrentMemoryInfo(std::string_view) {}
  static std::int64_t GetUsedHeapSize() { return 0; }

  // ---- The user-language file cipher (DES-CBC, PKCS#7, Base64) ----
  // Any failure answers the empty text.
  static std::string Encrypt(std::string_view text);
  static std::string Decrypt(std::string_view text);
  // The DES key from the build's key text: the first min(8, characters) bytes of its UTF-16LE
  // form, the rest zero. Files already written depend on this derivation.
  static std::array<std::uint8_t, 8> MakeKeys();
  static std::array<std::uint8_t, 8> MakeKeys(std::u16string_view key);
  // The key text in force: the build's setting until the scripts set their own (main thread).
  static std::u16string EncryptKey();
  static void SetEncryptKey(std::string_view utf8Key);
  // The build's IV.
  static std::array<std::uint8_t, 8> IVBytes();
};

}  // namespace client
