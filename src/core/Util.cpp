#include "core/Util.h"

#include <iconv.h>
#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>
#include <nettle/md5.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <random>
#include <stdexcept>
#include <system_error>

#include "LanguageCipherSettings.h"
#include "Utf8.h"
#include "core/FileImage.h"
#include "core/MovementQueries.h"
#include "core/NiloDebuger.h"
#include "engine/Engine.h"

namespace client {

namespace {

// ---- Base64 ----

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
  std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
  base64_encode_raw(reinterpret_cast<char*>(out.data()), bytes.size(), bytes.data());
  return out;
}

std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
  // Standard alphabet with padding: the length is a multiple of four.
  if (text.size() % 4 != 0) {
    return std::nullopt;
  }
  base64_decode_ctx ctx;
  base64_decode_init(&ctx);
  std::vector<std::uint8_t> out(BASE64_DECODE_LENGTH(text.size()));
  std::size_t length = out.size();
  if (base64_decode_update(&ctx, &length, out.data(), text.size(), text.data()) == 0 ||
      base64_decode_final(&ctx) == 0) {
    return std::nullopt;
  }
  out.resize(length);
  return out;
}

// ---- The language-file cipher ----

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct DesSetting {
  des_ctx ctx;
  std::array<std::uint8_t, 8> iv;
};

// False for a weak key, which DES refuses.
bool MakeDes(DesSetting& setting) {
  const std::array<std::uint8_t, 8> key = Util::MakeKeys();
  setting.iv = Util::IVBytes();
  return des_set_key(&setting.ctx, key.data()) == 1;
}

std::u16string Utf16(std::string_view utf8) {
  std::u16string out;
  for (const char32_t cp : Utf8::Decode(utf8)) {
    if (cp >= 0x10000) {
      const char32_t v = cp - 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

// ---- GB2312 ----

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (valid()) {
      iconv_close(cd_);
    }
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // The whole of `in` converted, or nothing when some of it cannot be.
  std::optional<std::string> Convert(std::string_view in) const {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out(in.size() * 4 + 8, '\0');
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft != 0) {
      return std::nullopt;
    }
    out.resize(out.size() - dstLeft);
    return out;
  }

 private:
  iconv_t cd_;
};

// Keeps each character that GB2312 holds and turns every other one into '?'.
std::string ThroughGb2312(std::string_view text) {
  const Converter toGb("GB2312", "UTF-8");
  std::string out;
  for (const char32_t cp : Utf8::Decode(text)) {
    std::string one;
    Utf8::Append(one, cp);
    if (cp < 0x80 || (toGb.valid() && toGb.Convert(one).has_value())) {
      out += one;
    } else {
      out += '?';
    }
  }
  return out;
}

// Number characters (Unicode Nd, Nl and No) of the scripts and symbols a player can type.
struct Range {
  char32_t first;
  char32_t last;
};
constexpr Range kNumberRanges[] = {
    {U'0', U'9'},           {0x00B2, 0x00B3},       {0x00B9, 0x00B9},       {0x00BC, 0x00BE},
    {0x0660, 0x0669},       {0x06F0, 0x06F9},       {0x07C0, 0x07C9},       {0x0966, 0x096F},
    {0x09E6, 0x09EF},       {0x0A66, 0x0A6F},       {0x0AE6, 0x0AEF},       {0x0B66, 0x0B6F},
    {0x0BE6, 0x0BF2},       {0x0C66, 0x0C6F},       {0x0CE6, 0x0CEF},       {0x0D66, 0x0D6F},
    {0x0E50, 0x0E59},       {0x0ED0, 0x0ED9},       {0x0F20, 0x0F33},       {0x1040, 0x1049},
    {0x17E0, 0x17E9},       {0x1810, 0x1819},       {0x2070, 0x2070},       {0x2074, 0x2079},
    {0x2080, 0x2089},       {0x2150, 0x2182},       {0x2185, 0x2189},       {0x2460, 0x249B},
    {0x24EA, 0x24FF},       {0x2776, 0x2793},       {0x3007, 0x3007},       {0x3021, 0x3029},
    {0x3038, 0x303A},       {0x3192, 0x3195},       {0x3220, 0x3229},       {0x3248, 0x324F},
    {0x3251, 0x325F},       {0x3280, 0x3289},       {0x32B1, 0x32BF},       {0xFF10, 0xFF19},
};

bool IsNumberCharacter(char32_t cp) {
  return std::any_of(std::begin(kNumberRanges), std::end(kNumberRanges),
                     [cp](const Range& r) { return cp >= r.first && cp <= r.last; });
}

std::mt19937& RandomSource() {
  static std::mt19937 source{std::random_device{}()};
  return source;
}

}  // namespace

