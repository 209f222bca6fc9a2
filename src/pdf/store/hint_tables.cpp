/*
 * Decodes the hint stream of a linearized file into page sizes, groups of shared objects and runs
 * of other objects, in one pass forward. The page table is read first, then the others in the
 * order of their offsets. Lists are packed in bits, with widths and least values taken from fields
 * read before them, and their counts are checked before arrays are sized.
 */
#include "pdf/store/hint_tables.h"

#include <array>

#include "data_io/bit_cursor.h"
#include "runtime/search.h"

namespace qv::pdf::store {

using data_io::BufferedStream;

namespace {

/// Items may be zero bits wide, so the data does not bound their number. The page tree serves a file with
/// more.
constexpr int64_t kMaxItems = 1 << 17;

size_t CheckedCount(BufferedStream& input, int64_t count) {
  // The count comes as a signed 64-bit number, so that a negative page count or a large sum is
  // refused before it becomes a size.
  Require(input.Context(), count >= 0 && count <= kMaxItems);
  return count;
}

uint32_t ReadWord(BufferedStream& input) { return input.ReadUIntBE(4); }

/// A list of numbers that starts on a byte boundary, each stored as its excess over the least.
struct ItemFormat {
  int64_t least = 0;
  uint32_t bits = 0;
};

ItemFormat ReadItemFormat(BufferedStream& input) { return {ReadWord(input), input.ReadU16BE()}; }

template <class Store>
void ReadItems(BufferedStream& input, size_t count, ItemFormat format, Store store) {
  constexpr uint32_t kMaxBits = 32;
  Require(input.Context(), format.bits <= kMaxBits);
  data_io::BitCursor bits(input);
  // With a least value of 100 and 3 bits an item, the bits 101 give 105. At zero bits an item
  // takes no data and equals the least value.
  for (size_t i = 0; i < count; ++i) store(i, format.least + bits.ReadBits(format.bits));
  bits.AlignToByte();
}

void ReadIdentifiers(BufferedStream& input, int64_t count, uint32_t bits, Vector<uint32_t>& identifiers) {
  identifiers.Resize(CheckedCount(input, count));
  ReadItems(input, identifiers.size(), {.bits = bits},
            [&](size_t i, int64_t item) { identifiers[i] = item; });
}

/// What directly follows the hint stream, as the first page usually does, has the stream's own location.
int64_t ReadLocation(BufferedStream& input, const HintTables::Layout& layout) {
  const int64_t location = ReadWord(input);
  // For a hint stream of 200 bytes at 1000, a stated 999 stays as it is, while 1000 becomes 1200.
  return location >= layout.stream_location ? location + layout.stream_length : location;
}

HintTables::Generic ReadGeneric(BufferedStream& input, const HintTables::Layout& layout) {
  // Braces fix the order of evaluation from left to right, so the words are read in the order of
  // the fields.
  return {ReadWord(input), ReadLocation(input, layout), ReadWord(input), ReadWord(input)};
}

}  // namespace

HintTables::HintTables(AppContext& ctx, BufferedStream& input, const Layout& layout)
    : pages(ctx), shared_identifiers(ctx), group_offsets(ctx), structure_identifiers(ctx) {
  ReadPageOffsets(input, layout);

  // The data is decoded as it is read, so the tables are taken in the order in which they lie.
  std::array tables = {&layout.shared_objects, &layout.outlines, &layout.named_destinations,
                       &layout.information, &layout.structure};
  QuickSort(tables, [](const int32_t* offset) { return *offset; });
  for (const int32_t* table : tables) {
    // The shared object table is not optional: an offset of 0 for it fails the next check, as the
    // page table has already moved the input on.
    if (*table == 0 && table != &layout.shared_objects) continue;
    Require(ctx, *table >= input.Position());
    input.Seek(*table);
    if (table == &layout.shared_objects) ReadSharedObjects(input, layout);
    if (table == &layout.outlines) outlines = ReadGeneric(input, layout);
    if (table == &layout.named_destinations) named_destinations = ReadGeneric(input, layout);
    if (table == &layout.information) information = ReadGeneric(input, layout);
    if (table == &layout.structure) ReadExtendedGeneric(input, layout);
  }
}

void HintTables::ReadPageOffsets(BufferedStream& input, const Layout& layout) {
  constexpr size_t kContentStreamFieldBytes = 12;
  constexpr size_t kFractionFieldBytes = 4;

  const int64_t least_object_count = ReadWord(input);
  first_page_location = ReadLocation(input, layout);
  // The width of the object counts follows the first page's location, apart from their least
  // value, so this format is put together by hand.
  const ItemFormat object_counts{least_object_count, input.ReadU16BE()};
  const ItemFormat lengths = ReadItemFormat(input);
  input.Take(kContentStreamFieldBytes);
  const ItemFormat reference_counts{.bits = input.ReadU16BE()};
  const uint32_t identifier_bits = input.ReadU16BE();
  input.Take(kFractionFieldBytes);

  pages.Resize(CheckedCount(input, layout.page_count));
  ReadItems(input, pages.size(), object_counts,
            [&](size_t i, int64_t item) { pages[i].object_count = item; });
  ReadItems(input, pages.size(), lengths, [&](size_t i, int64_t item) { pages[i].length = item; });
  int64_t reference_count = 0;
  ReadItems(input, pages.size(), reference_counts, [&](size_t i, int64_t item) {
    pages[i].shared_reference_count = item;
    reference_count += item;
  });
  // The identifiers of all pages form one list. Reference counts of 2, 0 and 3 make five
  // identifiers, of which the last three belong to the third page.
  ReadIdentifiers(input, reference_count, identifier_bits, shared_identifiers);
}

void HintTables::ReadSharedObjects(BufferedStream& input, const Layout& layout) {
  first_shared_object = ReadWord(input);
  first_shared_location = ReadWord(input) + layout.stream_length;
  first_page_group_count = ReadWord(input);
  const size_t group_count = CheckedCount(input, ReadWord(input));
  // Keeps the count of first-page groups a valid index into `group_offsets`, which has one element
  // more than there are groups.
  Require(input.Context(), first_page_group_count <= group_count);
  input.ReadU16BE();  // The width of a group's object count.

  group_offsets.Resize(group_count + 1);
  // Lengths of 30, 50 and 20 give offsets 0, 30, 80 and 100, so group i reaches from element i to
  // element i + 1.
  ReadItems(input, group_count, ReadItemFormat(input),
            [&](size_t i, int64_t length) { group_offsets[i + 1] = group_offsets[i] + length; });
}

void HintTables::ReadExtendedGeneric(BufferedStream& input, const Layout& layout) {
  structure = ReadGeneric(input, layout);
  // Read in a statement of its own, because the width comes after it in the data and the order in
  // which function arguments are evaluated is not fixed.
  const uint32_t count = ReadWord(input);
  ReadIdentifiers(input, count, input.ReadU16BE(), structure_identifiers);
}

}  // namespace qv::pdf::store
