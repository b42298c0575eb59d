// The update server's version list ("version.txt"): the latest version, the base version from
// which packs lead on, the project, and one line per update pack. The update engine asks it which
// pack comes next and how many packs and bytes lie between two versions.
//
//   Version: <latest>/<base>
//   Project: <name>
//   <from>-<to> <md5> <size>      one per pack; fields split by single blanks or tabs
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "update/TorvenVer.h"

namespace client {

// One update pack of the list. Its digest is kept in lower case, the form every comparison uses.
struct VER_PAIR {
  TORVEN_VER VerFrom;
  TORVEN_VER VerTo;
  std::string md5;
  std::int64_t size = 0;

  friend bool operator==(const VER_PAIR& a, const VER_PAIR& b) {
    return a.VerFrom == b.VerFrom && a.VerTo == b.VerTo && a.md5 == b.md5 && a.size == b.size;
  }
  friend bool operator!=(const VER_PAIR& a, const VER_PAIR& b) { return !(a == b); }
};

// A pack line whose size is not a decimal 64-bit integer: the list is not ours to trust at all.
class VersionSizeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class VersionMan {
 public:
  // Where a chain's byte count stops growing: more than any disk holds, so every space check
  // refuses it, yet far enough below the 64-bit limit that adding a reserve or a margin of a
  // quarter to it still fits.
  static constexpr std::int64_t kMaxCountedBytes = std::int64_t{1} << 62;

  // True only when the whole text was read. A pack size that is not a number throws
  // VersionSizeError; one below 0 or above TransferLimits::kMaxPackBytes fails the load, with the
  // reason in LoadError. After a failure the fields may hold what was read before it.
  bool LoadVersions(std::istream* reader);
  // Why the last load failed, when a pack size was refused; "" otherwise.
  const std::string& LoadError() const { return _LoadError; }
  bool FindVersionPair(const TORVEN_VER& curVer, VER_PAIR& verPair) const;
  // Bytes of the packs on the chain from verFrom up to verTo; 0 when there is nothing to do or the
  // first pack would overshoot, -1 when no pack leads on from verFrom. A sum past kMaxCountedBytes
  // answers kMaxCountedBytes.
  std::int64_t CalcSize(const TORVEN_VER& verFrom, const TORVEN_VER& verTo) const;
  // The same walk, adding only the packs for which `counts` answers true.
  std::int64_t CalcSize(const TORVEN_VER& verFrom, const TORVEN_VER& verTo,
                        const std::function<bool(const VER_PAIR&)>& counts) const;
  std::int32_t CalcPackCount(const TORVEN_VER& verFrom, const TORVEN_VER& verTo) const;
  bool CanAutoUpdate(const TORVEN_VER& ver) const { return _VerSperate < ver; }

  TORVEN_VER VerLastest() const { return _VerLatest; }
  TORVEN_VER VerSeperate() const { return _VerSperate; }
  const std::string& ProjectName() const { return _ProjectName; }
  bool IsLoaded() const { return _Loaded; }
  const std::vector<VER_PAIR>& VersionPairs() const { return _VersionPairs; }

 private:
  void AddPair(VER_PAIR pair);
  // The pack FindVersionPair answers, in place; null when there is none.
  const VER_PAIR* FindBest(const TORVEN_VER& curVer) const;
  // Walks the chain the update engine would take, calling step(pack) for each pack that does not overshoot verTo.
  template <typename Step>
  void WalkChain(TORVEN_VER from, const TORVEN_VER& to, Step step) const;

  std::string _ProjectName;
  TORVEN_VER _VerLatest;
  TORVEN_VER _VerSperate;
  bool _Loaded = false;
  std::string _LoadError;
  std::vector<VER_PAIR> _VersionPairs;
  // For each start version the pack with the greatest target (the first of equal ones), so a
  // chain walk costs one look-up per pack however long the list is.
  std::unordered_map<TORVEN_VER, std::size_t, TorvenVerHash> _BestFrom;
};

}  // namespace client