// ---- Packed-file reads ----

namespace {

template <class Bytes>
Bytes MakeBuffer(std::size_t size) {
  return Bytes(size, 0);
}
template <>
Util::FileBytes MakeBuffer<Util::FileBytes>(std::size_t size) {
  return Util::FileBytes{std::make_unique_for_overwrite<char[]>(size), size};
}
char* BufferData(std::string& bytes) { return bytes.data(); }
char* BufferData(Util::FileBytes& bytes) { return bytes.data.get(); }

template <class Bytes>
std::optional<Bytes> ReadWholeFile(std::string_view path) {
  try {
    // Opening resolves the path as the existence check would, so a missing file ends here.
    FileImage file;
    if (!file.Open(path, false)) {
      return std::nullopt;
    }
    const std::size_t size = static_cast<std::size_t>(std::max<std::int32_t>(file.GetFileLength(), 0));
    Bytes content = MakeBuffer<Bytes>(size);
    if (!file.Read(BufferData(content), static_cast<std::uint32_t>(size))) {
      return std::nullopt;
    }
    return content;
  } catch (const std::exception& error) {
    NiloDebuger::LogWarning(std::string("failed to read FileImage with path: ") + std::string(path) + ": " +
                            error.what());
    return std::nullopt;
  }
}

}  // namespace

std::optional<std::vector<std::uint8_t>> Util::ReadFile(std::string_view path) {
  try {
    return FileImage::ReadAllBytes(path);
  } catch (const std::exception& error) {
    NiloDebuger::LogWarning(std::string("failed to read FileImage with path: ") + std::string(path) + ": " +
                            error.what());
    return std::nullopt;
  }
}

std::optional<std::string> Util::ReadFileText(std::string_view path) { return ReadWholeFile<std::string>(path); }

std::optional<Util::FileBytes> Util::ReadFileBytes(std::string_view path) { return ReadWholeFile<FileBytes>(path); }

bool Util::WriteFile(const std::filesystem::path& path, const void* content, std::size_t length) {
  std::error_code error;
  if (std::filesystem::exists(path, error)) {
    return false;
  }
  // "x": never replace a file that appeared in the meantime.
  std::FILE* file = std::fopen(path.c_str(), "wbx");
  if (file == nullptr) {
    return false;
  }
  const bool written = length == 0 || std::fwrite(content, 1, length, file) == length;
  return std::fclose(file) == 0 && written;
}

// ---- Binary values ----

std::string Util::ReadString(BinaryReader& reader) {
  const std::int32_t count = reader.ReadInt32();
  if (!reader.Ok()) {
    return {};
  }
  if (count < 0 || static_cast<std::size_t>(count) > reader.Remaining()) {
    // A count the stream cannot hold: read what is there so the reader fails and logs.
    std::string skipped(reader.Remaining() + 1, '\0');
    reader.ReadBytes(skipped.data(), skipped.size());
    return {};
  }
  std::string text(static_cast<std::size_t>(count), '\0');
  reader.ReadBytes(text.data(), text.size());
  return text;
}

void Util::WriteString(BinaryWriter& writer, std::string_view text) {
  writer.Write(static_cast<std::int32_t>(text.size()));
  writer.WriteBytes(text.data(), text.size());
}

bool Util::ReadBin(BinaryReader& reader, float& value) {
  value = reader.ReadSingle();
  return reader.Ok();
}

bool Util::ReadBin(BinaryReader& reader, std::int32_t& value) {
  value = reader.ReadInt32();
  return reader.Ok();
}

bool Util::ReadBin(BinaryReader& reader, bool& value) {
  value = reader.ReadBoolean();
  return reader.Ok();
}

bool Util::ReadBin(BinaryReader& reader, std::uint32_t& value) {
  value = reader.ReadUInt32();
  return reader.Ok();
}

