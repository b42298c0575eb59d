// Writes a pack (see PackFormat.h): the packer builds base packs with it and the updater appends
// new entry versions to the update pack. Data goes after everything already in the file; Commit
// writes a new index and switches the header to it, so an interrupted write leaves the previously
// committed index in force.
#pragma once

#include "nilo/PackFormat.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace nilo {

class PackWriter {
public:
  // A new pack replacing any file at the path; readable once Commit ran.
  static std::unique_ptr<PackWriter> Create(const std::string& path, std::string* error);
  // Appends to an existing pack (its live entries are kept), or creates one when none exists or
  // when the file is what a writer stopped before its first commit left (nothing readable).
  static std::unique_ptr<PackWriter> OpenForAppend(const std::string& path, std::string* error);
  ~PackWriter();
  PackWriter(const PackWriter&) = delete;
  PackWriter& operator=(const PackWriter&) = delete;

  // Stores the bytes under the name (replacing an older entry of that name at the next commit).
  bool AddFile(std::string_view name, std::span<const std::uint8_t> bytes, PackMethod method, int level = 0);
  // Stores an already built blob as it is; refused when its header or content does not check.
  bool AddBlob(std::string_view name, std::span<const std::uint8_t> blob);
  bool Contains(std::string_view name) const;
  // Makes the data written so far durable.
  bool Flush();
  // Writes the index of every entry and switches the header to it.
  bool Commit();
  const std::string& Path() const { return path_; }
  const std::string& LastError() const { return error_; }

private:
  PackWriter() = default;
  bool WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);
  bool Fail(std::string why);

  int fd_ = -1;
  std::string path_;
  std::string error_;
  std::uint64_t end_ = 0;
  int liveSlot_ = -1;
  std::uint64_t generation_ = 0;
  std::map<std::string, PackEntry, std::less<>> entries_;
};

}  // namespace nilo
