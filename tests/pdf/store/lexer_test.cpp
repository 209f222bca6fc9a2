/*
 * Runs source text through the lexer and checks the values it leaves on a value stack, spelled out
 * as text. `RecordingParser` joins keywords of its own to the lexer's object syntax, so that a
 * match shows up among the values as a name such as /1. `Lex` sets up a new input, heap and stack
 * for its text, and `ExpectValues` repeats each case with five block sizes.
 */
#include "pdf/store/lexer.h"

#include "pdf/store/store_testing.h"

namespace qv::pdf::store {
namespace {

using namespace std::string_view_literals;

/// Pushes a name for each of its keywords, and "?" for the rest of an unknown token.
class RecordingParser final : public Parser {
 public:
  explicit RecordingParser(AppContext& ctx) : Parser(ctx, kTrie) {}

 private:
  template <char kMark>
  void Mark() {
    // A template parameter has no address, so the name needs this static copy of the character to
    // point to.
    static constexpr char kText = kMark;
    Values().Push(Value::MakeName({&kText, 1}));
  }
  bool Stop() { return false; }
  void InlineImage() { BeginDictionary(DictionaryKind::InlineImage); }

  bool OnUnknownToken() override {
    // Without the skip, the rest of a word such as "BDCX" could be taken for further tokens; with
    // it, the word gives a single "?".
    Lexer::SkipRestOfToken(Input());
    Mark<'?'>();
    return true;
  }

  static const KeywordTrie kTrie;
};

constexpr KeywordTrie RecordingParser::kTrie = Lexer::ObjectSyntax().WithKeywords({
    {"B", HandlerFor<&RecordingParser::Mark<'1'>>},
    {"BDC", HandlerFor<&RecordingParser::Mark<'2'>>},
    {"B*", HandlerFor<&RecordingParser::Mark<'3'>>},
    {"BI", HandlerFor<&RecordingParser::InlineImage>},
    {"stop", HandlerFor<&RecordingParser::Stop>},
});

class LexerTest : public StoreTest {
 protected:
  std::string Lex(std::string_view text, size_t block_size = data_io::kBlockSize) {
    data_io::BufferedDataStore input(ctx, test::MakeMemoryFile(ctx, text, block_size));
    TransientHeap heap(ctx);
    ValueStack values(ctx, heap);
    RecordingParser(ctx).Parse(input, values);
    return Spell(ctx, values.Values());
  }

