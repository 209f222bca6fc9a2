/*
 * Replays page content through display lists and compares the traces. TraceFile plays a list
 * twice, first while it is parsed and then as stored, and many tests add a variation that must
 * leave the trace alone: long paths, split streams, aborted fibers, failed allocations. Medley and
 * FarMedley supply varied content, and Ballast before it forces its paths into the long form.
 * Other tests count stored records, words and points, or play to consumers that cull or fold.
 */
#include <fstream>
#include <random>
#include <sstream>

#include "pdf/content/content_testing.h"
#include "pdf/content/dl_records.h"
#include "pdf/security/authentication.h"

namespace qv::pdf::content {
namespace {

// The table's own checks, which a faulty row trips as the library is compiled; here each meets the faults
// that it is for.
namespace table_checks {
using namespace dl_operands;

// Plays holds when the member accepts operands of these kinds, in this order and number. An
// Implied operand carries its value in its type, here the colour space.
static_assert(Plays<&DLConsumer::SetFont, Number, Name>);
static_assert(!Plays<&DLConsumer::SetFont, Name, Number>, "operands in the wrong order");
static_assert(!Plays<&DLConsumer::SetLineWidth, Name>, "an operand of the wrong kind");
static_assert(!Plays<&DLConsumer::SetLineWidth>, "an operand missing");
static_assert(!Plays<&DLConsumer::NextLine, Number>, "an operand too many");
static_assert(Plays<&DLPlayer::PlayDeviceColor, Byte<PaintRole>, Numbers<3>, Implied<DeviceSpace::Rgb>>);

// Makes one row for each code given. The result is the first opcode that lacks its row, has two,
// or should have none.
template <uint8_t... kCodes>
constexpr size_t FirstWrong(std::integer_sequence<uint8_t, kCodes...>) {
  return FirstOpcodeWithWrongRows<DLUnused<Opcode{kCodes}>...>();
}
template <uint8_t kExtra, uint8_t... kCodes>
constexpr size_t FirstWrongWith(std::integer_sequence<uint8_t, kCodes...>) {
  return FirstOpcodeWithWrongRows<DLUnused<Opcode{kCodes}>..., DLUnused<Opcode{kExtra}>>();
}
using BelowTheRepeats = std::make_integer_sequence<uint8_t, static_cast<uint8_t>(Opcode::FirstRepeat)>;

static_assert(FirstWrong(BelowTheRepeats{}) == kEveryOpcodeHasItsRows);
// The numbers follow from FirstRepeat being 40: rows for 0 to 38 leave out 39, and 40 is already a
// repeat. They shift when an opcode is added.
static_assert(FirstWrong(std::make_integer_sequence<uint8_t, 39>{}) == 39, "the last row missing");
static_assert(FirstWrong(std::integer_sequence<uint8_t, 0, 1, 3>{}) == 2, "a gap");
static_assert(FirstWrongWith<16>(BelowTheRepeats{}) == 16, "two rows for one opcode");
static_assert(FirstWrongWith<40>(BelowTheRepeats{}) == 40, "a row for a repeat");

}  // namespace table_checks

class DisplayLists : public ContentTest {
 protected:
  /// A path that fills the list's point store, so that all after it are long.
  static std::string Ballast() { return Repeated("0 0 1 1 re ", 5000) + "n "; }

  /// Every kind of record, and records in the middle of paths.
  std::string Medley() {
    // Assigns resources and adds a form to pdf, so this must run before FileWith, and further
    // resources can only be appended afterwards.
    resources = "/ExtGState << /G << /LW 2 /D [[1] 0] >> >> /XObject << /X " +
                pdf.AddFlateStream("/Subtype /Form /BBox [0 0 1 1]", "q 0 0 1 1 re f Q") + " >>";
    const std::string lines = Repeated("3 4 l ", 25);
    return "q 2 0 0 2 5 6 cm /G gs 1 0 0 rg 1 2 m " + lines + "1 w /DeviceGray cs 0.5 sc " + lines +
           "h 5 6 7 8 v W* B /X Do BX odd " + "BT /F 9 Tf " + Repeated("1 2 Td [(a) 5 (b)] TJ ", 8) +
           "ET odd 3 4 Td (c) ' ET ET 9 9 m " + lines + "odd q Q S EX " +
           "BI /W 2 /H 1 /IM true ID\r\na EI 7 7 m 1 w " + lines + "W 0 0 1 RG 8 8 m " + lines +
           "n 2 0 0 2 7 8 cm /G gs Q ";
  }

