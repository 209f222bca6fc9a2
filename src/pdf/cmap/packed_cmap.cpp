/*
 * Unpacks bits into CMap text, one buffer at a time. `NextBlock` starts a step, which is a command
 * or one entry of the current block, only while the longest step would still fit, so the writer
 * checks no room itself. The bit position and `block_` live in the stream, so a block of mappings
 * may begin in one buffer and end in another. The data is read once, front to back.
 */
#include "pdf/cmap/packed_cmap.h"

#include <charconv>

#include "runtime/new.h"

namespace qv::pdf::cmap {
namespace {

// The numbers are those in the packed data: two bits are cast straight to an enumerator, so the
// order is part of the format.
enum class Command { End, Literal, Keyword, Block };
enum class Group { None, Code, Destination, Range };
/// The operations from `GrowWidth` on add 1, 2, 4, 8 and 16 bits.
enum class Operation { RestartCode, SetLength, ClearWidth, GrowWidth };

// No field may be wider, as `Bits::Read` gives at most 32 bits.
constexpr uint32_t kMaxWidth = 32;
// Destinations up to this many bytes fit a `uint32_t` and are coded as differences; longer ones
// are spelled out byte by byte.
constexpr uint32_t kMaxNumberLength = 4;
/// The most text that one command or entry makes: the longest literal.
constexpr size_t kMaxStepSize = 255;

/// The words that begin a block end their line, and those that end one leave an empty line as well.
constexpr std::array<std::string_view, 64> kKeywords = {"beginbfchar\n",
                                                        "beginbfrange\n",
                                                        "begincidchar\n",
                                                        "begincidrange\n",
                                                        "endbfchar\n\n",
                                                        "endbfrange\n\n",
                                                        "endcidchar\n\n",
                                                        "endcidrange\n\n",
                                                        "begin",
                                                        "begincmap",
                                                        "begincodespacerange",
                                                        "beginnotdefrange",
                                                        "currentdict",
                                                        "def",
                                                        "defineresource",
                                                        "dict",
                                                        "dup",
                                                        "end",
                                                        "endcmap",
                                                        "endcodespacerange",
                                                        "endnotdefrange",
                                                        "findresource",
                                                        "pop",
                                                        "usecmap",
                                                        "1.000",
                                                        "1.001",
                                                        "9.001",
                                                        "10.001",
                                                        "11.001",
                                                        "12.000",
                                                        "12.001",
                                                        "CMapName",
                                                        "(Orvex)",
                                                        "(CNS1)",
                                                        "(GB1)",
                                                        "(Japan1)",
                                                        "(Japan2)",
                                                        "(Korea1)",
                                                        "/CIDCount",
                                                        "/CIDInit",
                                                        "/CIDSystemInfo",
                                                        "/CMap",
                                                        "/CMapName",
                                                        "/CMapVersion",
                                                        "/CMapType",
                                                        "/Ordering",
                                                        "/ProcSet",
                                                        "/Registry",
                                                        "/Supplement",
                                                        "/UIDOffset",
                                                        "/WMode",
                                                        "/XUID",
                                                        "TBDd",
                                                        "TBDc",
                                                        "TBDb",
                                                        "TBDa",
                                                        "TBD9",
                                                        "TBD8",
                                                        "TBD7",
                                                        "TBD6",
                                                        "TBD5",
                                                        "TBD4",
                                                        "TBD3",
                                                        "TBD2"};

/// The two digits of each byte.
constexpr auto kHexPairs = [] {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::array<std::array<char, 2>, 256> pairs{};
  for (size_t byte = 0; byte < pairs.size(); ++byte) pairs[byte] = {kDigits[byte >> 4], kDigits[byte & 0xF]};
  return pairs;
}();

}  // namespace

void CMapDecompressedDataBlockStream::Bits::Refill(uint32_t count) {
  // Each byte goes right below the bits already held: with 5 held it is shifted by 51, filling
  // bits 58 to 51. Above 56 no whole byte fits, so a refill leaves at least 57 bits unless the
  // data ends, enough for a read of 32.
  for (; held_ <= 56 && next_ != end_; held_ += 8) bits_ |= uint64_t{*next_++} << (56 - held_);
  Require(ctx_, held_ >= count);
}

/// Fills a block. Whoever writes has made sure of the room.
///
/// Each call keeps the place in a local, since a store through a `char*` could change any member.
class CMapDecompressedDataBlockStream::TextWriter {
 public:
  explicit TextWriter(std::span<uint8_t> buffer)
      : next_(reinterpret_cast<char*>(buffer.data())), end_(next_ + buffer.size()) {}

  size_t Room() const { return end_ - next_; }

  void Put(char character) { *next_++ = character; }
  void Put(std::string_view text) { next_ = std::ranges::copy(text, next_).out; }
  void PutDecimal(int32_t number) { next_ = std::to_chars(next_, end_, number).ptr; }

  // Writes the low `length` bytes, leading zeros included: 0x41 in 2 bytes gives 0041 between the
  // brackets.
  void PutHexString(uint32_t number, uint32_t length) {
    char* next = next_;
    *next++ = '<';
    next = PutHex(next, number, length);
    *next++ = '>';
    next_ = next;
  }

  void PutHexString(std::span<const uint8_t> bytes) {
    char* next = next_;
    *next++ = '<';
    for (const uint8_t byte : bytes) next = PutHex(next, byte, 1);
    *next++ = '>';
    next_ = next;
  }

