// One file read through the packed-file layer: the game's configuration, data and Lua files come
// from the packs or from disk as that layer decides, the update directory's copy first. Util's
// whole-file reads go through it. A closed object answers neutral values without asking the
// layer, so a reader never touches a handle it does not hold.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace client {

class FileImage {
 public:
  // A file's name and length as the packed-file layer reports them.
  struct FileBytesInfo {
    FileBytesInfo() = default;
    FileBytesInfo(std::string fileName, std::int32_t length) : Length(length), FileName(std::move(fileName)) {}
    std::int32_t Length = 0;
    std::string FileName;
  };

  FileImage() = default;
  ~FileImage() { Close(); }
  FileImage(const FileImage&) = delete;
  FileImage& operator=(const FileImage&) = delete;

  // Text or raw-byte mode; true when the layer handed back a handle.
  bool Open(std::string_view filename, bool bText);
  bool IsOpened() const { return FilePointer != 0; }
  void Close();
  // Exactly `length` bytes from the current position; false when fewer remain or closed.
  bool Read(void* buffer, std::uint32_t length);
  std::int32_t GetFileLength() const;
  bool Seek(std::int32_t offset);
  // -1 when closed.
  std::int32_t GetPos() const;

  static bool IsExist(std::string_view filename);
  // The whole file in raw-byte mode; nothing when it cannot be opened or read whole.
  static std::optional<std::vector<std::uint8_t>> ReadAllBytes(std::string_view filename);

 private:
  std::uint64_t FilePointer = 0;
};

}  // namespace client