  /// A path is packed anew as it reaches farther, also after records that a replay may resume from.
  static std::string FarMedley() {
    // The points reach 3, 40000, 100000 and then -70000 on the other side, with a w before each
    // new distance, so there are records to resume from whose points are later repacked.
    const std::string lines = Repeated("3 4 l ", 20);
    return "1 0 0 1 -40000 70000.5 cm 1 0 0 1 5 -100000 cm 1 2 m " + lines + "1 w 40000 5 l " + lines +
           "2 w 100000 7 l " + lines + "3 w -70000 -9 l S 5 5 m 2000000 2000000 l 4 w " + lines + "h f " +
           "BT 40040 1 Td [(a) -40000 (b)] TJ ET";
  }

  /// Aborts one of two replays of a fresh list after each number of rounds in turn.
  void AbortAtEveryRound(const std::string& warm_up, const std::string& content, int stride) {
    const std::string file = FileWith(warm_up + content);
    const std::string solo = TraceFile(file);
    bool finished = false;
    // The doomed replay starts first and is dropped after 0, stride, 2 * stride rounds and so on.
    // The loop ends once it has finished by itself, which has to be read before Reset.
    for (int rounds = 0; !finished; rounds += stride) {
      Page page(ctx, file);
      // Takes the list past the warm-up before the fibers start, so that the aborts fall within
      // the content under test.
      if (!warm_up.empty()) page.list.Grow();
      std::string doomed_trace;
      std::string trace;
      ThreadHandle doomed =
          test::StartFiber(ctx, [&] { test::TraceConsumer(ctx, doomed_trace).Play(page.list); });
      const ThreadHandle other =
          test::StartFiber(ctx, [&] { test::TraceConsumer(ctx, trace).Play(page.list); });
      for (int i = 0; i < rounds; ++i) ctx.Scheduler().Yield();
      finished = !doomed.IsRunning();
      doomed.Reset();
      test::PumpUntilIdle(ctx);
      // The survivor needs the whole trace, the aborted replay a beginning of it: an abort may cut
      // output short but not alter it.
      ASSERT_TRUE(trace == solo && solo.starts_with(doomed_trace)) << "aborted after " << rounds;
    }
  }
};

TEST_F(DisplayLists, GrowsOneStructuralOperatorAtATime) {
  Page page(ctx, FileWith("1 w q 2 w 3 w 0 0 m f 4 w"));
  // q and the painted path end a step, w does not. So 1 w and q make 2 records, 2 w, 3 w and the
  // path 3 more, and 4 w comes with the end of the content.
  for (const size_t records : {2, 5, 6}) {
    EXPECT_FALSE(page.list.IsComplete());
    EXPECT_TRUE(page.list.Grow());
    EXPECT_EQ(page.list.Storage().opcodes.size(), records);
  }
  EXPECT_TRUE(page.list.IsComplete());
  EXPECT_FALSE(page.list.Grow());
}

TEST_F(DisplayLists, ARepeatedRecordTakesOneByte) {
  Page page(ctx, FileWith("1 0 0 rg 1 2 3 4 5 6 cm 1 0 0 rg 1 2 3 4 7 8 cm"));
  EXPECT_EQ(Trace(page.list), "DeviceRGB cs 1 0 0 sc 1 2 3 4 5 6 cm DeviceRGB cs 1 0 0 sc 1 2 3 4 7 8 cm");
  // The first rg takes one byte and 3 words, the second nothing beyond its opcode. The first cm
  // takes 6 words, the second 2, as its first four numbers are those of the one before.
  EXPECT_EQ(page.list.Storage().bytes.size(), 1u);
  EXPECT_EQ(page.list.Storage().words.size(), 3u + 6 + 2);
}

TEST_F(DisplayLists, TheTableForgetsItsLeastRecentlyUsedRecord) {
  std::string content;
  // Opcodes from 40 to 255 leave 216 values for repeats, and these widths fill the table. The next
  // 0 w renews the oldest record, so 216 w displaces 1 w; 0 and 2 are then still known, and 1 is
  // written again.
  for (int width = 0; width < 216; ++width) content += std::to_string(width) + " w ";
  Page page(ctx, FileWith(content + "0 w 216 w 0 w 2 w 1 w"));
  page.list.Grow();
  EXPECT_EQ(page.list.Storage().words.size(), 216u + 2) << "only 216 and the 1 that it displaced are written";
}

TEST_F(DisplayLists, RepeatsNameTheRightRecordsWhileTheTableChurns) {
  std::minstd_rand random(1);
  std::string content = "0 w";
  for (int i = 0; i < 20000; ++i) {
    const std::string n = std::to_string(random() % 70);
    const std::string choices[] = {n + " w", n + " M", "F" + n + " 9 Tf", n + " 1 sc",
                                   n + " 0 0 1 " + std::to_string(i) + " 0 cm"};
    content += " " + choices[random() % 5];
  }
  std::string written = content;
  // The trace prints names without their slash, so content serves as the expected trace, and only
  // the copy that is parsed gets the slashes.
  for (size_t at = 0; (at = written.find(" F", at)) != std::string::npos; at += 2)
    written.insert(at + 1, "/");
  EXPECT_TRUE(TraceFile(FileWith(written)) == content);
}

TEST_F(DisplayLists, LongPathsAreLeftInTheContentAndPlayTheSame) {
  std::string content = Medley() + "f 1 1 l f 5 5 m ";
  for (int i = 0; i < 30000; ++i) content += std::to_string(i) + " 1 l ";
  content += "S";
  const std::string file = FileWith(Ballast() + content);
  EXPECT_TRUE(TraceFile(file) == TraceFile(FileWith(Ballast())) + " " + TraceFile(FileWith(content)));

  Page page(ctx, file);
  Trace(page.list);
  // The 5000 rectangles of Ballast fill the store with 5 points each; the 30000 lines after them
  // add none.
  EXPECT_EQ(page.list.Storage().points.size(), 25000u);
}

TEST_F(DisplayLists, ALongPathFarIntoTheContentIsFoundAgain) {
  // The blanks put the path more than 2 to the power 24 bytes into the content, where a position
  // kept in 24 bits would not find it again.
  const std::string far = Ballast() + std::string(size_t{1} << 24, ' ') + "1 w 1 2 m 3 4 l S";
  pdf.AddBarePage("/Contents " + pdf.AddFlateStream("", far));
  EXPECT_TRUE(TraceFile(pdf.Build()).ends_with("1 w 1 2 m 3 4 l S"));
}

/// Sees only what reaches between x = 125 and x = 126.
class CullingConsumer final : public test::TraceConsumer {
 public:
  using TraceConsumer::TraceConsumer;
  bool IsPathVisible(const FixedRect& box, const PathFrame&, bool) override {
    return box.x0 <= 126_fx && box.x1 >= 125_fx;
  }
};

TEST_F(DisplayLists, LongPathsAreCulledInGroupsOfTen) {
  std::string content = Ballast();
  std::string expected;
  for (int x = 101; x < 140; ++x) {
    content += std::to_string(x) + " 0 m S ";
    // A group is kept or dropped by its common box, so the path at 125 brings in 120 to 129 whole.
    // The path of Ballast takes the first place: with 101 to 119 that makes 20, and 120 opens the
    // third group. A culled path still leaves its S, without points.
    expected += x >= 120 && x < 130 ? " " + std::to_string(x) + " 0 m S" : " S";
  }
  Page page(ctx, FileWith(content));
  // Builds the whole list first, so that the culling replay meets finished groups.
  Trace(page.list);
  EXPECT_TRUE(Trace<CullingConsumer>(page.list).ends_with("h n" + expected));
}

/// Folds the clips that follow a clip, as the renderer does.
class FoldingConsumer final : public test::TraceConsumer {
 public:
  using TraceConsumer::TraceConsumer;
  void PaintPath(Cursors& cursors, const PaintedPath& path) override {
    TraceConsumer::PaintPath(cursors, path);
    if (!path.use.clip) return;
    // The look-ahead moves the shared cursors past what it folds. PlaySegment then plays the rest
    // of the segment inside the braces, so nothing of it is left for the caller.
    render::ClipLookAhead(*this, cursors, [&](PathRange points, FillRule rule, const PathFrame& frame) {
      LogPoints(points, frame);
      Log(rule, "folded");
    });
    Log("{");
    render::PlaySegment(cursors.Segment(), *this, cursors);
    Log("}");
  }
};

// Clips that paint nothing are folded, also across marked content; 1 stands for W* and 0 for W.
// The path at 4 strokes as well, so it is left to PlaySegment, and its own braces stay empty
// because Q ends the segment. The second pass does the same among long paths.
TEST_F(DisplayLists, TheClipLookAheadLeavesWhatItDoesNotConsume) {
  for (const std::string& before : {std::string(), Ballast()}) {
    const std::string file =
        FileWith(before + "q 1 1 m W n /T BMC 2 2 m W* n EMC 3 3 m W n 4 4 m W S Q 5 5 m f");
    EXPECT_TRUE(TraceFile<FoldingConsumer>(file).ends_with(
        "q{ 1 1 m W n BMC 2 2 m 1 folded EMC 3 3 m 0 folded { 4 4 m W S { } } } 5 5 m f"));
  }
}

TEST_F(DisplayLists, ContentMaySplitIntoStreamsAtAnyToken) {
  const std::string content = "q 1 0 0 1 5 6 cm [ 1 2 ] 0 d 1 2 m 3 4 l S BT /F 9 Tf [ (a) 5 ] TJ ET Q";
  const std::string whole = TraceFile(FileWith(content));
  // The space at the cut goes into neither half, so the boundary between streams must separate
  // tokens by itself, even inside an array or a text object.
  for (size_t cut = 0; (cut = content.find(' ', cut + 1)) != std::string::npos;) {
    test::PdfBuilder split;
    const test::PdfRef empty = split.AddStream("", "");
    split.AddBarePage("/Contents [" + empty + " " + split.AddFlateStream("", content.substr(0, cut)) + " " +
                      split.AddStream("", content.substr(cut + 1)) + " " + empty + "]");
    EXPECT_EQ(TraceFile(split.Build()), whole) << cut;
  }
}

TEST_F(DisplayLists, APageMayHaveNoContentButNoneOfAnotherType) {
  for (const std::string entries : {"", "/Contents []", "/Contents 1", "/Contents [1]"}) {
    test::PdfBuilder bare;
    bare.AddBarePage(entries);
    const std::string file = bare.Build();
    const std::optional<ErrorRecord> error = Try(ctx, [&] { EXPECT_FALSE(Page(ctx, file).list.Grow()); });
    // The digit 1 marks the entries whose content is no stream; the others must neither fail nor
    // yield a record.
    EXPECT_EQ(error == RuntimeCode::Malformed, entries.find('1') != std::string::npos) << entries;
  }
}

TEST_F(DisplayLists, EveryLayoutAndEncryptionOfADocumentPlaysTheSame) {
  const auto trace_variant = [&](const std::string& name) {
    std::ostringstream file;
    file << std::ifstream(VELMORA_TEST_DATA "/variants/" + name + ".pdf", std::ios::binary).rdbuf();
    test::TestDocument store(ctx, file.str());
    EXPECT_TRUE(security::AuthenticateDocument(store, security::kStandardHandlerName, "owner"));
    test::DeviceSpaces spaces;
    std::string trace;
    for (int32_t i = 0; i < document::GetPageCount(store); ++i) {
      document::PageDisplayList list(ctx, document::GetPage(store, i), spaces);
      trace += Trace(list);
    }
    return trace;
  };
  const std::string classic = trace_variant("classic");
  // Without this, variants that all gave an empty trace would pass as equal.
  ASSERT_NE(classic.find("(Page 5) Tj"), std::string::npos);
  for (const char* name : {"object-streams", "linearized", "revision-2", "revision-3", "revision-4"}) {
    EXPECT_EQ(trace_variant(name), classic) << name;
  }
}

TEST_F(DisplayLists, AnAbortedReplayDoesNotDisturbAnother) { AbortAtEveryRound("", Medley(), 1); }

TEST_F(DisplayLists, NorDoesItAmongLongPaths) { AbortAtEveryRound(Ballast(), Medley(), 5); }

TEST_F(DisplayLists, FarPathsAreTheSameAfterAnAbort) {
  AbortAtEveryRound("", FarMedley(), 1);
  AbortAtEveryRound(Ballast(), FarMedley(), 3);
  const std::string trace = TraceFile(FileWith(FarMedley()));
  // Ties the far numbers to the content as written; the aborts only compare traces with each
  // other.
  for (const char* far : {"1 0 0 1 5 -100000 cm", " 100000 7 l ", "-70000 -9 l S", "2000000 2000000 l"}) {
    EXPECT_NE(trace.find(far), std::string::npos) << far;
  }
}

// Where hidden content begins and ends is part of what a step resumes from.
TEST_F(DisplayLists, HiddenContentIsTheSameAfterAnAbort) {
  const test::PdfRef off = pdf.Add("<< /Type /OCG >>");
  pdf.AddToCatalog("/OCProperties << /OCGs [" + off + "] /D << /OFF [" + off + "] >> >>");
  const std::string medley = Medley();
  resources += " /Properties << /L " + off + " >>";
  const std::string content = "/OC /L BDC /Span BMC " + medley + "EMC EMC /Span BMC " + medley + "EMC";
  AbortAtEveryRound("", content, 1);
  const std::string trace = TraceFile(FileWith(content));
  // Medley has no BMC, so the first EMC BMC is where the hidden copy ends and the visible one
  // starts. Finding the paints in the second part shows that their absence from the first is no
  // matter of spelling.
  const size_t shown = trace.find("EMC BMC");
  ASSERT_NE(shown, std::string::npos);
  for (const char* paints : {" f ", " S ", " Do{", " EI ", " TJ ", " Tj "}) {
    EXPECT_EQ(trace.substr(0, shown).find(paints), std::string::npos) << paints;
    EXPECT_NE(trace.find(paints, shown), std::string::npos) << paints;
  }
  const std::string file = FileWith(content);
  std::string discarded;
  const auto open_and_play = [&] {
    Page page(ctx, file);
    test::TraceConsumer(ctx, discarded).Play(page.list);
  };
  EXPECT_GT(test::SweepAllocations(ctx, open_and_play), 20u);
}

TEST_F(DisplayLists, AReplayAfterMemoryRanOutIsComplete) {
  // Enough distinct records that the list's arena has to grow in the middle of some.
  std::string content = Medley();
  for (int i = 0; i < 2500; ++i) content += std::to_string(i) + " 0 0 1 2 3 cm ";
  const std::string file = FileWith(content);
  const std::string solo = TraceFile(file);
  bool failed = true;
  for (size_t n = 1; failed; ++n) {
    // Opened before the failure is armed, so that n counts the allocations of the replay alone.
    // The loop ends at the first n that the replay does not reach.
    Page page(ctx, file);
    ctx.Host().FailAllocation(n);
    const std::string first = Trace(page.list);
    failed = ctx.Host().AllocationFailed();
    ctx.Host().FailAllocation(0);
    // A failure may be absorbed or end the trace with !0; either way the second replay must
    // complete what the first left behind.
    ASSERT_TRUE(first == solo || first.ends_with("!0")) << n;
    ASSERT_TRUE(Trace(page.list) == solo) << n;
  }
}

TEST_F(DisplayLists, RunningOutOfMemoryLeavesNothingBehind) {
  const std::string file = FileWith(Medley());
  std::string trace;
  // The page is opened inside the sweep, so that its own allocations fail in turn as well.
  const auto open_and_play = [&] {
    Page page(ctx, file);
    test::TraceConsumer(ctx, trace).Play(page.list);
  };
  EXPECT_GT(test::SweepAllocations(ctx, open_and_play), 20u);
}

TEST_F(DisplayLists, TheCacheSharesAListAndIsChargedAsItGrows) {
  test::TestDocument store(ctx, FileWith(Ballast()));
  test::DeviceSpaces spaces;
  document::DLRepresentationCache<document::PageDisplayList> cache(ctx, spaces);
  // Held to the end for the last check: after the purge, Lookup must return this very list and not
  // a second one beside it.
  const SharedRef<DisplayList> list = cache.Lookup(document::GetPage(store, 0));
  const size_t when_empty = ctx.Caches().Bytes();
  Trace(*list);
  // The charge has to rise after Lookup, while the replay fills the list; 20000 points is a floor
  // below the 25000 of Ballast.
  EXPECT_GT(ctx.Caches().Bytes(), when_empty + 20000 * sizeof(PackedPoint));
  ctx.PurgeCaches();
  EXPECT_EQ(cache.Lookup(document::GetPage(store, 0)).Get(), list.Get());
}

TEST_F(DisplayLists, ACachedFormSeesOnlyItsOwnResources) {
  resources = "/ExtGState << /G << >> >>";
  const test::PdfRef form = pdf.AddStream("/Subtype /Form", "1 w /G gs");
  test::TestDocument store(ctx, FileWith("/G gs"));
  test::DeviceSpaces spaces;
  document::DLRepresentationCache<document::FormDisplayList> cache(ctx, spaces);
  // Lookup is given the form and no page, so /G of the page cannot be found. Otherwise a shared
  // list would depend on which page drew the form first.
  EXPECT_EQ(Trace(*cache.Lookup(store.Get(form))), "1 w passed over");
}

}  // namespace
}  // namespace qv::pdf::content
