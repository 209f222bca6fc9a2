/*
 * Checks the typed handles on parsed values: how numbers convert, how getters treat absent,
 * mistyped and damaged entries, and how long values live. `Parse` puts a source text into a new
 * document, and the result is read through `Array` or `Dictionary`. `SpellingCache` keeps the
 * spelling of an object as its representation, which shows whether two look-ups were answered with
 * the same one.
 */
#include "pdf/store/representation_cache.h"
#include "pdf/store/store_testing.h"
#include "pdf/store/value_stack.h"

namespace qv::pdf::store {
namespace {

using ObjectTest = StoreTest;

TEST_F(ObjectTest, EntriesAndOperandsSaturateDifferently) {
  const Array numbers(Parse("[32768 -32768 -32769 9999999999 -9999999999]"));
  // As an entry, 32768 is beyond 16.16 and becomes 32767.0, or 0x7FFF0000, while -32769 stops at
  // INT32_MIN. A number beyond 32 bits is refused.
  EXPECT_EQ(numbers.GetFixed(0).raw, 0x7FFF0000);
  EXPECT_EQ(numbers.GetFixed(1).raw, INT32_MIN);
  EXPECT_EQ(numbers.GetFixed(2).raw, INT32_MIN);
  EXPECT_EQ(ErrorOf([&] { numbers.GetFixed(3); }), kMalformed);

  ValueStack operands(ctx, ctx.Arena());
  for (const Value value : numbers.Elements()) operands.Push(value);
  // Popping runs from the last number to the first. Operands saturate at plus or minus INT32_MAX,
  // even -32768, which would fit, and 9999999999 is clamped instead of refused.
  for (const int32_t raw : {-INT32_MAX, INT32_MAX, -INT32_MAX, -INT32_MAX, INT32_MAX}) {
    EXPECT_EQ(operands.PopFixed().raw, raw);
  }
  EXPECT_EQ(ErrorOf([&] { operands.Pop(); }), kMalformed);
}

TEST_F(ObjectTest, NumbersOfUserSpaceKeepTheirValue) {
  const Array numbers(Parse("[32768 -52017.711 9999999999 -9999999999 0.5]"));
  // The fraction .711 times 65536 is 46596.1, cut to 46596. Integers beyond 32 bits are clamped to
  // that range before the shift.
  const int64_t raws[] = {int64_t{32768} << 16, -((int64_t{52017} << 16) + 46596), int64_t{INT32_MAX} << 16,
                          int64_t{INT32_MIN} << 16, 0x7FFF};
  for (size_t i = 0; i < std::size(raws); ++i) EXPECT_EQ(numbers.GetWide(i).raw, raws[i]) << i;
}

TEST_F(ObjectTest, GettersTellAbsentFromMistyped) {
  // Of two entries with the same key the first counts, so /I is 3. /Gone points to an object that
  // the document lacks, and so acts as absent except where the reference itself is asked for.
  const Dictionary entries(
      Parse("<< /I 3 /I 4 /R 1.0 /N /name /Null null /Gone 99 0 R /Pages 2 0 R /W 5 >>"));
  EXPECT_EQ(entries.GetInteger("I"), 3);
  EXPECT_EQ(entries.GetFixed("I"), 3_fx);
  EXPECT_EQ(entries.GetDictionary("Pages").GetName("Type"), "Pages");
  EXPECT_EQ(entries.GetOptionalReference("Gone"), (Reference{99, 0}));
  EXPECT_EQ(entries.Get("Width", "W").AsInteger(), 5);

  for (const char* key : {"Absent", "Null", "Gone"}) {
    EXPECT_EQ(entries.GetIntegerOr(key, 7), 7);
    EXPECT_FALSE(entries.GetOptionalArray(key));
    EXPECT_EQ(ErrorOf([&] { entries.GetRequired(key); }), kMalformed);
  }
  EXPECT_EQ(ErrorOf([&] { entries.GetIntegerOr("R", 7); }), kMalformed);
  EXPECT_EQ(ErrorOf([&] { entries.GetOptionalArray("N"); }), kMalformed);
  EXPECT_EQ(ErrorOf([&] { entries.GetOptionalReference("I"); }), kMalformed);
}

TEST_F(ObjectTest, ADamagedDictionaryServesUpToTheDamage) {
  // The first source lacks the value of /B; the second has a 2 where a key is due. Even /C, which
  // is in neither, raises, since the damage could hide it.
  for (const char* source : {"<< /A 1 /B >>", "<< /A 1 2 3 /B 4 >>"}) {
    const Dictionary entries(Parse(source));
    EXPECT_EQ(entries.GetInteger("A"), 1);
    EXPECT_EQ(ErrorOf([&] { entries.Get("B"); }), kMalformed);
    EXPECT_EQ(ErrorOf([&] { entries.Get("C"); }), kMalformed);
  }
}

TEST_F(ObjectTest, AnEntryTooDeepOrTooLargeToHoldRaisesOnlyWhereItIsRead) {
  const std::string deep_arrays = std::string(10'000, '[') + std::string(10'000, ']');
  std::string deep_dictionaries;
  for (int i = 0; i < 10'000; ++i) deep_dictionaries += "<< /A ";
  for (int i = 0; i < 10'000; ++i) deep_dictionaries += ">> ";
  // Three times the budget, with what a skip must not take for the end: escapes, brackets and a ")".
  const std::string long_string = "(" + std::string(30'000'000, 'x') + "\\) (() >> ])" + ")";
  const std::string long_hex = "<" + std::string(30'000'000, 'a') + ">";
  const std::pair<std::string, RuntimeCode> cases[] = {
      {long_string, RuntimeCode::OutOfMemory},
      {long_hex, RuntimeCode::OutOfMemory},
  };
  for (const auto& [value, error] : cases) {
    // The large value sits between small entries: /After and /Last can be read only if the skip
    // ends exactly behind it.
    const std::string source = "<< /Before 1 /Junk " + value + " /After [2] /Last (3) >>";
    const std::optional<ErrorRecord> outcome = test::RunOnFiber(ctx, [&] {
      const Dictionary entries(Parse(source));
      EXPECT_EQ(entries.GetInteger("Before"), 1);
      EXPECT_EQ(entries.GetArray("After").GetInteger(0), 2);
      EXPECT_EQ(AsText(entries.GetString("Last").Bytes()), "3");
      EXPECT_EQ(ErrorOf([&] { entries.Get("Junk"); }), error);
    });
    EXPECT_EQ(outcome, std::nullopt) << value.substr(0, 20);
    // Standing alone, the value is needed, and raises as before.
    EXPECT_EQ(test::RunOnFiber(ctx, [&] { Parse(value); }), error) << value.substr(0, 20);
  }

  // Within an array, what could not be held is the element that raises.
  const Array elements = Dictionary(Parse("<< /A [1 " + long_hex + " 2] >>")).GetArray("A");
  EXPECT_EQ(elements.GetInteger(2), 2);
  EXPECT_EQ(ErrorOf([&] { elements.Get(1); }), RuntimeCode::OutOfMemory);

  // Deep within, only the innermost collection that could not be held loses its entry.
  int depth = 0;
  const std::optional<ErrorRecord> error = test::RunOnFiber(ctx, [&] {
    const Dictionary entries(Parse("<< /Junk " + deep_arrays + " /After 2 >>"));
    EXPECT_EQ(entries.GetInteger("After"), 2);
    // Descends until the element that could not be held raises. Were all 10,000 levels held, the
    // loop would end at the empty innermost array without an error.
    for (Array level = entries.GetArray("Junk"); level.Size() > 0; ++depth) level = level.GetArray(0);
  });
  EXPECT_EQ(error, RuntimeCode::StackExhausted);
  EXPECT_GT(depth, 100);
  depth = 0;
  EXPECT_EQ(test::RunOnFiber(ctx, [&] {
              for (Dictionary level(Parse(deep_dictionaries)); level.Has("A"); ++depth)
                level = level.GetDictionary("A");
            }),
            RuntimeCode::StackExhausted);
  EXPECT_GT(depth, 100);
  // Standing alone, nothing is within a dictionary.
  EXPECT_EQ(test::RunOnFiber(ctx, [&] { Parse(deep_arrays); }), RuntimeCode::StackExhausted);
}

TEST_F(ObjectTest, ArraysReadAsRectanglesAndMatrices) {
  const Array five(Parse("[10 20 0 5 1]"));
  // The corners (10, 20) and (0, 5) are put in order as 0, 5, 10, 20, and the fifth number is left
  // aside. A matrix needs six numbers, so this array is refused as one.
  EXPECT_EQ(five.ToRectangle(), (FixedRect{0_fx, 5_fx, 10_fx, 20_fx}));
  EXPECT_EQ(five.ToFixedVector().Back(), 1_fx);
  EXPECT_EQ(ErrorOf([&] { ReadMatrix(five); }), kMalformed);
  EXPECT_EQ(ErrorOf([&] { five.Get(-1); }), kMalformed);
  EXPECT_EQ(ReadMatrix(Array(Parse("[1 2 3 4 5 6]"))), (Matrix{1_fx, 2_fx, 3_fx, 4_fx, 5_fx, 6_fx}));
}

TEST_F(ObjectTest, AHandleKeepsItsValueThroughAPurgeAndACopyNeedsNone) {
  TransientHeap heap(ctx);
  Value copy;
  {
    // The handle on the dictionary is a temporary, so `inner` alone has to keep the array through
    // the first purge.
    const Object inner = Dictionary(Parse("<< /K [(text) <</N /name>> 2 0 R] >>")).Get("K");
    ctx.PurgeCaches();
    copy = inner.RawValue().CopyTo(heap);
  }
  ctx.PurgeCaches();
  // Made without a document, the object cannot follow 2 0 R, so that element reads as null
  // although it is spelled "@2". Its contents live in `heap`, which must outlast it.
  const Array bare(Object(ctx, copy));
  EXPECT_EQ(Spell(bare), "[(text) {/N /name} @2]");
  EXPECT_TRUE(bare.Get(2).IsNull());
}

struct Spelling final : CacheValue {
  explicit Spelling(const Object& object) : text(Spell(object)) {}
  size_t MemorySize() const override { return sizeof(*this); }

  std::string text;
};

class SpellingCache final : public RepresentationCache<Spelling> {
 public:
  explicit SpellingCache(AppContext& ctx) : RepresentationCache(ctx) {}

 private:
  SharedRef<Spelling> Build(const Object& object) override { return New<Spelling>(object.Context(), object); }
};

TEST_F(ObjectTest, ARepresentationIsFoundAgainAfterItsObjectWasPurged) {
  PdfBuilder pdf;
  const PdfRef pair = pdf.Add("[[1] [2]]");
  TestDocument document(ctx, pdf);
  SpellingCache cache(ctx);
  const SharedRef<Spelling> first = cache.Lookup(Array(document.Get(pair)).Get(0));
  ctx.PurgeCaches();
  // The array is read anew after the purge, so the key must not depend on where it lies in memory,
  // yet must tell element 0 from element 1.
  EXPECT_EQ(cache.Lookup(Array(document.Get(pair)).Get(0)), first);
  EXPECT_EQ(cache.Lookup(Array(document.Get(pair)).Get(1))->text, "[2]");
}

TEST_F(ObjectTest, ObjectsWithoutAnIdentityNeverShareARepresentation) {
  const Value one = Value::MakeInteger(1);
  const Collection full{{&one, 1}};
  const Collection empty;
  SpellingCache cache(ctx);
  // Neither array comes from a document. Were both given one common key, the second look-up would
  // return "[1]" for the empty array.
  EXPECT_EQ(cache.Lookup(Object(ctx, Value::MakeArray(full)))->text, "[1]");
  EXPECT_EQ(cache.Lookup(Object(ctx, Value::MakeArray(empty)))->text, "[]");
}

}  // namespace
}  // namespace qv::pdf::store
