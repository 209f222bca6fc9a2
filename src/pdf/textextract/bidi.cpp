#include "pdf/textextract/bidi.h"

#include <algorithm>
#include <array>
#include <functional>

namespace qv::pdf::textextract {
namespace {

using enum BidiClass;

/// Of the first 128 characters, as the published data gives them.
constexpr std::array<BidiClass, 128> kAsciiClasses = [] {
  std::array<BidiClass, 128> classes{};
  for (char32_t c = 0; c < 128; ++c) {
    BidiClass bidi = ON;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) bidi = L;
    else if (c >= '0' && c <= '9') bidi = EN;
    else if (c == '+' || c == '-') bidi = ES;
    else if (c == '#' || c == '$' || c == '%') bidi = ET;
    else if (c == ',' || c == '.' || c == '/' || c == ':') bidi = CS;
    else if (c == '\t' || c == 0x0B || c == 0x1F) bidi = S;
    else if (c == '\n' || c == '\r' || c == 0x1C || c == 0x1D || c == 0x1E) bidi = B;
    else if (c == ' ' || c == '\f') bidi = WS;
    else if (c < 0x20 || c == 0x7F) bidi = BN;
    classes[c] = bidi;
  }
  return classes;
}();

bool IsStrong(BidiClass bidi) { return bidi == L || bidi == R || bidi == AL; }
bool IsNeutral(BidiClass bidi) { return bidi == B || bidi == S || bidi == WS || bidi == ON || bidi == BN; }

/// The direction that a resolved class gives the neutrals beside it.
BidiClass DirectionOf(BidiClass bidi) { return bidi == L ? L : R; }

}  // namespace

BidiClass BidiClassOf(char32_t c) {
  if (c < kAsciiClasses.size()) return kAsciiClasses[c];
  const std::span ranges(resources::kBidiClassRanges, resources::kBidiClassRangeCount);
  const auto range = std::ranges::lower_bound(ranges, c, std::less<>(), &resources::BidiClassRange::last);
  return range != ranges.end() && range->first <= c ? range->bidi_class : L;
}

bool IsRightToLeftBeyondLatin(char32_t c) {
  // Hebrew to Arabic Extended-A, the Hebrew and Arabic presentation forms, and the scripts beyond the first
  // plane that the data assigns right to left.
  const bool may_be = c <= 0x08FF || (c >= 0xFB1D && c <= 0xFEFF) ||
                      (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF);
  if (!may_be) return false;
  const BidiClass bidi = BidiClassOf(c);
  return bidi == R || bidi == AL;
}

uint8_t ParagraphLevel(std::span<const BidiClass> classes) {
  const auto strong = std::ranges::find_if(classes, IsStrong);
  return strong != classes.end() && *strong != L ? 1 : 0;
}

void ResolveBidiLevels(std::span<const BidiClass> classes, uint8_t paragraph_level, std::span<BidiClass> scratch,
                       std::span<uint8_t> levels) {
  const size_t n = classes.size();
  std::span<BidiClass> t = scratch.first(n);
  std::ranges::copy(classes, t.begin());
  const BidiClass embedding = paragraph_level % 2 ? R : L;  // Also the start and the end of the sequence.

  // W1 to W3: marks take the class before them; numbers after an Arabic letter are Arabic; so are letters.
  BidiClass last_strong = embedding;
  for (size_t i = 0; i < n; ++i) {
    if (t[i] == NSM) t[i] = i == 0 ? embedding : t[i - 1];
    if (IsStrong(t[i])) last_strong = t[i];
    if (t[i] == EN && last_strong == AL) t[i] = AN;
  }
  for (BidiClass& bidi : t) {
    if (bidi == AL) bidi = R;
  }
  // W4: a single separator between two numbers of a kind.
  for (size_t i = 1; i + 1 < n; ++i) {
    if (t[i] == ES && t[i - 1] == EN && t[i + 1] == EN) t[i] = EN;
    if (t[i] == CS && t[i - 1] == t[i + 1] && (t[i - 1] == EN || t[i - 1] == AN)) t[i] = t[i - 1];
  }
  // W5: terminators beside a European number belong to it.
  for (size_t start = 0; start < n;) {
    if (t[start] != ET) {
      ++start;
      continue;
    }
    size_t end = start;
    while (end < n && t[end] == ET) ++end;
    if ((start > 0 && t[start - 1] == EN) || (end < n && t[end] == EN))
      std::fill(t.begin() + start, t.begin() + end, EN);
    start = end;
  }
  // W6 and W7: other separators are neutral; a European number after left-to-right text reads with it.
  last_strong = embedding;
  for (BidiClass& bidi : t) {
    if (bidi == ES || bidi == ET || bidi == CS) bidi = ON;
    if (bidi == L || bidi == R) last_strong = bidi;
    if (bidi == EN && last_strong == L) bidi = L;
  }
  // N1 and N2: neutrals between two of one direction take it, the others the embedding's.
  for (size_t start = 0; start < n;) {
    if (!IsNeutral(t[start])) {
      ++start;
      continue;
    }
    size_t end = start;
    while (end < n && IsNeutral(t[end])) ++end;
    const BidiClass before = start == 0 ? embedding : DirectionOf(t[start - 1]);
    const BidiClass after = end == n ? embedding : DirectionOf(t[end]);
    std::fill(t.begin() + start, t.begin() + end, before == after ? before : embedding);
    start = end;
  }
  // I1 and I2.
  for (size_t i = 0; i < n; ++i) {
    uint8_t level = paragraph_level;
    if (level % 2 == 0) {
      level += t[i] == R ? 1 : t[i] == AN || t[i] == EN ? 2 : 0;
    } else {
      level += t[i] == L || t[i] == AN || t[i] == EN ? 1 : 0;
    }
    levels[i] = level;
  }
  // L1: separators, and the white space before them and at the end of the line, are at the paragraph's level.
  bool trailing = true;
  for (size_t i = n; i-- > 0;) {
    const BidiClass original = classes[i];
    if (original == S || original == B) {
      levels[i] = paragraph_level;
      trailing = true;
    } else if (original == WS || original == BN) {
      if (trailing) levels[i] = paragraph_level;
    } else {
      trailing = false;
    }
  }
}

void ReorderByLevels(std::span<uint8_t> levels, std::span<uint32_t> order) {
  if (levels.empty()) return;
  const uint8_t highest = *std::ranges::max_element(levels);
  uint8_t lowest_odd = 255;
  for (const uint8_t level : levels) {
    if (level % 2) lowest_odd = std::min(lowest_odd, level);
  }
  for (uint8_t level = highest; level >= lowest_odd && level > 0; --level) {
    for (size_t start = 0; start < levels.size();) {
      if (levels[start] < level) {
        ++start;
        continue;
      }
      size_t end = start;
      while (end < levels.size() && levels[end] >= level) ++end;
      std::reverse(order.begin() + start, order.begin() + end);
      std::reverse(levels.begin() + start, levels.begin() + end);
      start = end;
    }
  }
}

}  // namespace qv::pdf::textextract
