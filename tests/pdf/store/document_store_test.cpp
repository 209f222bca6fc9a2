/*
 * Builds small PDF files in memory and checks what a document store reads from them, which errors
 * it raises and what the reading costs. Offsets tie the pieces together: `RawFile` returns the
 * offset of an object, `Line` turns it into a table entry, and the offset of the table goes into
 * `startxref` or a later `/Prev`, so objects are appended before the section that lists them.
 * Costs are taken from the peak of the memory budget, from `BytesRead` or from the requests a
 * `CountingStore` has seen.
 */
#include "pdf/store/store_testing.h"

#include "runtime/stack_guard.h"

namespace qv::pdf::store {
namespace {

/// Writes a file piece by piece, for the layouts that the builder does not make.
struct RawFile {
  /// Each returns the offset of what it appended.
  size_t Append(const std::string& text) { return std::exchange(bytes, bytes + text + "\n").size(); }
  // The header line takes 9 bytes, so the first object of a file starts at offset 9, which several
  // tests below rely on.
  size_t AddObject(int number, const std::string& source, int generation = 0) {
    return Append(std::to_string(number) + " " + std::to_string(generation) + " obj " + source + " endobj");
  }
  size_t AddTable(const std::string& subsections, const std::string& trailer = "") {
    return Finish(Append("xref\n" + subsections + "trailer\n<<" + trailer + ">>"));
  }
  // Each element of `data` becomes one byte, so an offset above 255 would be cut short; files
  // built with this must stay tiny.
  size_t AddXRefStream(const std::string& entries, const std::vector<size_t>& data) {
    return Finish(AddObject(90, test::StreamSource(entries, std::string(data.begin(), data.end()))));
  }
  size_t Finish(size_t section) {
    Append("startxref " + std::to_string(section) + "\n%%EOF");
    return section;
  }

  std::string bytes = "%PDF-1.5\n";
};

std::string Line(size_t offset, int generation = 0, char state = 'n', const char* ending = " \n") {
  char line[32];
  std::snprintf(line, sizeof line, "%010zu %05d %c%s", offset, generation, state, ending);
  return line;
}

class DocumentStoreTest : public StoreTest {
 protected:
  /// The objects of these numbers, spelled and separated by spaces.
  std::string Read(std::string_view file, std::initializer_list<int32_t> numbers) {
    TestDocument document(ctx, file);
    std::string text;
    for (const int32_t number : numbers) text += Spell(document.Get({number})) + " ";
    return text;
  }

  std::optional<ErrorRecord> ErrorReading(std::string_view file, int32_t number) {
    return ErrorOf([&] { TestDocument(ctx, file).Get({number}); });
  }