  /// Small blocks put a block's end at every place inside a token.
  void ExpectValues(std::initializer_list<std::pair<std::string_view, std::string_view>> cases) {
    for (const auto& [text, values] : cases) {
      for (const size_t block_size : {1, 2, 3, 5, 4096}) {
        EXPECT_EQ(Lex(text, block_size), values) << text << " in blocks of " << block_size;
      }
    }
  }
};

TEST_F(LexerTest, ReadsNumbers) {
  // Integers reach from -2147483647 to 2147483647; what lies beyond becomes a saturated "large"
  // one, so 2^64 + 1 must not wrap to 1. A real counts in 1/65536 and uses five decimals: .12345
  // gives 8090, or 0x1F9A, while 0.5 gives 0x7FFF, one below the exact half.
  ExpectValues({
      {"007 +12 -3 + 2147483647 -2147483647", "7 12 -3 0 2147483647 -2147483647"},
      {"2147483648 -2147483648 99999999999999999999999.5 1",
       "large2147483647 large-2147483648 large2147483647 1"},
      {"00000000000000000042 18446744073709551617", "42 large2147483647"},
      {"0.5 1.5 -.5 4. .", "r7fff r17fff r-7fff r40000 r0"},
      // Reals keep their value however large their whole part.
      {"32767.99999 32768.5 -40000.0", "r7ffffffe r80007fff r-9c400000"},
      {"-52017.711 2147483647.5", "r-cb31b604 r7fffffff7fff"},
      {"1.12345 1.123459999", "r11f9a r11f9a"},
      // Decimals beyond the fifth are skipped, however many and whatever follows them.
      {"0.999999999 -1.0000099 3.14159265358 12.5e3 .12345678x -7.1234567 0.0000099999",
       "rfffe r-10000 r3243f rc7fff r1f9a r-71f9a r0"},
      {"1e5 1.2.3 4-5/N", "1 r13333 4 /N"},
  });
}

TEST_F(LexerTest, ReadsStringsAndNames) {
  // "\777" keeps its low eight bits, 0xFF, and "\0618" ends after three digits, giving "1" and
  // "8". A digit without its pair is the high half in a string, <A> being 0xA0, but the low half
  // in a name, "#2" being 0x02. Expected texts with a zero byte need the `sv` suffix, or they
  // would end there.
  ExpectValues({
      {R"((a(b)c)(a\)b)(\101\60\0618\777)())", "(a(b)c) (a)b) (A018\xFF) ()"},
      {R"((\n\r\t\b\f\\\q\8))", "(\n\r\t\b\f\\q8)"},
      {"(x\\\r\ny\\\nz\\\r)(x\r\ny\rz\n)", "(xyz) (x\ny\nz\n)"},
      {"<48 65\n6C6c 6F><>< ><A>1", "(Hello) () () (\xA0) 1"},
      {"<4142", "(AB)"},
      // Pairs that spaces split, and a last digit without its pair.
      {"<41424 34 4><414>", "(ABCD) (A@)"},
      // Strings of pairs, which are decoded at once up to 32 bytes, and otherwise in full.
      {"<6c6C><4142434445464748494A4B4C4D4E4F505152535455565758595A616263646566>"
       "<4142434445464748494A4B4C4D4E4F505152535455565758595A61626364656667>",
       "(ll) (ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef) (ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefg)"},
      {"/A#20B/A#2 /A#G/ /#", "/A B /A\x02 /A\0G / /\0"sv},
      {"/ProcSet/a#41[/Font1]/Type#", "/ProcSet /aA [/Font1] /Type\0"sv},
      // Bytes that share a bracket's low bits, or lie below the digits or above 0x7F, all within a name.
      {"/ABCDEF+Sans-Bold;x=1|~_^?\\\x7F\xE9\xFF(s)/Next.Name<</K[/Long_Name.With+Marks]>>",
       "/ABCDEF+Sans-Bold;x=1|~_^?\\\x7F\xE9\xFF (s) /Next.Name {/K [/Long_Name.With+Marks]}"},
      {"1%(comment\r2% c\r\n3%", "1 2 3"},
  });
}

TEST_F(LexerTest, MatchesWholeKeywordsOnly) {
  // Stray closing brackets outside a collection are skipped, and the two numbers before `obj`
  // vanish with it. "BD" is a mere prefix of "BDC" and so counts as unknown.
  ExpectValues({
      {"B BDC B* B/N true false null", "/1 /2 /3 /1 /N true false null"},
      {"BD BDCX truex \xE9 x 1", "/? /? /? /? /? 1"},
      {"1 stop 2", "1"},
      {"1 0 obj 5 endobj", "5"},
      {"trailer<<41>", "(A)"},
      {"1 ) ] { } >> 2", "1 2"},
  });
}

TEST_F(LexerTest, ReadsNestedCollections) {
  ExpectValues({
      {"[1[2 0 R]<</K[]/L<</M(s)>>>>]7", "[1 [@2] {/K [] /L {/M (s)}}] 7"},
      {"BI /W 1 /DP <</K -1>> ID 9", "{/W 1 /DP {/K -1}} 9"},
  });
}

TEST_F(LexerTest, RaisesOnBadSyntax) {
  // Unknown words and stray brackets, which pass at the top level, are errors within a collection.
  // `R` needs its two integers in the same array, so "1 2 [R]" fails.
  for (const char* text : {"(a(b)", "(a\\", "<", "<x", "[1", "<</K 1", "<</K 1>x", "[)]", "<<]>>", "[x]",
                           "ID", "[ID]", "1 obj", "1 2 [R]", "[/N 0 R]", "<<>>streamx"}) {
    EXPECT_EQ(ErrorOf([&] { Lex(text); }), kMalformed) << text;
  }
}

TEST_F(LexerTest, BoundsNestingOnEveryStack) {
  const std::string deep(100'000, '[');
  EXPECT_EQ(ErrorOf([&] { Lex(deep); }), RuntimeCode::StackExhausted);
  EXPECT_EQ(test::RunOnFiber(ctx, [&] { Lex(deep); }), RuntimeCode::StackExhausted);
}

TEST_F(LexerTest, YieldsOnEntryAndAfterEvery32Tokens) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "1 ";
  data_io::BufferedDataStore input(ctx, test::MakeMemoryFile(ctx, text));
  ValueStack values(ctx, ctx.Arena());
  std::vector<size_t> seen;

  const ThreadHandle reader = test::StartFiber(ctx, [&] { RecordingParser(ctx).Parse(input, values); });
  // Yielding first lets the reader run up to its yield on entry, with 0 values. Sizes are noted
  // while the reader still runs, so its end at 100 values does not appear.
  for (ctx.Scheduler().Yield(); reader.IsRunning(); ctx.Scheduler().Yield()) seen.push_back(values.Size());
  EXPECT_EQ(seen, (std::vector<size_t>{0, 32, 64, 96}));
}

}  // namespace
}  // namespace qv::pdf::store
