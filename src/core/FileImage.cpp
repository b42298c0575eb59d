/*
 * Wraps a LuaDLL file handle in which zero means that no file is open. Opening, closing and the
 * accessors all work on that one handle, and ReadAllBytes runs the whole sequence of open, measure
 * and read on a local object.
 */
#include "core/FileImage.h"

#include <algorithm>

#include "luadll/LuaDLL.h"

namespace client {

bool FileImage::Open(std::string_view filename, bool bText) {
  // Drops a handle held from before, which the assignment below would otherwise overwrite.
  Close();
  FilePointer = LuaDLL::FileImage_Open(filename, bText);
  return FilePointer != 0;
}

void FileImage::Close() {
  if (FilePointer == 0) return;
  LuaDLL::FileImage_Close(FilePointer);
  FilePointer = 0;
}

bool FileImage::Read(void* buffer, std::uint32_t length) {
  return FilePointer != 0 && LuaDLL::FileImage_Read(FilePointer, buffer, length);
}

std::int32_t FileImage::GetFileLength() const { return FilePointer != 0 ? LuaDLL::FileImage_GetFileLength(FilePointer) : 0; }

bool FileImage::Seek(std::int32_t offset) { return FilePointer != 0 && LuaDLL::FileImage_Seek(FilePointer, offset); }

// -1 marks a closed file, because 0 is a real position.
std::int32_t FileImage::GetPos() const { return FilePointer != 0 ? LuaDLL::FileImage_GetPos(FilePointer) : -1; }

bool FileImage::IsExist(std::string_view filename) { return LuaDLL::FileImage_IsExist(filename); }

std::optional<std::vector<std::uint8_t>> FileImage::ReadAllBytes(std::string_view filename) {
  FileImage file;
  if (!file.Open(filename, false)) return std::nullopt;
  // A negative length is clamped first, as casting -1 to size_t would ask for a huge buffer.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max<std::int32_t>(file.GetFileLength(), 0)));
  if (!file.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size()))) return std::nullopt;
  return bytes;
}

}  // namespace client