 private:
  static char* PutHex(char* next, uint32_t number, uint32_t length) {
    // `length` is at most 4, since a shift of 32 or more is undefined. For 2 bytes the shifts are
    // 8 and then 0, so the high byte comes first.
    for (uint32_t shift = 8 * length; shift > 0; shift -= 8) {
      next = std::ranges::copy(kHexPairs[number >> (shift - 8) & 0xFF], next).out;
    }
    return next;
  }

  char* next_;
  char* end_;
};

CMapDecompressedDataBlockStream::CMapDecompressedDataBlockStream(AppContext& ctx, data_io::ByteSpan packed)
    : DataBlockStream(ctx), bits_(ctx, packed) {}

data_io::BlockHandle CMapDecompressedDataBlockStream::NextBlock() {
  const auto block = New<data_io::FixedMemoryBufferDataBlock>(Context());
  TextWriter text(block->Buffer());
  // An entry makes at most 85 characters: two codes of 10, a destination of 31 bytes in 64, and
  // the line end. A literal can be longer, so its limit covers both.
  while (!at_end_ && text.Room() >= kMaxStepSize) {
    block_.entries_left > 0 ? ReadEntry(text) : ReadCommand(text);
  }
  block->SetLength(block->Buffer().size() - text.Room());
  return block;
}

void CMapDecompressedDataBlockStream::Reset() { ThrowError(Context(), RuntimeCode::Unsupported); }

void CMapDecompressedDataBlockStream::ReadCommand(TextWriter& text) {
  switch (static_cast<Command>(bits_.Read(2))) {
    case Command::End: at_end_ = true; break;
    case Command::Literal:
      for (uint32_t left = bits_.Read(8); left > 0; --left) text.Put(static_cast<char>(bits_.Read(8)));
      break;
    case Command::Keyword:
      text.Put(' ');
      // Six bits reach 0 to 63, exactly the table's 64 words.
      text.Put(kKeywords[bits_.Read(6)]);
      break;
    case Command::Block:
      // Braces evaluate their items left to right, so the fields are read in the order of the
      // data. Everything not named returns to 0, lengths and widths too, so the first entry has to
      // set what it needs.
      block_ = {.hex = bits_.Read(1) != 0, .ranges = bits_.Read(1) != 0, .entries_left = bits_.Read(8)};
      break;
  }
}

void CMapDecompressedDataBlockStream::ReadEntry(TextWriter& text) {
  --block_.entries_left;
  if (bits_.Read(1)) ReadParameterChanges();

  // The fields first, then the text from copies of them.
  const BlockState entry = block_;
  // `entry.code` is the first code after the previous entry, so a difference of 0 means the next
  // code in line.
  const uint32_t code = entry.code + bits_.Read(entry.code_width);
  const bool is_number = entry.destination_length <= kMaxNumberLength;
  uint32_t destination = entry.destination;
  std::array<uint8_t, 32> buffer;
  const std::span<uint8_t> spelled = std::span(buffer).first(is_number ? 0 : entry.destination_length);
  if (is_number) {
    const uint32_t step = bits_.Read(entry.destination_width);
    // The sign follows the size and is read even when the width is 0. Negating an unsigned number
    // wraps, so adding it subtracts.
    destination += bits_.Read(1) ? -step : step;
  }
  for (uint8_t& byte : spelled) byte = bits_.Read(8);
  const uint32_t extent = entry.ranges ? bits_.Read(entry.range_width) : 0;
  // After codes 0x20 to 0x7E mapped from 1, the extent is 94: the next code starts from 0x7F and
  // the next destination from 95, the last one used, so numbering that runs on has a step of 1.
  block_.code = code + extent + 1;
  block_.destination = destination + extent;

  text.PutHexString(code, entry.code_length);
  if (entry.ranges) text.PutHexString(code + extent, entry.code_length);
  if (!is_number) {
    text.PutHexString(spelled);
  } else if (entry.hex) {
    text.PutHexString(destination, entry.destination_length);
  } else {
    text.PutDecimal(static_cast<int32_t>(destination));
  }
  text.Put('\n');
}

// Reads pairs of a group and an operation until the group is `None`. Widths change relative to
// what they were, so a narrower field is cleared first and then grown.
void CMapDecompressedDataBlockStream::ReadParameterChanges() {
  for (Group group; (group = static_cast<Group>(bits_.Read(2))) != Group::None;) {
    uint32_t& width = group == Group::Code          ? block_.code_width
                      : group == Group::Destination ? block_.destination_width
                                                    : block_.range_width;
    switch (const uint32_t operation = bits_.Read(3); static_cast<Operation>(operation)) {
      // The group makes no difference here. The code starts from 0 again, so the entry can give it
      // in full, even one below its predecessor.
      case Operation::RestartCode: block_.code = 0; break;
      case Operation::SetLength:
        if (const uint32_t choice = bits_.Read(2); group == Group::Code) {
          block_.code_length = choice + 1;
        } else {
          // Choices 0, 1 and 2 mean 1, 2 and 4 bytes. Choice 3 would be 8, above the limit, so
          // five more bits give the length itself.
          block_.destination_length = 1u << choice <= kMaxNumberLength ? 1u << choice : bits_.Read(5);
        }
        break;
      case Operation::ClearWidth: width = 0; break;
      default:
        // Operations 3 to 7 add 1 << 0 to 1 << 4. A width of 12 takes two of them from 0: 5 adds 4
        // and 6 adds 8. Growth beyond 32 stops at 32.
        width =
            std::min(width + (1u << (operation - static_cast<uint32_t>(Operation::GrowWidth))), kMaxWidth);
    }
  }
}

}  // namespace qv::pdf::cmap