  /// Object 1 is member 0 of object stream 2.
  static std::string WithObjectStream(const std::string& entries, const std::string& data) {
    RawFile file;
    const size_t stream = file.AddObject(2, test::StreamSource(entries, data));
    // Two rows of three bytes: object 1 has type 2 and lies in stream 2 at index 0; object 2 has
    // type 1 and lies at offset 9.
    file.AddXRefStream("/W [1 1 1] /Index [1 2]", {2, 2, 0, 1, stream, 0});
    return file.bytes;
  }
};

TEST_F(DocumentStoreTest, NewerSectionsHideOlderOnesWhateverPrecedesTheHeader) {
  RawFile file;
  std::string lines;
  for (const int number : {1, 2, 3}) lines += Line(file.AddObject(number, "/old"));
  const size_t old_table = file.AddTable("1 3\n" + lines);
  const size_t renewed = file.AddObject(1, "/new");
  file.AddTable("1 1\n" + Line(renewed) + "3 1\n" + Line(0, 1, 'f'), "/Prev " + std::to_string(old_table));

  // Offsets count from "%PDF", not from the first byte, so the same body reads alike behind each
  // prefix. After 1020 bytes the four characters "%PDF" still end within the first 1024; after
  // 1024 they do not.
  for (const size_t junk : {0, 100, 1020}) {
    EXPECT_EQ(Read(std::string(junk, 'x') + file.bytes, {1, 2, 3, 4, -1}), "/new /old null null null ");
  }
  EXPECT_EQ(ErrorReading(std::string(1024, 'x') + file.bytes, 1), kMalformed);
}

TEST_F(DocumentStoreTest, TakesTheLengthOfTheLinesOfEachSubsectionFromItsFirst) {
  const char* const endings[] = {"\n", "\r", " \n", "\r\n", " \r\n"};
  for (size_t i = 0; i < std::size(endings); ++i) {
    // With these endings an entry takes 19, 19, 20, 20 or 21 bytes. Pairing each with the next
    // gives neighbouring subsections of unequal length in three of the five rounds, where a reader
    // that kept one length for the whole table would drift by a byte or two per line.
    const char* const other = endings[(i + 1) % std::size(endings)];
    RawFile file;
    std::string many, few;
    for (int number = 1; number <= 200; ++number) {
      many += Line(file.AddObject(number, "[" + std::to_string(number) + "]"), 0, 'n', endings[i]);
    }
    for (const int number : {300, 301}) few += Line(file.AddObject(number, "/end"), 0, 'n', other);
    file.AddTable("0 1\n" + Line(0, 65535, 'f', other) + "1 200\n" + many + "300 2\n" + few);
    EXPECT_EQ(Read(file.bytes, {0, 1, 128, 129, 200, 300, 301}), "null [1] [128] [129] [200] /end /end ")
        << i;
  }
}

TEST_F(DocumentStoreTest, ReadsOnlyWhatIsAskedFor) {
  PdfBuilder pdf;
  for (int number = 3; number < 20'000; ++number) pdf.Add("[" + std::to_string(number) + "]");
  EXPECT_EQ(Read(pdf.Build(), {127, 128, 19'999, 20'000}), "[127] [128] [19999] null ");
  // About 20,000 objects in 40,000 bytes leaves two bytes for each, too little to hold the whole
  // table or all the arrays.
  EXPECT_LT(ctx.Budget().PeakBytes(), 40'000u);
}

TEST_F(DocumentStoreTest, AReferenceMustHaveTheObjectsGeneration) {
  RawFile file;
  file.AddTable("1 1\n" + Line(file.AddObject(1, "6 0 R", 2), 2));
  TestDocument document(ctx, file.bytes);
  // The source "6 0 R" reads as the integer 6 here, not as the reference "@6".
  EXPECT_EQ(Spell(document.GetObject({1, 2})), "6");
  EXPECT_TRUE(document.GetObject({1, 0}).IsNull());
}

TEST_F(DocumentStoreTest, RefusesDamagedFiles) {
  RawFile file;
  file.AddTable("1 1\n" + Line(file.AddObject(1, "true")), "/Key 0");
  ASSERT_EQ(Read(file.bytes, {1}), "true ");

  // The replacements in front of the table keep the length of the text, so the offsets stay right
  // and the damage itself is what gets refused. With "2147483647 2" the second object number would
  // no longer fit an int32_t.
  const std::pair<const char*, const char*> kDamages[] = {
      {"%PDF", "%FDP"},
      {"%%EOF", ""},
      {"startxref", "start"},
      {"startxref ", "startxref -"},
      {"xref\n1", "xref\n-1"},
      {"\n1 1", "\n1 -1"},
      {"\n1 1", "\n2147483647 2"},
      {"\n1 1", "\n/1 1"},
      {"trailer", "tailor"},
      {"/Key 0", "/Prev -5"},
      {"/Key 0", "/Prev 1.0"},
      {" n ", " x "},
      {"0000000009", "-000000009"},
      {"0000000009", "9999999999"},
      {"1 0 obj", "2 0 obj"},
      {"1 0 obj", "1 0 job"},
      {"true", "frue"},
  };
  for (const auto& [from, to] : kDamages) {
    EXPECT_EQ(ErrorReading(Replaced(file.bytes, from, to), 1), kMalformed) << from << " -> " << to;
  }
}

TEST_F(DocumentStoreTest, AnObjectThatCannotBeReadFailsOnceForEveryReader) {
  const std::pair<std::string, ErrorRecord> cases[] = {
      {std::string(100'000, '['), RuntimeCode::StackExhausted},
      {"<< /Key ) >>", kMalformed},
      {"<< /Key 1 " + std::string(30'000, ' '), kMalformed},
  };
  for (const auto& [source, error] : cases) {
    PdfBuilder pdf;
    const PdfRef broken = pdf.Add(source);
    const PdfRef fine = pdf.Add("[" + broken + "]");
    TestDocument document(ctx, pdf);
    EXPECT_EQ(ErrorOf([&] { document.GetObject({broken.number, 0}); }), error) << source.substr(0, 12);
    const int64_t read = document.BytesRead();
    // Two hundred further failures must cost less than 10,000 bytes of reading, while a single new
    // attempt at the third source would pass 30,000 spaces. The error therefore has to be kept
    // with the object and raised again from there.
    for (int i = 0; i < 100; ++i) {
      ASSERT_EQ(ErrorOf([&] { document.GetObjectInPassing({broken.number, 0}); }), error);
      ASSERT_EQ(ErrorOf([&] { document.Get(fine).AsArray().Get(0); }), error);
    }
    EXPECT_LT(document.BytesRead() - read, 10'000) << source.substr(0, 12);
  }
}

/// Calls `read` deep in the stack, a little before `CheckStack` would refuse to go on.
void WithLittleStack(AppContext& ctx, FunctionRef<void()> read) {
  // Each level takes at least this much stack, so the recursion nears the reserve in small steps.
  volatile char frame[1024];
  frame[0] = 0;
  if (StackNearReserve(ctx)) {
    read();
  } else {
    WithLittleStack(ctx, read);
  }
  // Work left to do after the call keeps it from becoming a tail call, which could reuse one frame
  // and use up no stack.
  frame[1] = frame[0];
}

TEST_F(DocumentStoreTest, AnObjectThatWantedStackIsReadAgainByAReaderWithMore) {
  PdfBuilder pdf;
  const PdfRef nested = pdf.Add(std::string(100, '[') + std::string(100, ']'));
  TestDocument document(ctx, pdf);
  const auto read = [&] { document.GetObject({nested.number, 0}).AsArray(); };
  // The order matters: this first read fails for want of stack, and the failure must not be kept
  // as final, since the next read, from higher up, has room for all 100 levels.
  WithLittleStack(ctx, [&] { EXPECT_EQ(ErrorOf(read), ErrorRecord(RuntimeCode::StackExhausted)); });
  EXPECT_EQ(ErrorOf(read), std::nullopt);
  // Once read, it is there for the deep reader too.
  WithLittleStack(ctx, [&] { EXPECT_EQ(ErrorOf(read), std::nullopt); });
}

TEST_F(DocumentStoreTest, ReadsAnEntryWhateverSpacesItsParts) {
  RawFile file;
  file.AddTable("1 1\n" + Line(file.AddObject(1, "true")));
  // Each spelling has the 18 characters of the original, so the length of the line does not
  // change.
  for (const char* spelling :
       {"000000009  00000 n", "0000000009\t00000 n", "+000000009 00000 n", "0000000009 00000\tn"}) {
    EXPECT_EQ(Read(Replaced(file.bytes, "0000000009 00000 n", spelling), {1}), "true ") << spelling;
  }
}

TEST_F(DocumentStoreTest, ACircleOfSectionsEndsTheSearch) {
  RawFile file;
  size_t table = file.AddTable("1 1\n" + Line(file.AddObject(1, "true")), "/Prev ???");
  const size_t second = table = file.AddTable("", "/Prev " + std::to_string(table));
  for (int i = 0; i < 3; ++i) table = file.AddTable("", "/Prev " + std::to_string(table));
  EXPECT_EQ(Read(Replaced(file.bytes, "???", std::to_string(1000 + second).substr(1)), {1, 2}), "true null ");
}

TEST_F(DocumentStoreTest, ALongChainOfSectionsIsReadOnceForAllItsObjects) {
  constexpr int kObjects = 100;
  RawFile file;
  std::string lines;
  for (int number = 1; number <= kObjects; ++number)
    lines += Line(file.AddObject(number, std::to_string(number)));
  size_t table = file.AddTable("1 " + std::to_string(kObjects) + "\n" + lines);
  const size_t oldest = table;
  // Most list nothing, or only the free object 0; now and then one lists an object anew.
  for (int i = 1; i < 4'000; ++i) {
    const std::string listed = i % 1'000 == 0 ? "7 1\n" + Line(oldest, 0, 'f')
                               : i % 2 == 0   ? "0 1\n" + Line(0, 65'535, 'f')
                                              : "";
    table = file.AddTable(listed, "/Prev " + std::to_string(table));
  }
  TestDocument document(ctx, file.bytes);
  // Object 100 is listed in the oldest section alone, so this first look-up has to walk all 4,000
  // sections.
  ASSERT_EQ(Spell(document.Get({kObjects})), std::to_string(kObjects));
  // Reading the whole chain once, which every later look-up spares.
  const int64_t once = document.BytesRead();
  std::string expected;
  std::string found;
  for (int number = 0; number <= kObjects + 1; ++number) {
    expected += number == 0 || number == 7 || number > kObjects ? "null " : std::to_string(number) + " ";
    // Memory is short: the sections do not stay cached.
    ctx.PurgeCaches();
    found += Spell(document.Get({number})) + " ";
  }
  EXPECT_EQ(found, expected);
  // The total includes that first walk, so the 102 look-ups after it must together cost less than
  // one more.
  EXPECT_LT(document.BytesRead(), 2 * once);
  // The oldest lists 100 entries, three list object 7 and 1,996 list object 0.
  EXPECT_TRUE(document.DeclaresObjects(2'099));
  EXPECT_FALSE(document.DeclaresObjects(2'100));
}

TEST_F(DocumentStoreTest, DecodesCrossReferenceStreams) {
  RawFile base;
  const size_t five = base.AddObject(5, "/five");
  const size_t later = base.AddObject(21, "/later");
  const auto file = [&](const std::string& entries, const std::vector<size_t>& data) {
    RawFile whole = base;
    whole.AddXRefStream(entries, data);
    return whole.bytes;
  };

  // A row takes 1 + 2 + 1 = 4 bytes, as the fourth width is ignored. Object 5 has type 1 and
  // offset 9, 6 the unknown type 7, 20 type 0, and 21 type 1 and offset 30. Object 7 lies in
  // neither range.
  EXPECT_EQ(
      Read(file("/W [1 2 1 9] /Index [5 2 20 2]", {1, 0, five, 0, 7, 0, 9, 0, 0, 0, 0, 0, 1, 0, later, 0}),
           {5, 6, 7, 20, 21}),
      "/five null null null /later ");
  // A type of width 0 stands for type 1, and the third field may be missing, so the objects 0 to 5
  // have one byte each, their offset.
  EXPECT_EQ(Read(file("/W [0 1] /Size 6", {0, 0, 0, 0, 0, five}), {5}), "/five ");

  // There are five bytes of data, while "[5 9]" wants 27. "[1 1 3]" gives the generation 0x10000,
  // and "[1 4 0]" the offset 0x80010000, far past the end. In the last case the size of the table
  // exceeds an int64_t.
  for (const char* entries :
       {"/W [1 -1 1] /Size 6", "/W [1 1 1] /Size -1", "/W [1 1 1] /Index [5]", "/W [1 1 1] /Index [-1 9]",
        "/W [1 1 1] /Index [5 9]", "/W [1 1 3] /Index [5 1]", "/W [1 4 0] /Index [5 1]",
        "/W [2147483647 2147483647 2147483647] /Size 2147483647"}) {
    EXPECT_EQ(ErrorReading(file(entries, {1, 0x80, 1, 0, 0}), 5), kMalformed) << entries;
  }
}

TEST_F(DocumentStoreTest, FindsMembersOfObjectStreams) {
  // The pairs "7 0" and "1 3" fill the 8 bytes before `/First`, so object 1 starts at 8 + 3 = 11.
  // The table gives index 0, which is the pair of object 7, so the number has to decide.
  EXPECT_EQ(Read(WithObjectStream("/N 2 /First 8", "7 0 1 3 /a [/b]"), {1}), "[/b] ");
  EXPECT_EQ(Read(WithObjectStream("/N 1 /First 8", "7 0 1 3 /a [/b]"), {1}), "null ");
  // Of two pairs for object 1 the first wins. `/N` may exceed the pairs that exist, as the search
  // ends before it runs out of them.
  EXPECT_EQ(Read(WithObjectStream("/N 9 /First 8", "1 3 1 0 /a /b"), {1}), "/b ");
  EXPECT_EQ(ErrorReading(WithObjectStream("/N 2147483647 /First 4", "7 0 /a"), 1), kMalformed);
  EXPECT_EQ(ErrorReading(WithObjectStream("/N 1 /First 0", "1 0 /a"), 1), kMalformed);
  // `/N` refers to object 1, which lies in this same stream, so reading it asks for itself until
  // the stack runs out.
  EXPECT_EQ(ErrorReading(WithObjectStream("/N 1 0 R /First 4", "1 0 /a"), 1), RuntimeCode::StackExhausted);

  RawFile member_of_itself;
  member_of_itself.AddXRefStream("/W [1 1 1] /Index [1 1]", {2, 1, 0});
  EXPECT_EQ(Read(member_of_itself.bytes, {1}), "null ");
}

TEST_F(DocumentStoreTest, CollectionsAtTheSamePlaceOfTwoObjectStreamsHaveDifferentKeys) {
  RawFile file;
  const size_t first = file.AddObject(3, test::StreamSource("/N 1 /First 4", "1 0 [[1]]"));
  const size_t second = file.AddObject(4, test::StreamSource("/N 1 /First 4", "2 0 [[2]]"));
  file.AddXRefStream("/W [1 1] /Index [1 4]", {2, 3, 2, 4, 1, first, 1, second});
  TestDocument document(ctx, file.bytes);
  // Both inner arrays start at 4 + 1 = 5 in their decoded data, so a key made from the position
  // alone would be the same for both.
  EXPECT_NE(Array(document.Get({1})).Get(0).CacheKey(), Array(document.Get({2})).Get(0).CacheKey());
}

TEST_F(DocumentStoreTest, FibersThatLoadOneObjectTogetherShareIt) {
  PdfBuilder pdf;
  const PdfRef array = pdf.Add("[[1] [2] [3]]");
  TestDocument document(ctx, pdf);
  std::vector<const Value*> elements;
  const auto load = [&] { elements.push_back(Array(document.Get(array)).Elements().data()); };
  const ThreadHandle first = test::StartFiber(ctx, load);
  const ThreadHandle second = test::StartFiber(ctx, load);
  test::PumpUntilIdle(ctx);
  ASSERT_EQ(elements.size(), 2u);
  // Equal addresses show that one copy serves both fibers, which equal contents would not.
  EXPECT_EQ(elements[0], elements[1]);
}

TEST_F(DocumentStoreTest, DecodesAnObjectStreamAndACrossReferenceStreamOnceForAllTheirObjects) {
  // The literals `/N 1000` and `[1 1001]` below must follow this number.
  constexpr int kMembers = 1000;
  std::string header;
  std::string members;
  std::string entries = {1, 9};
  for (int number = kMembers + 1; number > 1; --number) {
    header += std::to_string(number) + " " + std::to_string(members.size()) + " ";
    members += "[" + std::to_string(number) + "] ";
    entries += {2, 1};
  }
  RawFile file;
  const auto add = [&](int number, const std::string& keys, const std::string& data) {
    return file.AddObject(number, test::StreamSource(keys + " /Filter /FlateDecode", test::Deflate(data)));
  };
  add(1, "/N 1000 /First " + std::to_string(header.size()), header + members);
  file.Finish(add(2000, "/W [1 1] /Index [1 1001]", entries));

  const auto data = New<CountingStore>(ctx, file.bytes);
  DocumentStore document(ctx, data);
  // These are the last and the first member in the stream, whose numbers run downwards. After them
  // the loop must find all it needs in memory.
  for (const int32_t number : {2, kMembers + 1}) document.GetObject({number, 0});
  data->requests = 0;
  for (int32_t number = 2; number < kMembers + 2; ++number) {
    ASSERT_EQ(Array(document.GetObject({number, 0})).GetInteger(0), number);
  }
  EXPECT_EQ(data->requests, 0);

  ctx.PurgeCaches();
  EXPECT_EQ(Spell(document.GetObject({500, 0})), "[500]");
}

TEST_F(DocumentStoreTest, DecodesAShortRecurringStreamOnce) {
  PdfBuilder pdf;
  const PdfRef marker = pdf.AddFlateStream("", "0 0 1 1 re f");
  const auto data = New<CountingStore>(ctx, pdf.Build());
  DocumentStore document(ctx, data);
  const Object stream = document.GetObject({marker.number, 0});
  const data_io::StreamRef first = data_io::OpenRecurringStreamData(stream);
  EXPECT_EQ(ReadAll(first), "0 0 1 1 re f");
  data->requests = 0;
  EXPECT_EQ(ReadAll(data_io::OpenRecurringStreamData(stream)), "0 0 1 1 re f");
  EXPECT_EQ(data->requests, 0);

  ctx.PurgeCaches();
  // A stream opened before the purge must still be able to start over and give the same bytes.
  first->Reset();
  EXPECT_EQ(ReadAll(first), "0 0 1 1 re f");
}

}  // namespace
}  // namespace qv::pdf::store
