#include "update/VersionMan.h"

#include <charconv>
#include <iterator>
#include <string>
#include <string_view>

#include "TextFields.h"
#include "update/TransferLimits.h"

namespace client {
namespace {

using textfields::LowerCase;
using textfields::SplitFields;
using textfields::SplitLines;

std::vector<std::string_view> SplitAt(std::string_view text, char sep) {
  return textfields::SplitAt(text, std::string_view(&sep, 1));
}

std::int64_t ParseSize(std::string_view field) {
  std::string_view digits = field;
  const bool plus = !digits.empty() && digits.front() == '+';
  if (plus) digits.remove_prefix(1);
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if ((plus && !digits.empty() && digits.front() == '-') || ec != std::errc() || end != digits.data() + digits.size())
    throw VersionSizeError("pack size is not a number: \"" + std::string(field) + "\"");
  return value;
}

}  // namespace

bool VersionMan::LoadVersions(std::istream* reader) {
  _Loaded = false;
  _LoadError.clear();
  if (reader == nullptr) return false;
  const std::string text{std::istreambuf_iterator<char>(*reader), std::istreambuf_iterator<char>()};
  if (reader->bad()) return false;
  const auto lines = SplitLines(text);

  if (lines.empty()) return false;
  const auto head = SplitFields(lines[0]);
  if (head.size() < 2 || head[0] != "Version:") return false;
  const auto versions = SplitAt(head[1], '/');
  if (versions.size() < 2 || !_VerLatest.Parse(versions[0]) || !_VerSperate.Parse(versions[1])) return false;

  if (lines.size() < 2) return false;
  const auto project = SplitFields(lines[1]);
  if (project.size() < 2 || project[0] != "Project:") return false;
  _ProjectName = std::string(project[1]);

  _VersionPairs.clear();
  _BestFrom.clear();
  for (std::size_t i = 2; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    const auto fields = SplitFields(lines[i]);
    if (fields.size() < 3) return false;
    const auto ends = SplitAt(fields[0], '-');
    VER_PAIR pair;
    if (ends.size() < 2 || !pair.VerFrom.Parse(ends[0]) || !pair.VerTo.Parse(ends[1])) return false;
    pair.md5 = LowerCase(fields[1]);
    pair.size = ParseSize(fields[2]);
    // The listed size is the bound of the pack's download and the measure of the space check: a
    // negative one would lift the bound, a huge one overflow the sums.
    if (pair.size < 0 || pair.size > TransferLimits::kMaxPackBytes) {
      _LoadError = "pack size out of range (0 to " + std::to_string(TransferLimits::kMaxPackBytes) + ") on line " +
                   std::to_string(i + 1) + ": \"" + std::string(fields[2]) + "\"";
      return false;
    }
    AddPair(std::move(pair));
  }
  _Loaded = true;
  return true;
}

void VersionMan::AddPair(VER_PAIR pair) {
  const auto [it, added] = _BestFrom.try_emplace(pair.VerFrom, _VersionPairs.size());
  if (!added && pair.VerTo > _VersionPairs[it->second].VerTo) it->second = _VersionPairs.size();
  _VersionPairs.push_back(std::move(pair));
}

const VER_PAIR* VersionMan::FindBest(const TORVEN_VER& curVer) const {
  if (_VersionPairs.empty() || curVer == _VerLatest || curVer > _VerLatest || curVer < _VerSperate) return nullptr;
  const auto it = _BestFrom.find(curVer);
  if (it == _BestFrom.end()) return nullptr;
  const VER_PAIR& best = _VersionPairs[it->second];
  return best.VerTo > _VerSperate ? &best : nullptr;
}

bool VersionMan::FindVersionPair(const TORVEN_VER& curVer, VER_PAIR& verPair) const {
  const VER_PAIR* best = FindBest(curVer);
  verPair = best != nullptr ? *best : VER_PAIR();
  return best != nullptr;
}

template <typename Step>
void VersionMan::WalkChain(TORVEN_VER from, const TORVEN_VER& to, Step step) const {
  // Targets need not rise in a hand-made list; a chain as long as the list has taken every pack
  // once, so any further pack would come round again, and the walk ends there.
  const VER_PAIR* pair = nullptr;
  for (std::size_t n = 0; n < _VersionPairs.size() && (pair = FindBest(from)) != nullptr; ++n) {
    if (!(pair->VerTo == to || pair->VerTo < to)) return;
    step(*pair);
    from = pair->VerTo;
  }
}

std::int64_t VersionMan::CalcSize(const TORVEN_VER& verFrom, const TORVEN_VER& verTo) const {
  return CalcSize(verFrom, verTo, [](const VER_PAIR&) { return true; });
}

std::int64_t VersionMan::CalcSize(const TORVEN_VER& verFrom, const TORVEN_VER& verTo,
                                  const std::function<bool(const VER_PAIR&)>& counts) const {
  if (verFrom == verTo || verFrom > verTo) return 0;
  if (FindBest(verFrom) == nullptr) return -1;
  std::int64_t total = 0;
  WalkChain(verFrom, verTo, [&](const VER_PAIR& p) {
    if (!counts(p)) return;
    // A walk may come round a loop of packs as often as the list has lines.
    if (__builtin_add_overflow(total, p.size, &total) || total > kMaxCountedBytes) total = kMaxCountedBytes;
  });
  return total;
}

std::int32_t VersionMan::CalcPackCount(const TORVEN_VER& verFrom, const TORVEN_VER& verTo) const {
  if (verFrom == verTo || verFrom > verTo) return 0;
  std::int32_t count = 0;
  WalkChain(verFrom, verTo, [&](const VER_PAIR&) {
    ++count;
  });
  return count;
}

}  // namespace client
