// One downloaded update pack opened for installing: its member list and the bytes of one member
// at a time. Used by the main thread and one extraction worker in turn, never at once.
#pragma once

#include <cstdint>
#include <string>

namespace client {

class SevenZReader {
 public:
  SevenZReader() = default;
  SevenZReader(const SevenZReader&) = delete;
  SevenZReader& operator=(const SevenZReader&) = delete;
  ~SevenZReader() { Release(); }

  bool Init(const std::string& archiveName);
  void Release();
  std::int32_t GetFileCount() const;
  std::string GetFileName(std::int32_t iFile) const;
  bool IsDir(std::int32_t iFile) const;
  // -1 when closed or absent.
  std::int64_t GetFileSize(std::int32_t iFile) const;
  // The member's bytes, owned by the reader until the next extraction or Release; null (and
  // dataSize 0) when closed or when the member cannot be read.
  const std::uint8_t* ExtractFile(std::int32_t iFile, std::int64_t& dataSize);
  std::uint64_t Pointer() const { return pointer; }

 private:
  std::uint64_t pointer = 0;
};

}  // namespace client
