/*
 * Turns code words written as text into lookup tables at compile time. The next bits of the input
 * index a table, and a word fills the slots whose index starts with it, so one lookup gives both
 * value and length. The builder begins with invalid slots and the end-of-line zeros, then `Add`
 * numbers the words by their place in the list. Reordering a list therefore changes what its codes
 * mean.
 */
#include "data_io/fax/codes.h"

#include <string_view>

namespace qv::data_io::fax {
namespace {

// Each list holds code words in the order of their values.

// Runs of 0 to 63.
constexpr std::string_view kWhiteTerminating =
    "00110101 000111 0111 1000 1011 1100 1110 1111 "
    "10011 10100 00111 01000 001000 000011 110100 110101 "
    "101010 101011 0100111 0001100 0001000 0010111 0000011 0000100 "
    "0101000 0101011 0010011 0100100 0011000 00000010 00000011 00011010 "
    "00011011 00010010 00010011 00010100 00010101 00010110 00010111 00101000 "
    "00101001 00101010 00101011 00101100 00101101 00000100 00000101 00001010 "
    "00001011 01010010 01010011 01010100 01010101 00100100 00100101 01011000 "
    "01011001 01011010 01011011 01001010 01001011 00110010 00110011 00110100";
// The place in the list is the run length: 11 is the third word and stands for two black pixels.
constexpr std::string_view kBlackTerminating =
    "0000110111 010 11 10 011 0011 0010 00011 "
    "000101 000100 0000100 0000101 0000111 00000100 00000111 000011000 "
    "0000010111 0000011000 0000001000 00001100111 00001101000 00001101100 00000110111 00000101000 "
    "00000010111 00000011000 000011001010 000011001011 000011001100 000011001101 000001101000 000001101001 "
    "000001101010 000001101011 000011010010 000011010011 000011010100 000011010101 000011010110 000011010111 "
    "000001101100 000001101101 000011011010 000011011011 000001010100 000001010101 000001010110 000001010111 "
    "000001100100 000001100101 000001010010 000001010011 000000100100 000000110111 000000111000 000000100111 "
    "000000101000 000001011000 000001011001 000000101011 000000101100 000001011010 000001100110 000001100111";

// Runs of 64, 128, ... 1,728.
constexpr std::string_view kWhiteMakeUp =
    "11011 10010 010111 0110111 00110110 00110111 01100100 01100101 01101000 "
    "01100111 011001100 011001101 011010010 011010011 011010100 011010101 011010110 011010111 "
    "011011000 011011001 011011010 011011011 010011000 010011001 010011010 011000 010011011";
constexpr std::string_view kBlackMakeUp =
    "0000001111 000011001000 000011001001 000001011011 000000110011 000000110100 000000110101 "
    "0000001101100 0000001101101 0000001001010 0000001001011 0000001001100 0000001001101 0000001110010 "
    "0000001110011 0000001110100 0000001110101 0000001110110 0000001110111 0000001010010 0000001010011 "
    "0000001010100 0000001010101 0000001011010 0000001011011 0000001100100 0000001100101";

// Runs of 1,792, 1,856, ... 2,560 in either colour.
constexpr uint16_t kFirstWideMakeUp = 1792;
// Thirteen words in steps of 64 end at 1792 + 12 * 64 = 2560, which stays below the special
// values.
constexpr std::string_view kWideMakeUp =
    "00000001000 00000001100 00000001101 000000010010 000000010011 000000010100 000000010101 "
    "000000010110 000000010111 000000011100 000000011101 000000011110 000000011111";

// VL3 to V0 to VR3, pass, horizontal.
constexpr std::string_view kModeWords = "0000010 000010 010 1 011 000011 0000011 0001 001";

// The value is the number of zeros, 0 to 10. Eleven zeros are left to the end-of-line slot.
constexpr std::string_view kZerosThenOne =
    "1 01 001 0001 00001 000001 0000001 00000001 000000001 0000000001 00000000001";

template <int kIndexBits>
class TableBuilder {
 public:
  constexpr TableBuilder() {
    // An invalid code claims the full index width, so `PeekCode` refills until all the index bits
    // are accounted for before it reports one.
    table_.codes.fill({kIndexBits, kInvalid});
    AddWord(0, kEndOfLineZeros, kEndOfLine);
  }

  constexpr TableBuilder& Add(std::string_view words, uint16_t value, uint16_t step = 1) {
    // The inner loop stops at a space and the outer one steps over it. Words must be separated by
    // exactly one space, as a second would count as an empty word and fill the whole table.
    for (size_t at = 0; at < words.size(); ++at, value += step) {
      uint32_t word = 0;
      uint16_t length = 0;
      for (; at < words.size() && words[at] != ' '; ++at, ++length) word = word << 1 | (words[at] == '1');
      AddWord(word, length, value);
    }
    return *this;
  }

  constexpr CodeTable<kIndexBits> Build() const { return table_; }

 private:
  // Fills the slots that start with the word, whatever bits follow. In an 11-bit table 011 leaves
  // 8 spare bits and takes slots 768 to 1023. The word must not be longer than the index.
  constexpr void AddWord(uint32_t word, uint16_t length, uint16_t value) {
    const int spare_bits = kIndexBits - length;
    for (uint32_t i = word << spare_bits; i < (word + 1) << spare_bits; ++i)
      table_.codes[i] = {length, value};
  }

  CodeTable<kIndexBits> table_{};
};

constexpr RunTable BuildRuns(std::string_view terminating, std::string_view make_up) {
  return TableBuilder<kLongestRunCode>()
      .Add(terminating, 0)
      .Add(make_up, kFirstMakeUp, kFirstMakeUp)
      .Add(kWideMakeUp, kFirstWideMakeUp, kFirstMakeUp)
      .Add("000000001111", kUncompressedMode)
      .Build();
}

}  // namespace

// The `extern` declarations in the header give these tables external linkage, which `constexpr`
// alone would not.
constexpr RunTable kWhiteRuns = BuildRuns(kWhiteTerminating, kWhiteMakeUp);
constexpr RunTable kBlackRuns = BuildRuns(kBlackTerminating, kBlackMakeUp);
// The nine mode words get the values 0 to 8, which have to agree with `kVertical0`, `kPass` and
// `kHorizontal`.
constexpr CodeTable<kEndOfLineZeros> kModes =
    TableBuilder<kEndOfLineZeros>().Add(kModeWords, 0).Add("0000001111", kUncompressedMode).Build();
constexpr CodeTable<kEndOfLineZeros> kUncompressedWords =
    TableBuilder<kEndOfLineZeros>().Add(kZerosThenOne, 0).Build();

}  // namespace qv::data_io::fax
