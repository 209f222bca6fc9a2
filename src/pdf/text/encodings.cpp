/*
 * Works out which glyph name each character code stands for, and which glyph of a font bears that
 * name. ReadCodeNames starts from a named encoding or the fallback and lays the Differences over
 * it. GlyphsByName then fills a table with the undefined glyph and has AssignGlyphsByName
 * overwrite the codes whose names the font knows.
 */
#include "pdf/text/encodings.h"

#include "runtime/app_context.h"

namespace qv::pdf::text {
namespace {

using fonts::EncodingKind;

/// A name that is none of the predefined encodings, such as StandardEncoding, stands for the program's own
/// encoding: a page is not given up for it.
const CodeNames& NamedEncoding(const store::Name& name, const CodeNames& otherwise) {
  if (name == "PDFDocEncoding") return resources::kWinAnsiNames;
  const CodeNames* names = EncodingNames(EncodingKindOf(name));
  return names ? *names : otherwise;
}

/// The named codes, by the hash of their names: a font may have thousands of glyphs to hold against them.
class CodeIndex {
 public:
  explicit CodeIndex(const CodeNames& names) : names_(names) {
    first_.fill(kNone);
    for (size_t code = 0; code < names.size(); ++code) {
      // Codes of one bucket form a list from first_ through next_ to kNone, the highest code
      // first. Codes without a name are in no list, so their next_ stays unset and is never read.
      if (!names[code].empty()) next_[code] = std::exchange(first_[BucketOf(names[code])], code);
    }
  }

  template <class Visit>
  void ForEachCodeNamed(std::string_view name, const Visit& visit) const {
    for (int16_t code = first_[BucketOf(name)]; code != kNone; code = next_[code]) {
      // Different names can share a bucket, so the name itself is compared as well.
      if (names_[code] == name) visit(code);
    }
  }

 private:
  static constexpr int16_t kNone = -1;

  static size_t BucketOf(std::string_view name) {
    return std::hash<std::string_view>()(name) % fonts::kCodeCount;
  }

  const CodeNames& names_;
  PerCode<int16_t> first_;
  PerCode<int16_t> next_;
};

}  // namespace

EncodingKind EncodingKindOf(const store::Object& encoding) {
  const store::Object name = encoding.IsDictionary() ? encoding.AsDictionary().Get("BaseEncoding") : encoding;
  if (name.IsName("MacRomanEncoding")) return EncodingKind::MacRoman;
  if (name.IsName("MacExpertEncoding")) return EncodingKind::MacExpert;
  return name.IsName("WinAnsiEncoding") ? EncodingKind::WinAnsi : EncodingKind::Other;
}

const CodeNames* EncodingNames(EncodingKind kind) {
  switch (kind) {
    case EncodingKind::MacRoman: return &resources::kMacRomanNames;
    case EncodingKind::MacExpert: return &resources::kMacExpertNames;
    case EncodingKind::WinAnsi: return &resources::kWinAnsiNames;
    case EncodingKind::Other: break;
  }
  return nullptr;
}

CodeNames ReadCodeNames(const store::Object& encoding, fonts::GlyphNames fallback) {
  CodeNames names;
  // The fallback must not have more names than there are codes; a shorter one leaves the remaining
  // codes as they were.
  std::ranges::copy(fallback, names.begin());
  if (encoding.IsNull() || encoding.IsName("")) {
    Require(encoding.Context(), !fallback.empty());
    return names;
  }
  const CodeNames& built_in = fallback.empty() ? resources::kStandardNames : names;
  if (encoding.IsName()) return NamedEncoding(encoding.AsName(), built_in);

  const store::Dictionary dictionary = encoding.AsDictionary();
  if (const auto base = dictionary.GetOptionalName("BaseEncoding")) names = NamedEncoding(*base, built_in);
  ApplyDifferences(dictionary, names);
  return names;
}

void ForEachDifference(const store::Array& differences, FunctionRef<void(size_t, std::string_view)> visit) {
  if (differences.IsEmpty()) return;
  // The first element must be an integer. For [65 /A /B 97 /a] the visits are 65 A, 66 B and 97 a.
  int64_t code = differences.GetInteger(0);
  for (const store::Object element : differences) {
    if (element.IsInteger()) {
      code = element.AsInteger();
      continue;
    }
    const store::Name name = element.AsName();
    // Names at negative codes are passed over but still counted, so after -1 the second name lands
    // on code 0.
    if (code >= 0) visit(code, name.Text());
    ++code;
  }
}

void ApplyDifferences(const store::Dictionary& encoding, CodeNames& names) {
  const auto differences = encoding.GetOptionalArray("Differences");
  if (!differences) return;
  ForEachDifference(*differences, [&](size_t code, std::string_view name) {
    if (code >= names.size()) return;
    // The table holds only views, so the text is copied into the arena instead of being tied to
    // the name object read here.
    const std::span<char> copy = encoding.Context().Arena().Copy(std::span(name));
    names[code] = {copy.data(), copy.size()};
  });
}

void AssignGlyphsByName(const CodeNames& names, fonts::GlyphNames glyph_names, Homonym homonym,
                        PerCode<uint32_t>& glyphs) {
  const CodeIndex codes(names);
  for (size_t i = 0; i < glyph_names.size(); ++i) {
    // Later glyphs overwrite earlier ones, so the direction decides between glyphs of the same
    // name. If 3 and 7 are both called "A", Last goes upwards and leaves 7; otherwise the walk
    // goes downwards and leaves 3. Codes that match no glyph keep their old value.
    const size_t glyph = homonym == Homonym::Last ? i : glyph_names.size() - 1 - i;
    codes.ForEachCodeNamed(glyph_names[glyph], [&](size_t code) { glyphs[code] = glyph; });
  }
}

PerCode<uint32_t> GlyphsByName(const CodeNames& names, fonts::GlyphNames glyph_names) {
  const auto not_defined = std::find(glyph_names.rbegin(), glyph_names.rend(), fonts::kNotDefined);
  PerCode<uint32_t> glyphs;
  // The search runs from the back, so the distance to rend is one more than the index: the
  // undefined glyph at index 2 has distance 3. Without one, glyph 0 is used.
  glyphs.fill(not_defined == glyph_names.rend() ? 0 : glyph_names.rend() - not_defined - 1);
  AssignGlyphsByName(names, glyph_names, Homonym::Last, glyphs);
  return glyphs;
}

}  // namespace qv::pdf::text
