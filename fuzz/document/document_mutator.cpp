// The library repairs no file, so nearly every change of length would end at the cross-reference table. This
// mutator puts the offsets and the stream lengths right again, and knows about numbers and words.

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <string_view>

// Cuts the input at its cross-reference table, mutates the body before it, and then builds a new
// ending from the changed body and the old trailer text. Stream lengths are put right before the
// table is made, because a length that gains or loses a digit moves every object after it. Input
// that lacks the table, the trailer or startxref, in that order, is mutated whole and gets no
// repair, and so is one seed in sixteen.
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t max_size);

namespace {

constexpr size_t kNowhere = std::string::npos;
constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kNumberCharacters = "0123456789.-";
constexpr std::string_view kWordEnds = " \n[]<>()";

constexpr std::string_view kAwkwardNumbers[] = {
    "0",     "1",     "-1",     "2",     "3",     "4",       "7",       "8",          "16",         "32",
    "0.5",   "0.001", "-0.001", "90",    "255",   "256",     "1000",    "4096",       "16384",      "32767",
    "32768", "65535", "-32768", "65536", "99999", "1048576", "0.00002", "2147483647", "-2147483648"};

struct Range {
  size_t start;
  size_t size;
};

class Mutator {
 public:
  Mutator(std::string& file, unsigned seed) : file_(file), random_(seed) {}

  // An empty file goes to the byte mutator, as it has no number or word to pick. The other two
  // kinds repeat on the toss of a coin, so two edits on average. They ignore max_size, and the
  // final copy cuts what is too long.
  void Mutate(size_t max_size) {
    enum Kind { kBytes, kNumber, kWord, kKindCount };
    const size_t kind = Below(kKindCount);
    if (kind == kBytes || file_.empty()) return MutateBytes(max_size);
    do {
      kind == kNumber ? ReplaceNumber() : ReplaceWord();
    } while (Below(2) == 0);
  }

 private:
  size_t Below(size_t limit) { return limit == 0 ? 0 : random_() % limit; }

  void MutateBytes(size_t max_size) {
    const size_t size = file_.size();
    // Room to grow into. The second resize cuts the string to the size that the library returns.
    file_.resize(std::max(size, max_size));
    file_.resize(LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(file_.data()), size, file_.size()));
  }

  /// What lies between two positions, either of which may be past the end.
  Range Between(size_t start, size_t end) const {
    // A failed search gives npos, which becomes the end of the file, so the range is empty there.
    // The end must not lie before the start, or the size would wrap.
    start = std::min(start, file_.size());
    return {start, std::min(end, file_.size()) - start};
  }

  void ReplaceNumber() {
    // The position may fall inside a number, and then only the rest of it is replaced: 612 hit at
    // its second digit can become 6-1. With no number ahead, the new one is appended.
    const size_t start = file_.find_first_of(kNumberCharacters, Below(file_.size()));
    const Range number = Between(start, file_.find_first_not_of(kNumberCharacters, start));
    file_.replace(number.start, number.size, kAwkwardNumbers[Below(std::size(kAwkwardNumbers))]);
  }

  Range PickWord() {
    // Skips to the next separator first, so that a whole word is taken: in "<< /Length 5",
    // position 4 gives "5" and position 0 gives "/Length".
    const size_t start =
        file_.find_first_not_of(kWordEnds, file_.find_first_of(kWordEnds, Below(file_.size())));
    return Between(start, file_.find_first_of(kWordEnds, start));
  }

  void ReplaceWord() {
    const Range source = PickWord();
    const Range target = PickWord();
    // Both ranges were picked before the file changes, so both still hold. An empty source deletes
    // the target, and an empty target appends the source.
    file_.replace(target.start, target.size, file_.substr(source.start, source.size));
  }

  std::string& file_;
  std::minstd_rand random_;
};

/// For the streams whose Length is their last entry.
void RepairLengths(std::string& body) {
  constexpr std::string_view kKey = "/Length ";
  constexpr std::string_view kOpening = " >>\nstream\n";
  for (size_t at = 0; (at = body.find(kKey, at)) != kNowhere;) {
    at += kKey.size();
    const size_t opening = body.find_first_not_of(kDigits, at);
    const size_t end = body.find("\nendstream", opening);
    // The second test keeps the subtraction below from wrapping.
    if (end == kNowhere || end < opening + kOpening.size()) return;
    // A Length that is a reference or has entries after it does not match, and stays as it is.
    if (body.compare(opening, kOpening.size(), kOpening) != 0) continue;
    // For "/Length 5 >>\nstream\nabc\nendstream", the opening is at 9 and the end at 23, so the
    // length becomes 23 - 9 - 11 = 3.
    body.replace(at, opening - at, std::to_string(end - opening - kOpening.size()));
  }
}

/// A subsection for each object with a number of one or two digits.
std::string MakeTable(const std::string& body) {
  constexpr size_t kOffsetDigits = 10;
  std::map<int, size_t> offsets;
  for (size_t end = 0; (end = body.find(" 0 obj", end + 1)) != kNowhere;) {
    const size_t start = body.find_last_not_of(kDigits, end - 1) + 1;
    // Two digits at most, so stoi cannot overflow. If a number occurs twice, the later object
    // wins.
    if (start < end && end - start <= 2) offsets[std::stoi(body.substr(start, end - start))] = start;
  }
  std::string table = "xref\n0 1\n0000000000 65535 f \n";
  for (const auto& [number, offset] : offsets) {
    const std::string digits = std::to_string(offset);
    // Offset 1234 is written as 0000001234, which keeps the entry at 20 bytes.
    table += std::to_string(number) + " 1\n" + std::string(kOffsetDigits - digits.size(), '0') + digits +
             " 00000 n \n";
  }
  return table;
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size, unsigned seed) {
  constexpr unsigned kOneInSoManyStaysBroken = 16;
  std::string file(data, data + size);
  const size_t table = file.find("\nxref\n0 ");
  const size_t trailer = file.find("trailer", table);
  const size_t end = file.find("startxref", trailer);
  // A failed search makes the ones after it fail too, so testing the last is enough.
  if (end == kNowhere || seed % kOneInSoManyStaysBroken == 0) {
    Mutator(file, seed).Mutate(max_size);
  } else {
    const std::string trailer_text = file.substr(trailer, end - trailer);
    const size_t tail_size = size - table;
    file.resize(table);
    // The old tail's size is held back for the new ending, down to a limit of zero.
    Mutator(file, seed).Mutate(max_size - std::min(tail_size, max_size));
    RepairLengths(file);
    // Takes the place of the newline cut off with the table. It must come before the size is read
    // below, which is then the offset of "xref".
    file += '\n';
    file += MakeTable(file) + trailer_text + "startxref\n" + std::to_string(file.size()) + "\n%%EOF\n";
  }
  return file.copy(reinterpret_cast<char*>(data), max_size);
}