void Util::AlignBR4Bytes(BinaryReader& reader) {
  while (reader.Position() % 4 != 0 && reader.Ok()) {
    reader.ReadByte();
  }
}

void Util::AlignBW4Bytes(BinaryWriter& writer) {
  while (writer.Position() % 4 != 0) {
    writer.WriteByte(0);
  }
}

glm::vec3 Util::ReadVector3(BinaryReader& reader) {
  glm::vec3 v;
  v.x = reader.ReadSingle();
  v.y = reader.ReadSingle();
  v.z = reader.ReadSingle();
  return v;
}

glm::quat Util::ReadQuaternion(BinaryReader& reader) {
  const float x = reader.ReadSingle();
  const float y = reader.ReadSingle();
  const float z = reader.ReadSingle();
  const float w = reader.ReadSingle();
  return glm::quat(w, x, y, z);
}

bool Util::HasBOMHeader(std::span<const std::uint8_t> first3Bytes) {
  const auto bom = GetBOMHeader();
  return first3Bytes.size() >= 3 && std::equal(bom.begin(), bom.end(), first3Bytes.begin());
}

// ---- Text ----

std::string Util::Encode(std::string_view text) {
  return Base64Encode(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string Util::Decode(std::string_view text) {
  const auto bytes = Base64Decode(text);
  if (!bytes) {
    NiloDebuger::LogError("Util.Decode: the text is not Base64");
    return {};
  }
  return std::string(bytes->begin(), bytes->end());
}

std::string Util::md5file(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    return "0";
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    throw std::runtime_error("md5file() fail, error:" + std::system_category().message(errno));
  }
  md5_ctx ctx;
  md5_init(&ctx);
  std::vector<std::uint8_t> buffer(1 << 16);
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
    md5_update(&ctx, n, buffer.data());
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    throw std::runtime_error("md5file() fail, error:read error");
  }
  std::uint8_t digest[MD5_DIGEST_SIZE];
  md5_digest(&ctx, MD5_DIGEST_SIZE, digest);
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(32);
  for (const std::uint8_t byte : digest) {
    text += kHex[byte >> 4];
    text += kHex[byte & 0xF];
  }
  return text;
}

bool Util::IsNumeric(std::string_view text) {
  if (text.empty()) {
    return false;
  }
  const std::u32string chars = Utf8::Decode(text);
  return std::all_of(chars.begin(), chars.end(), IsNumberCharacter);
}

