/*
 * Checks which byte ranges of a file are asked for, first in the range sets themselves and then in
 * the requests derived from a linearized file. Random sets are compared with a plain bit set
 * through a common text form. The linearization tests take one stored file, change its length,
 * version or hints, and see whether requests stay exact or grow to the whole file. Ends are
 * exclusive throughout.
 */
#include <bitset>
#include <random>

#include "pdf/store/linearization.h"
#include "pdf/store/range_requests.h"
#include "pdf/store/store_testing.h"

namespace qv::pdf::store {
namespace {

using namespace std::string_literals;

template <class Set>
std::string List(const Set& set) {
  std::string text;
  for (const auto& range : set)
    text += std::to_string(range.Start()) + "-" + std::to_string(range.End()) + " ";
  return text;
}

using Bits = std::bitset<64>;

// Writes each run of set bits as one range: bits 3, 4 and 5 give "3-6 ". The comparison therefore
// also demands that a range set joins ranges that touch or overlap.
std::string List(const Bits& bits) {
  std::string text;
  for (size_t i = 0; i < bits.size(); ++i) {
    if (bits[i] && (i == 0 || !bits[i - 1])) text += std::to_string(i) + "-";
    if (bits[i] && (i + 1 == bits.size() || !bits[i + 1])) text += std::to_string(i + 1) + " ";
  }
  return text;
}

using ByteRangeSetTest = StoreTest;

TEST_F(ByteRangeSetTest, AgreesWithASetOfBits) {
  // The fixed seed makes each run test the same sets.
  std::minstd_rand random(1);
  const auto fill = [&](ByteRangeSet& set) {
    Bits bits;
    for (int count = random() % 10; count > 0; --count) {
      const int32_t start = random() % 50;
      // The end lies between 2 before the start and 11 after it, so some ranges are empty or
      // reversed and must add nothing. The largest end is 49 + 11 = 60, which fits the 64 bits.
      const int32_t end = start + random() % 14 - 2;
      set.Insert(start, end);
      for (int32_t i = start; i < end; ++i) bits.set(i);
    }
    return bits;
  };
  for (int round = 0; round < 500; ++round) {
    ByteRangeTracker tracker{ByteRangeSet(ctx), ByteRangeSet(ctx)};
    ByteRangeSet arrived(ctx);
    const Bits available = fill(tracker.available);
    const Bits pending = fill(tracker.pending);
    const Bits arrived_bits = fill(arrived);
    // What arrives joins the available bytes and leaves the pending ones, even where it covers a
    // pending range in part.
    tracker.MarkAvailable(arrived);
    ASSERT_EQ(List(tracker.available), List(available | arrived_bits));
    ASSERT_EQ(List(tracker.pending), List(pending & ~arrived_bits));
    ASSERT_EQ(arrived.Contains(round % 64), arrived_bits[round % 64]);
  }
}

class LinearizationTest : public StoreTest {
 protected:
  /// The file with its hint data replaced by one or two streams at its end.
  std::string WithHints(const std::string& entries, const std::vector<std::string>& parts) const {
    std::string changed = file;
    std::string places;
    for (const std::string& part : parts) {
      // The length is given as 0, so the hints are found by their offset alone.
      places += " " + std::to_string(changed.size()) + " 0";
      changed += "50 0 obj " + test::StreamSource(entries, part) + " endobj\n";
    }
    // The linearization dictionary is followed by spaces, of which a longer one can take what it needs.
    const std::string old_start = "/L 2864 /H [ 629 160 ]";
    // /L has to be the final size, with the new streams included, or the file would count as an
    // ordinary one.
    const std::string new_start = "/L " + std::to_string(changed.size()) + " /H [" + places + "]";
    // Keeps all later offsets in place. With two streams the new text is 5 characters longer, so
    // 25 spaces shrink to 20; with one it is 2 shorter, and 18 grow to 20.
    changed =
        Replaced(changed, std::string(20 + new_start.size() - old_start.size(), ' '), std::string(20, ' '));
    return Replaced(changed, old_start, new_start);
  }

  std::string HintData() { return ReadAll(data_io::OpenStreamData(TestDocument(ctx, file).Get({16}))); }

