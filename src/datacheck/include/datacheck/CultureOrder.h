// The one string order of every sorted report: Unicode code points after simple case folding,
// ties broken by the raw code points. It never reads the machine's locale, so two runs of the
// check over one tree give byte-identical reports wherever they run.
#pragma once

#include <string_view>

namespace client {

// Negative, zero or positive as `a` sorts before, with or after `b`.
int CultureCompare(std::string_view a, std::string_view b);

struct CultureLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return CultureCompare(a, b) < 0; }
};

}  // namespace client