bool Util::IsNumber(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Util::Uid(std::string_view text) {
  const std::size_t last = text.rfind('_');
  return std::string(last == std::string_view::npos ? text : text.substr(last + 1));
}

std::string Util::FixPathString(std::string_view path) {
  static constexpr std::string_view kZeroWidthSpace = "\xE2\x80\x8B";
  if (!path.starts_with(kZeroWidthSpace)) {
    return std::string(path);
  }
  while (path.starts_with(kZeroWidthSpace)) {
    path.remove_prefix(kZeroWidthSpace.size());
  }
  return std::string(path);
}

bool Util::IsChineseUnicode(char32_t character) {
  return (character >= 0x4E00 && character <= 0x9FA4) || (character >= 0x9FA6 && character <= 0x9FCB);
}

bool Util::IsChineseUnicode(std::string_view text) {
  const std::u32string chars = Utf8::Decode(text);
  return std::any_of(chars.begin(), chars.end(), [](char32_t c) { return IsChineseUnicode(c); });
}

bool Util::IsAllAscii(std::string_view text) {
  const std::u32string chars = Utf8::Decode(text);
  return std::none_of(chars.begin(), chars.end(), [](char32_t c) { return c > 0x100; });
}

std::string Util::gb2312_to_utf8(std::string_view text) { return ThroughGb2312(text); }

std::string Util::utf8_to_gb2312(std::string_view text) { return ThroughGb2312(text); }

// ---- Geometry ----

bool Util::IsZero(float f) { return std::fabs(f) < FloatZero; }

bool Util::IsEqual(float a, float b) { return std::fabs(static_cast<double>(a) - static_cast<double>(b)) <= 1e-6; }

bool Util::IsEqual(double a, double b) { return std::fabs(a - b) <= 1e-6; }

float Util::MagnitudeH(const glm::vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

float Util::DistanceH(const glm::vec3& a, const glm::vec3& b) { return std::sqrt(SquareDistanceH(a, b)); }

float Util::SquareDistanceH(const glm::vec3& a, const glm::vec3& b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return dx * dx + dz * dz;
}

float Util::SquareDistance(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

bool Util::IsValidDir(glm::vec3& dir) {
  float length = 0.0f;
  return IsValidDir(dir, length);
}

bool Util::IsValidDir(glm::vec3& dir, float& length) {
  length = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
  if (length < 0.02f) {
    return false;
  }
  dir /= length;
  return true;
}

bool Util::IsNaN(const glm::vec3& v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }

float Util::GetMaxValidDistance(const glm::vec3& start, const glm::vec3& dir, float maxDis) {
  glm::vec3 direction = dir;
  float distance = maxDis;
  if (maxDis < 0.0f) {
    direction = -direction;
    distance = -maxDis;
  }
  float result = maxDis;
  const glm::vec3 from(start.x, start.y + 0.5f, start.z);
  const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
  const glm::vec3 unit = length > 0.0f ? direction / length : glm::vec3(0.0f);
  const glm::vec3 move = unit * distance;
  float reached = 0.0f;
  if (!MovementQueries::Connected(from, from + move, reached) && reached < 1.0f) {
    const glm::vec3 walkable = move * reached;
    result = std::sqrt(walkable.x * walkable.x + walkable.y * walkable.y + walkable.z * walkable.z);
  }
  float hitDistance = 0.0f;
  if (MovementQueries::Raycast(from, unit, distance, hitDistance) && hitDistance < result) {
    result = hitDistance;
  }
  return result;
}

// ---- Colour ----

glm::u8vec4 Util::GetColorUInt32(std::uint32_t value) {
  return glm::u8vec4(static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                     static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value));
}

// ---- Device ----

int Util::Random(int min, int max) {
  if (engine::Engine* const current = engine::Engine::Current()) {
    return current->GetRandom().Range(min, max);
  }
  if (max <= min) {
    return min;
  }
  return std::uniform_int_distribution<int>(min, max - 1)(RandomSource());
}

float Util::Random(float min, float max) {
  if (engine::Engine* const current = engine::Engine::Current()) {
    return current->GetRandom().Range(min, max);
  }
  if (max <= min) {
    return min;
  }
  const float r = std::uniform_real_distribution<float>(0.0f, 1.0f)(RandomSource());
  return std::min(max, min + (max - min) * r);
}

engine::NetworkReachability Util::GetNetworkStatus() {
  const engine::Engine* const current = engine::Engine::Current();
  return current != nullptr ? current->GetApplication().InternetReachability()
                            : engine::NetworkReachability::NotReachable;
}

float Util::GetBatteryLevel() {
  engine::Engine* const current = engine::Engine::Current();
  return current != nullptr ? current->GetSystemInfo().batteryLevel : -1.0f;
}

engine::BatteryStatus Util::GetBatteryStatus() {
  engine::Engine* const current = engine::Engine::Current();
  return current != nullptr ? current->GetSystemInfo().batteryStatus : engine::BatteryStatus::Unknown;
}

// ---- Scene objects ----

namespace {

engine::SceneObject* FindInChildren(const engine::Transform& parent, std::string_view name, bool recursive) {
  for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
    engine::Transform* const child = parent.GetChild(i);
    if (child == nullptr) {
      continue;
    }
    if (child->GetSceneObject().Name() == name) {
      return &child->GetSceneObject();
    }
    if (recursive) {
      if (engine::SceneObject* const found = FindInChildren(*child, name, true)) {
        return found;
      }
    }
  }
  return nullptr;
}

void SetLayerTree(engine::Transform& transform, int layer) {
  transform.GetSceneObject().SetLayer(layer);
  for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
    if (engine::Transform* const child = transform.GetChild(i)) {
      SetLayerTree(*child, layer);
    }
  }
}

}  // namespace