  const std::string file = ReadVariant("linearized");
};

// The figures are those of "qpdf --show-linearization".
TEST_F(LinearizationTest, AsksForExactlyWhatTheHintsName) {
  TestDocument document(ctx, file);
  EXPECT_EQ(List(RangesForEncrypt(document)), "0-629 ");
  EXPECT_EQ(List(RangesForOpen(document)), "629-789 2352-2864 ");
  EXPECT_EQ(List(RangesForPage(document, 0)), "0-629 789-1079 ");
  EXPECT_EQ(List(RangesForPage(document, 1)), "1008-1371 2466-2864 ");
  EXPECT_EQ(List(RangesForPage(document, 2)), "1008-1079 1371-1618 2081-2195 2466-2864 ");
  EXPECT_EQ(List(RangesForOutlines(document)), "0-789 2280-2456 2466-2864 ");
  EXPECT_EQ(List(RangesForNamedDestinations(document)), "0-789 ");
  EXPECT_EQ(ErrorOf([&] { RangesForPage(document, 5); }), kMalformed);

  // With 1000 bytes before the header, every range moves by 1000: 1008-1079 becomes 2008-2079.
  TestDocument shifted(ctx, std::string(1000, 'x') + file);
  EXPECT_EQ(List(RangesForPage(shifted, 2)), "2008-2079 2371-2618 3081-3195 3466-3864 ");
}

TEST_F(LinearizationTest, AFileOfAnotherLengthOrVersionIsAnOrdinaryOne) {
  for (const std::string& changed : {file + "\n", Replaced(file, "/Linearized 1", "/Linearized 2")}) {
    TestDocument document(ctx, changed);
    EXPECT_FALSE(document.Linearization());
    EXPECT_EQ(List(RangesForPage(document, 2)), "0-" + std::to_string(changed.size()) + " ");
    // The objects can still be read in the ordinary way.
    EXPECT_EQ(document.GetDictionary({17}).GetName("Type"), "Page");
  }
}

TEST_F(LinearizationTest, ReadsHintsThatAreSplitInTwo) {
  const std::string data = HintData();
  // The cut at 39 falls before the second table, which /S puts at 52, so the parts must be joined
  // before they are read.
  TestDocument document(ctx, WithHints("/S 52 /O 80", {data.substr(0, 39), data.substr(39)}));
  ASSERT_TRUE(document.Linearization());
  EXPECT_EQ(document.Linearization()->PageObjectNumber(4), 8);
  EXPECT_EQ(document.Linearization()->Hints()->outlines->length, 176);
}

TEST_F(LinearizationTest, BadHintsMeanTheWholeFileForAllButTheFirstPage) {
  const std::string data = HintData();
  // Overwrites as many bytes as it is given, so that the rest of the data keeps its place. The
  // patches carry the suffix s because a plain literal would end at its first zero byte.
  const auto patched = [&](size_t at, const std::string& bytes) {
    return std::string(data).replace(at, bytes.size(), bytes);
  };
  const std::pair<const char*, std::string> cases[] = {
      {"/S 52", data.substr(0, 60)},
      {"/S 10", data},  // Inside the page offset table.
      {"/S 52 /O -4", data},
      {"/S 52", patched(8, "\0\x21"s)},             // Object counts of 33 bits.
      {"/S 52", patched(60, "\0\0\0\x05"s)},        // Five of four groups with the first page.
      {"/S 52", patched(64, "\xFF\xFF\xFF\xFF"s)},  // Billions of groups.
  };
  for (const auto& [entries, hints] : cases) {
    const std::string changed = WithHints(entries, {hints + "    "});
    TestDocument document(ctx, changed);
    ASSERT_TRUE(document.Linearization());
    // The first page needs no hints, but its request no longer leaves out the bytes 629 to 789
    // that hold them.
    EXPECT_EQ(List(RangesForPage(document, 0)), "0-1079 ");
    EXPECT_EQ(List(RangesForPage(document, 1)), "0-" + std::to_string(changed.size()) + " ");
  }
}

TEST_F(LinearizationTest, ASecondFiberWaitsForTheHintsAndTakesOverFromAnAbortedOne) {
  TestDocument document(ctx, file);
  std::optional<int32_t> number;
  ThreadHandle first = test::StartFiber(ctx, [&] { document.Linearization()->Hints(); });
  const ThreadHandle second =
      test::StartFiber(ctx, [&] { number = document.Linearization()->PageObjectNumber(2); });
  ctx.Scheduler().Yield();
  // The first fiber has to be still at work here, or resetting it would abort nothing. The second
  // then has to load the hints itself instead of waiting for ever.
  ASSERT_TRUE(first.IsRunning());
  first.Reset();
  test::PumpUntilIdle(ctx);
  EXPECT_EQ(number, 4);
}

}  // namespace
}  // namespace qv::pdf::store
