/*
 * Turns the text of a CMap into codespaces and mappings by running a handler for each keyword.
 * Operands pile up on a stack: a begin keyword empties it, code strings and destinations follow,
 * and the matching end keyword cuts them into entries. `ReadRange` decodes the codes and
 * `ReadDestination` the destination strings, and the results go to the target's `CodeMap` one
 * entry at a time, so an error leaves the earlier entries of its section in place.
 */
#include "pdf/cmap/cmap_parser.h"

#include "data_io/buffered_stream.h"
#include "pdf/cmap/built_in_cmaps.h"
#include "pdf/store/lexer.h"
#include "runtime/stack_guard.h"

namespace qv::pdf::cmap {
namespace {

using store::HandlerFor;
using store::Lexer;
using store::Value;

uint32_t BigEndian(data_io::ByteSpan bytes) {
  uint32_t number = 0;
  for (const uint8_t byte : bytes) number = number << 8 | byte;
  return number;
}

}  // namespace

// The end keyword decides how a section is read. `endbfrange` and `endcidrange` share `EndRanges`,
// which goes by the type of the destination, not by the keyword.
constinit const store::KeywordTrie CMapParser::kOperators =
    Lexer::ValueSyntax()
        .WithCharacters("{}", nullptr)
        .WithKeywords({{"CIDSystemInfo", Lexer::Continue},
                       {"CMapName", Lexer::Continue},
                       {"begin", Lexer::Continue},
                       {"beginbfchar", HandlerFor<&CMapParser::BeginBlock>},
                       {"beginbfrange", HandlerFor<&CMapParser::BeginBlock>},
                       {"begincidchar", HandlerFor<&CMapParser::BeginBlock>},
                       {"begincidrange", HandlerFor<&CMapParser::BeginBlock>},
                       {"begincmap", Lexer::Continue},
                       {"begincodespacerange", HandlerFor<&CMapParser::BeginCodespaceRanges>},
                       {"beginnotdefchar", HandlerFor<&CMapParser::BeginBlock>},
                       {"beginnotdefrange", HandlerFor<&CMapParser::BeginBlock>},
                       {"currentdict", Lexer::Continue},
                       {"def", HandlerFor<&CMapParser::Define>},
                       {"defineresource", HandlerFor<&CMapParser::Drop<1>>},
                       {"dict", HandlerFor<&CMapParser::Drop<1>>},
                       {"dup", HandlerFor<&CMapParser::Drop<1>>},
                       {"end", HandlerFor<&CMapParser::Clear>},
                       {"endbfchar", HandlerFor<&CMapParser::EndBfChars>},
                       {"endbfrange", HandlerFor<&CMapParser::EndRanges>},
                       {"endcidchar", HandlerFor<&CMapParser::EndCIDChars>},
                       {"endcidrange", HandlerFor<&CMapParser::EndRanges>},
                       {"endcmap", Lexer::Continue},
                       {"endcodespacerange", HandlerFor<&CMapParser::EndCodespaceRanges>},
                       {"endnotdefchar", HandlerFor<&CMapParser::EndNotdefChars>},
                       {"endnotdefrange", HandlerFor<&CMapParser::EndNotdefRanges>},
                       {"findresource", HandlerFor<&CMapParser::Drop<2>>},
                       {"pop", Lexer::Continue},
                       {"usecmap", HandlerFor<&CMapParser::UseCMap>}});

CMapParser::CMapParser(AppContext& ctx, CMapCharCodeMap& target)
    : Parser(ctx, kOperators),
      target_(target),
      operand_heap_(ctx),
      operands_(ctx, operand_heap_),
      destination_(ctx) {}

void CMapParser::Read(const data_io::StreamRef& source) {
  // `usecmap` reads a second CMap from inside the first, so each nested read checks the stack.
  CheckStack(Context());
  data_io::BufferedDataBlockStream input(Context(), source);
  Parse(input, operands_);
}

bool CMapParser::OnUnknownToken() {
  // Writers spell the values of the header as they please (`/CMapName ArialMT-cmap def`) and leave words of
  // their own between the sections; none of them is a mapping.
  Lexer::SkipRestOfToken(Input());
  return true;
}

// The heap given to the stack is emptied with it, so no value taken from the stack may be used
// after this.
void CMapParser::Clear() {
  operands_.Clear();
  operand_heap_.Clear();
}

// Stops early on an empty stack, so a keyword without its operands does no harm. In `/CIDInit
// /ProcSet findresource` both names go.
template <int kCount>
void CMapParser::Drop() {
  for (int i = 0; i < kCount && !operands_.IsEmpty(); ++i) operands_.Pop();
}

void CMapParser::Define() {
  if (operands_.Size() >= 2) {
    const Value value = operands_.Pop();
    // For `/WMode 1 def` the value is on top and the name below it. Any value but the integer 1
    // makes the map horizontal, even after a `usecmap` that made it vertical.
    if (operands_.Top().IsName("WMode")) target_.vertical_ = value.IsInteger() && value.AsInteger(Context()) == 1;
  }
  Clear();
}

void CMapParser::UseCMap() {
  const BuiltInCMap* base = FindBuiltInCMap(CIDCollection::Other, operands_.Pop().AsName(Context()));
  Require(Context(), base);
  // The nested parser has operands of its own but the same target. Mappings that follow in the
  // outer text therefore overwrite those of the base.
  CMapParser(Context(), target_).Read(OpenBuiltInCMap(Context(), *base));
}

void CMapParser::BeginBlock() {
  // The count stands before the keyword, as in `2 begincidchar`, and must be popped before
  // `OpenBlock` clears the stack. Only `PopCountedEntries` uses it; without an integer there it is
  // 0 and such a section maps nothing.
  const bool counted = !operands_.IsEmpty() && operands_.Top().IsInteger();
  block_count_ = counted ? operands_.PopInteger() : 0;
  OpenBlock();
}

void CMapParser::BeginCodespaceRanges() { OpenBlock(); }

void CMapParser::OpenBlock() {
  // The entries of a section are those after its begin; whatever came before, a section that never ended
  // among them, is lost.
  Clear();
}

void CMapParser::ReadSection(FunctionRef<void()> read) {
  // A section that cannot be read loses what is left of it, and the sections after it are read.
  const auto error = Try(Context(), read);
  // Only `Malformed` is confined to the section. Anything else, such as an aborted thread, must
  // reach the caller.
  if (error && !error->Is(RuntimeCode::Malformed)) ThrowError(Context(), *error);
  if (error) Clear();
}

void CMapParser::EndCodespaceRanges() {
  TakeAllEntries(2, [&](std::span<const Value> entry) {
    if (const std::optional<CodeRange> range = ReadRange(entry[0], entry[1])) {
      Require(Context(), range->low <= range->high);
      target_.codes_.AddCodespace(*range);
    }
  });
}

void CMapParser::EndBfChars() {
  TakeAllEntries(2, [&](std::span<const Value> entry) {
    const CodeMap::Values values = ReadDestination(entry[1]);
    const std::optional<CodeRange> code = ReadRange(entry[0], entry[0]);
    if (!code) return;
    target_.maps_anything_ = true;
    // A single value fits in the entry itself. Any other number is stored as a run, an empty one
    // for an empty string.
    if (values.size() == 1) {
      target_.codes_.MapCounting(*code, values[0]);
    } else {
      target_.codes_.Map(*code, [&] { return values; });
    }
  });
}

void CMapParser::EndRanges() {
  TakeAllEntries(3, [&](std::span<const Value> entry) {
    const std::optional<CodeRange> range = ReadRange(entry[0], entry[1]);
    if (!range) return;
    target_.maps_anything_ = true;
    if (const Value destination = entry[2]; destination.IsInteger()) {
      uint32_t first = destination.AsInteger(Context());
      MapCounting(*range, {&first, 1});
    } else if (destination.IsString()) {
      MapCounting(*range, ReadDestination(destination));
    } else if (destination.IsArray()) {
      MapToArray(*range, destination.AsArray(Context()).elements);
    }
  });
}

void CMapParser::EndCIDChars() {
  PopCountedEntries(1, [&](const CodeRange& code, uint32_t cid) {
    target_.maps_anything_ = true;
    MapCounting(code, {&cid, 1});
  });
}

void CMapParser::EndNotdefChars() {
  PopCountedEntries(1, [&](const CodeRange& code, uint32_t cid) { target_.codes_.MapUnmapped(code, cid); });
}

void CMapParser::EndNotdefRanges() {
  PopCountedEntries(2, [&](const CodeRange& range, uint32_t cid) { target_.codes_.MapUnmapped(range, cid); });
}

// The number of operands is checked before the first entry is added: 9 operands make three ranges,
// while 10 lose the whole section. Entries are read in the order of the text, so of two mappings
// for one code the later wins.
void CMapParser::TakeAllEntries(size_t size, FunctionRef<void(std::span<const Value>)> add) {
  ReadSection([&] {
    Require(Context(), operands_.Size() % size == 0);
    for (size_t i = 0; i < operands_.Size(); i += size) add(operands_.Values().subspan(i, size));
  });
  Clear();
}

// Works from the top of the stack, so the last entry of the text comes first. In `2 begincidchar
// <20> 1 <21> 2`, 2 and `<21>` are popped, then 1 and `<20>`. For a code given twice in a section,
// `EndCIDChars` thus keeps the earlier entry, which is written last, while `EndNotdefChars` and
// `EndNotdefRanges` keep the later, as `MapUnmapped` fills only what is still unmapped.
void CMapParser::PopCountedEntries(int bounds, FunctionRef<void(const CodeRange&, uint32_t)> add) {
  ReadSection([&] {
    Require(Context(), block_count_ >= 0 && operands_.Size() >= static_cast<size_t>(block_count_) * (bounds + 1));
    for (int32_t i = 0; i < block_count_; ++i) {
      const int32_t cid = operands_.PopInteger();
      const Value high = operands_.Pop();
      const Value low = bounds == 2 ? operands_.Pop() : high;
      if (const std::optional<CodeRange> range = ReadRange(low, high)) add(*range, cid);
    }
  });
  if (operands_.IsEmpty()) Clear();
}

std::optional<CodeRange> CMapParser::ReadRange(Value low, Value high) const {
  const data_io::ByteSpan first = low.AsString(Context());
  const data_io::ByteSpan last = high.AsString(Context());
  // Both bounds need the same length, since the map walks them byte by byte.
  Require(Context(), first.size() <= CodeRange::kMaxLength && last.size() == first.size());
  if (first.empty()) return std::nullopt;
  return CodeRange{BigEndian(first), BigEndian(last), static_cast<uint32_t>(first.size())};
}

std::span<uint32_t> CMapParser::ReadDestination(Value string) {
  const size_t unit = target_.mode_ == CMapMode::ToUnicode ? sizeof(char16_t) : 1;
  destination_.Clear();
  // In a map to Unicode an odd byte at the end is dropped: `<004100>` gives the one value 0x41.
  for (data_io::ByteSpan rest = string.AsString(Context()); rest.size() >= unit; rest = rest.subspan(unit)) {
    destination_.PushBack(BigEndian(rest.first(unit)));
  }
  return destination_.Span();
}

// Only the last value counts up, and it does so in place in `first`. `<01> <03> <00660069>` maps
// the three codes to 66 69, 66 6A and 66 6B, in hexadecimal.
void CMapParser::MapCounting(const CodeRange& range, std::span<uint32_t> first) {
  if (first.size() == 1) return target_.codes_.MapCounting(range, first[0]);
  if (first.empty()) return;
  uint32_t next = first.back();
  target_.codes_.Map(range, [&] {
    first.back() = next++;
    return CodeMap::Values(first);
  });
}

void CMapParser::MapToArray(const CodeRange& range, std::span<const Value> strings) {
  size_t next = 0;
  target_.codes_.Map(range, [&]() -> std::optional<CodeMap::Values> {
    // Too short an array, or an element that is no string, ends the walk. The codes left over keep
    // what they had.
    if (next == strings.size() || !strings[next].IsString()) return std::nullopt;
    // Each call reuses `destination_`. That works because `CodeMap::Map` stores the values before
    // it asks for the next.
    return ReadDestination(strings[next++]);
  });
}

}  // namespace qv::pdf::cmap