engine::SceneObject* Util::FindChildDirect(engine::SceneObject* obj, std::string_view name, bool recursive) {
  if (obj == nullptr) {
    return nullptr;
  }
  if (name == ".") {
    return obj;
  }
  if (name == "..") {
    engine::Transform* const parent = obj->GetTransform().Parent();
    return parent != nullptr ? &parent->GetSceneObject() : nullptr;
  }
  return FindInChildren(obj->GetTransform(), name, recursive);
}

void Util::SetLayerRecursively(engine::SceneObject* obj, int layer) {
  if (obj != nullptr) {
    SetLayerTree(obj->GetTransform(), layer);
  }
}

void Util::DestroyChildren(engine::Transform* transform, bool activeIncluded, const engine::SceneObject* exceptObj) {
  if (transform == nullptr) {
    return;
  }
  for (std::size_t i = transform->ChildCount(); i-- > 0;) {
    engine::Transform* const child = transform->GetChild(i);
    if (child == nullptr) {
      continue;
    }
    engine::SceneObject& object = child->GetSceneObject();
    if (&object == exceptObj || (!activeIncluded && !object.ActiveSelf())) {
      continue;
    }
    engine::Object::Destroy(&object);
  }
}

std::int64_t Util::GetTime() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// ---- The language-file cipher ----

namespace {
std::u16string& KeyInForce() {
  static std::u16string key = Utf16(language_cipher::kKeyText);
  return key;
}
}  // namespace

std::u16string Util::EncryptKey() { return KeyInForce(); }

void Util::SetEncryptKey(std::string_view utf8Key) { KeyInForce() = Utf16(utf8Key); }

std::array<std::uint8_t, 8> Util::IVBytes() {
  std::array<std::uint8_t, 8> iv{};
  const std::string_view hex = language_cipher::kIvHex;
  for (std::size_t i = 0; i < iv.size() && 2 * i + 1 < hex.size(); ++i) {
    const int high = HexValue(hex[2 * i]);
    const int low = HexValue(hex[2 * i + 1]);
    iv[i] = static_cast<std::uint8_t>((high < 0 || low < 0) ? 0 : high * 16 + low);
  }
  return iv;
}

std::array<std::uint8_t, 8> Util::MakeKeys() { return MakeKeys(EncryptKey()); }

std::array<std::uint8_t, 8> Util::MakeKeys(std::u16string_view key) {
  std::array<std::uint8_t, 8> bytes{};
  std::vector<std::uint8_t> utf16le;
  for (const char16_t unit : key) {
    utf16le.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    utf16le.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  // The character count is used as a byte count: that is the derivation shipped files rely on.
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(KeyLength), key.size());
  std::copy_n(utf16le.begin(), n, bytes.begin());
  return bytes;
}

std::string Util::Encrypt(std::string_view text) {
  DesSetting des;
  if (!MakeDes(des)) {
    return {};
  }
  const std::size_t padding = DES_BLOCK_SIZE - text.size() % DES_BLOCK_SIZE;
  std::vector<std::uint8_t> plain(text.begin(), text.end());
  plain.insert(plain.end(), padding, static_cast<std::uint8_t>(padding));
  std::vector<std::uint8_t> cipher(plain.size());
  cbc_encrypt(&des.ctx, reinterpret_cast<nettle_cipher_func*>(des_encrypt), DES_BLOCK_SIZE, des.iv.data(),
              plain.size(), cipher.data(), plain.data());
  return Base64Encode(cipher);
}

std::string Util::Decrypt(std::string_view text) {
  const auto cipher = Base64Decode(text);
  if (!cipher || cipher->empty() || cipher->size() % DES_BLOCK_SIZE != 0) {
    return {};
  }
  DesSetting des;
  if (!MakeDes(des)) {
    return {};
  }
  std::vector<std::uint8_t> plain(cipher->size());
  cbc_decrypt(&des.ctx, reinterpret_cast<nettle_cipher_func*>(des_decrypt), DES_BLOCK_SIZE, des.iv.data(),
              cipher->size(), plain.data(), cipher->data());
  const std::uint8_t padding = plain.back();
  if (padding == 0 || padding > DES_BLOCK_SIZE ||
      !std::all_of(plain.end() - padding, plain.end(), [padding](std::uint8_t b) { return b == padding; })) {
    return {};
  }
  return std::string(plain.begin(), plain.end() - padding);
}

}  // namespace client
