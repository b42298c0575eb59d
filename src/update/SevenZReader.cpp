#include "update/SevenZReader.h"

#include "luadll/LuaDLL.h"

namespace client {

bool SevenZReader::Init(const std::string& archiveName) {
  Release();
  pointer = LuaDLL::SevenZReader_Init(archiveName);
  return pointer != 0;
}

void SevenZReader::Release() {
  if (pointer == 0) return;
  LuaDLL::SevenZReader_Destroy(pointer);
  pointer = 0;
}

std::int32_t SevenZReader::GetFileCount() const { return pointer == 0 ? 0 : LuaDLL::SevenZReader_GetFileCount(pointer); }

std::string SevenZReader::GetFileName(std::int32_t iFile) const {
  return pointer == 0 ? std::string() : LuaDLL::SevenZReader_GetFileName(pointer, iFile);
}

bool SevenZReader::IsDir(std::int32_t iFile) const { return pointer != 0 && LuaDLL::SevenZReader_IsDir(pointer, iFile); }

std::int64_t SevenZReader::GetFileSize(std::int32_t iFile) const {
  return pointer == 0 ? -1 : LuaDLL::SevenZReader_GetFileSize(pointer, iFile);
}

const std::uint8_t* SevenZReader::ExtractFile(std::int32_t iFile, std::int64_t& dataSize) {
  dataSize = 0;
  if (pointer == 0) return nullptr;
  const std::uint8_t* data = nullptr;
  if (!LuaDLL::SevenZReader_ExtractFile(pointer, iFile, &data, &dataSize)) return nullptr;
  return data;
}

}  // namespace client
