/*
 * Opens one cross-reference section and answers where a numbered object lies. Create picks the
 * classic or the stream kind, whose constructor notes for each subsection its object numbers and
 * where its entries begin and how wide they are, but decodes none. FindEntry later picks a
 * subsection, and GetBlockEntry has the kind's DecodeEntries read one block of it, which is then
 * cached. The place of a block is computed from the width, not searched for. Positions count bytes
 * of the file's data in a classic section, and bytes of the decoded stream in the other kind.
 */
#include "pdf/store/xref_section.h"

#include <algorithm>
#include <optional>

#include "pdf/store/document_store.h"
#include "pdf/store/lexer.h"
#include "pdf/store/literals.h"
#include "pdf/store/object_parsers.h"
#include "runtime/stack_guard.h"

namespace qv::pdf::store {

using data_io::BufferedStream;

namespace {

// One decoded block as the cache holds it. It reports its own size, which is why
// XRefSection::MemorySize leaves the blocks out.
struct XRefEntryBlock final : CacheValue {
  XRefEntryBlock(AppContext& ctx, size_t count) : entries(ctx, count) {}

  size_t MemorySize() const override { return sizeof(*this) + entries.MemorySize(); }

  MemoryBuffer<XRefEntry> entries;
};

/// The length of the line that begins here, when it has the shape of an entry ("0000000000 65535 f") and
/// ends in one to three bytes of space or line end; else the usual length, which the entries then fail at.
/// Reads no further than such a line.
int64_t MeasureLine(BufferedStream& input) {
  constexpr int64_t kShortest = XRefSection::kLineLength - 1;
  constexpr int64_t kLongest = XRefSection::kLineLength + 1;
  const int64_t start = input.Position();
  // The bound keeps a long run of digits or spaces from being read to its end: a line over 21
  // bytes is refused in any case.
  const auto skip = [&](auto in_class) {
    while (input.Position() - start < kLongest && in_class(input.Peek())) input.Advance(1);
  };
  skip([](int byte) { return byte == ' ' || (byte >= '0' && byte <= '9'); });
  if (input.Peek() != 'n' && input.Peek() != 'f') return XRefSection::kLineLength;
  input.Advance(1);
  skip([](int byte) { return byte == ' '; });
  if (input.Peek() == '\r') input.Advance(1);
  if (input.Peek() == '\n') input.Advance(1);
  const int64_t length = input.Position() - start;
  // The 18 bytes up to the state and one "\n" give 19, with "\r\n" 20, and with a space before
  // "\r\n" 21. Two spaces before "\r\n" give 22, so the usual 20 is returned.
  return length >= kShortest && length <= kLongest ? length : XRefSection::kLineLength;
}

struct WrittenEntry {
  int32_t offset;
  int32_t generation;
  uint8_t state;
};

/// Reads an entry that is spelled as nearly all are, "0000012345 00000 n": an offset of ten digits that fits
/// 32 bits, a generation of five and the state, with one space between. Any other spelling is left to the
/// tokens, which read the same entry from these bytes.
std::optional<WrittenEntry> ReadUsualEntry(BufferedStream& input) {
  // The offset fills bytes 0 to 9, the generation bytes 11 to 15 and the state byte 17, with the
  // spaces at 10 and 16.
  constexpr size_t kOffsetDigits = 10;
  constexpr size_t kGenerationStart = kOffsetDigits + 1;
  constexpr size_t kStateAt = kGenerationStart + 6;
  const ByteSpan bytes = input.Available();
  // Available may hold less than a whole entry, which also leaves the entry to the tokens. Nothing
  // has been consumed by then, so they start at the same byte.
  if (bytes.size() <= kStateAt || bytes[kOffsetDigits] != ' ' || bytes[kStateAt - 1] != ' ')
    return std::nullopt;
  const auto digits = [&](size_t from, size_t to) -> std::optional<uint64_t> {
    const uint8_t* next = &bytes[from];
    const uint64_t value = detail::ParseDigits(next, &bytes[to]);
    return next == &bytes[to] ? std::optional(value) : std::nullopt;
  };
  const std::optional<uint64_t> offset = digits(0, kOffsetDigits);
  const std::optional<uint64_t> generation = digits(kGenerationStart, kStateAt - 1);
  const uint8_t state = bytes[kStateAt];
  if (!offset || *offset > INT32_MAX || !generation || (state != 'n' && state != 'f')) return std::nullopt;
  // The input moves only once the whole entry has been accepted. The line end is left for the
  // caller to skip.
  input.Advance(kStateAt + 1);
  return WrittenEntry{static_cast<int32_t>(*offset), static_cast<int32_t>(*generation), state};
}

}  // namespace

SharedRef<XRefSection> XRefSection::Create(DocumentStore& store, int64_t offset) {
  data_io::BufferedDataStore input(store.Context(), store.Data(), offset);
  // The test leaves the input at the first byte that is neither space nor comment, without taking
  // it, so either constructor can begin reading right there.
  if (AtClassicTable(input)) return New<XRefNormalSection>(store.Context(), store, input);
  return New<XRefStreamSection>(store.Context(), store, input);
}

bool XRefSection::AtClassicTable(BufferedStream& input) {
  Lexer::SkipWhitespaceAndComments(input);
  return input.Peek() == 'x';
}

XRefSection::XRefSection(DocumentStore& store)
    : ctx_(store.Context()), store_(store), subsections_(ctx_), blocks_(ctx_) {}

void XRefSection::AddSubsection(int32_t first, int32_t count, int64_t start, int64_t width) {
  // The sum is taken in 64 bits, as two large 32-bit numbers would overflow. A range may end at
  // object 2147483647 but not beyond.
  Require(ctx_, first >= 0 && count >= 0 && int64_t{first} + count - 1 <= INT32_MAX);
  // Empty subsections are checked but not kept, so their first number cannot widen what
  // NumbersListed reports.
  if (count > 0) subsections_.PushBack({first, count, start, width});
}

void XRefSection::ReadTrailer(BufferedStream& input) {
  trailer_ = ObjectStoreParser::ParseBareObject(store_, input, RepresentationCacheKey::kFileTag);
  if (const std::optional<int32_t> prev = Trailer().GetOptionalInteger("Prev")) {
    Require(ctx_, *prev >= 0);
    // A Prev of 0 is treated like a missing one, since prev_ uses 0 for the end of the chain.
    if (*prev > 0) prev_ = store_.FileOffset(*prev);
  }
}

XRefEntry XRefSection::MakeInUseEntry(int32_t stated_offset, int32_t generation) const {
  // The stream kind converts an unsigned field to a signed one, so an offset of 2^31 or more
  // arrives here negative and is refused.
  Require(ctx_, stated_offset >= 0);
  return {XRefEntry::Kind::InUse, generation, {.offset = store_.FileOffset(stated_offset)}};
}

Dictionary XRefSection::Trailer() const { return Dictionary(Object(ctx_, trailer_->value, trailer_)); }

size_t XRefSection::MemorySize() const {
  return sizeof(*this) + subsections_.MemorySize() + trailer_->MemorySize();
}

// When subsections overlap, the first one in the order of the section decides. The default entry
// is Absent, which tells the caller to go on to an older section, unlike Free.
XRefEntry XRefSection::FindEntry(int32_t number) {
  for (const XRefSubsectionRecord& subsection : subsections_) {
    // The difference cannot overflow, because first is never negative and number is at least
    // first. Adding first and count in 32 bits could.
    if (number >= subsection.first && number - subsection.first < subsection.count) {
      return GetBlockEntry(subsection, number - subsection.first);
    }
  }
  return {};
}

std::pair<int32_t, int32_t> XRefSection::NumbersListed() const {
  if (subsections_.empty()) return {0, 0};
  std::pair<int32_t, int32_t> listed = {INT32_MAX, 0};
  for (const XRefSubsectionRecord& subsection : subsections_) {
    listed.first = std::min(listed.first, subsection.first);
    // Subsections are checked to end within 32 bits.
    listed.second =
        std::max(listed.second, static_cast<int32_t>(int64_t{subsection.first} + subsection.count));
  }
  return listed;
}

// With data of 1000 bytes, a subsection that starts at 900 with 20-byte entries and claims 50 of
// them has room for 5, so it adds 5. One that starts past the end adds none.
int64_t XRefSection::DeclaredEntries() {
  const int64_t length = EntryDataLength();
  int64_t total = 0;
  for (const XRefSubsectionRecord& subsection : subsections_) {
    // Entries of no width hold nothing.
    const int64_t room =
        subsection.width > 0 ? std::max<int64_t>(length - subsection.start, 0) / subsection.width : 0;
    total += std::min<int64_t>(subsection.count, room);
  }
  return total;
}

// Index 300 falls in the block that begins at entry 256, as its entry 44. With 20-byte entries
// that block starts 5120 bytes after the subsection does. The last block of a subsection may be
// shorter than 128.
XRefEntry XRefSection::GetBlockEntry(const XRefSubsectionRecord& subsection, int32_t index) {
  const size_t index_in_block = index % kEntriesPerBlock;
  const int32_t first_in_block = index - index % kEntriesPerBlock;
  const int64_t start = subsection.start + subsection.width * first_in_block;
  const SharedRef<XRefEntryBlock> block = blocks_.FindOrCreate(start, [&] {
    auto decoded = New<XRefEntryBlock>(ctx_, std::min(kEntriesPerBlock, subsection.count - first_in_block));
    DecodeEntries(start, decoded->entries.Span());
    return decoded;
  });
  // Blocks are keyed by their start alone. When stream entries have no width, all blocks share one
  // start, so the block found may have been made for fewer entries than this index needs.
  Require(ctx_, index_in_block < block->entries.size());
  return block->entries[index_in_block];
}

XRefNormalSection::XRefNormalSection(DocumentStore& store, BufferedStream& input) : XRefSection(store) {
  Lexer::ExpectKeyword(input, "xref");
  // Each round reads one subsection header and jumps over its entries, until the "t" of "trailer"
  // shows that no header follows.
  for (Lexer::SkipWhitespaceAndComments(input); input.Peek() != 't'; Lexer::SkipWhitespace(input)) {
    const int32_t first = Lexer::ReadInteger(input);
    const int32_t count = Lexer::ReadInteger(input);
    Lexer::SkipWhitespace(input);
    const int64_t start = input.Position();
    // An empty subsection has no line to measure; what follows is the next header or the trailer.
    const int64_t width = count > 0 ? MeasureLine(input) : kLineLength;
    AddSubsection(first, count, start, width);
    // MeasureLine has moved the input into the first entry, so the jump must start again from the
    // noted position. Three 20-byte lines from byte 1000 put the next header at or after 1060.
    // AddSubsection has refused a negative count by now, so the jump goes forward.
    input.Seek(start);
    input.Advance(width * count);
    YieldIfAllowed(ctx_);
  }
  Lexer::ExpectKeyword(input, "trailer");
  ReadTrailer(input);
}

void XRefNormalSection::DecodeEntries(int64_t start, std::span<XRefEntry> entries) const {
  data_io::BufferedDataStore input(ctx_, store_.Data(), start);
  for (XRefEntry& entry : entries) {
    // Only the start of a block relies on the measured width. Inside it, each entry begins at the
    // next byte that is neither space nor comment, so the line ends may differ in length.
    Lexer::SkipWhitespaceAndComments(input);
    std::optional<WrittenEntry> written = ReadUsualEntry(input);
    if (!written) {
      const int32_t offset = Lexer::ReadInteger(input);
      const int32_t generation = Lexer::ReadInteger(input);
      Lexer::SkipWhitespace(input);
      written = WrittenEntry{offset, generation, input.ReadByte()};
      Require(ctx_, written->state == 'n' || written->state == 'f');
    }
    entry = written->state == 'n' ? MakeInUseEntry(written->offset, written->generation)
                                  : XRefEntry{XRefEntry::Kind::Free};
  }
}

int64_t XRefNormalSection::EntryDataLength() const { return store_.Data()->Length(); }

XRefStreamSection::XRefStreamSection(DocumentStore& store, BufferedStream& input) : XRefSection(store) {
  ObjectStoreParser::ReadObjectHeader(input);
  ReadTrailer(input);
  const Dictionary dictionary = Trailer();

  const Array widths = dictionary.GetArray("W");
  // A W with fewer than three numbers leaves the other fields zero bytes wide, and numbers after
  // the third are ignored. The widths must be set before any subsection is added, as EntryWidth is
  // stored with each.
  for (size_t i = 0; i < std::min(widths.Size(), widths_.size()); ++i) {
    widths_[i] = widths.GetInteger(i);
    Require(ctx_, widths_[i] >= 0);
  }

  if (const Optional<Array> index = dictionary.GetOptionalArray("Index")) {
    ReadIndex(*index);
  } else {
    AddRun(0, dictionary.GetInteger("Size"), 0);
  }
}

// Index holds pairs of first number and count, whose entries follow each other without a gap. With
// 4-byte entries, [0 3 10 2] puts object 0 at byte 0 and object 10 at byte 12.
void XRefStreamSection::ReadIndex(const Array& index) {
  int64_t start = 0;
  for (size_t i = 0; i < index.Size(); i += 2) {
    const int32_t first = index.GetInteger(i);
    start = AddRun(first, index.GetInteger(i + 1), start);
  }
}

int64_t XRefStreamSection::AddRun(int32_t first, int32_t count, int64_t start) {
  AddSubsection(first, count, start, EntryWidth());
  // The checked product also covers GetBlockEntry, which multiplies the same width by an index
  // below count without a check.
  const int64_t length = CheckedMul(ctx_, EntryWidth(), count, RuntimeCode::Malformed);
  return CheckedAdd(ctx_, start, length, RuntimeCode::Malformed);
}

void XRefStreamSection::DecodeEntries(int64_t start, std::span<XRefEntry> entries) const {
  CheckStack(ctx_);
  data_io::BufferedDataStore input(ctx_, store_.GetDecodedData(Trailer()), start);
  for (XRefEntry& entry : entries) entry = ReadEntry(input);
}

int64_t XRefStreamSection::EntryDataLength() const { return store_.GetDecodedData(Trailer())->Length(); }

XRefEntry XRefStreamSection::ReadEntry(BufferedStream& input) const {
  enum Type : uint32_t { kInUse = 1, kInObjectStream = 2 };
  // A type field of no width means an object in use. All three fields are read before any return,
  // so that the input stands at the next entry whatever the type. With widths 1, 2, 1, the bytes
  // 01 01 2C 00 give an object in use at stated offset 300, generation 0.
  const uint32_t type = widths_[0] == 0 ? kInUse : input.ReadUIntBE(widths_[0]);
  const auto location = static_cast<int32_t>(input.ReadUIntBE(widths_[1]));
  const uint32_t generation = input.ReadUIntBE(widths_[2]);

  // The third field is not a generation for this type, so it is dropped and the generation is 0.
  if (type == kInObjectStream) return {XRefEntry::Kind::InObjectStream, 0, {.object_stream = location}};
  if (type != kInUse) return {XRefEntry::Kind::Free};
  Require(ctx_, generation <= UINT16_MAX);
  return MakeInUseEntry(location, static_cast<int32_t>(generation));
}

}  // namespace qv::pdf::store
