/*
 * Turns a content stream into calls on a client. Operands gather on a stack, and a trie built at
 * compile time leads from each keyword to a handler, which pops what it needs, calls the client
 * and tells whether to go on. `Run` parses from wherever the input stands, so the overload with a
 * callback can resume after a malformed operator by running again. `BX` and `EX` move a depth that
 * decides whether unknown operators are passed over or raise.
 */
#include "pdf/content/content_parser.h"

#include <tuple>

#include "pdf/content/inline_image_data.h"
#include "pdf/store/lexer.h"
#include "runtime/app_context.h"

namespace qv::pdf::content {
namespace {

using store::Lexer;
using store::ValueStack;
using Client = ContentParserClient;

// Each of these pops one argument of a client operation.

Fixed16_16 Number(ValueStack& stack) { return stack.PopFixed(); }
Fixed16_16 NotNegative(ValueStack& stack) { return CheckNotNegative(stack.Context(), stack.PopFixed()); }
/// Saturates as the numbers of an array do.
Fixed16_16 Spacing(ValueStack& stack) { return stack.Pop().AsFixed(stack.Context()); }
std::string_view Name(ValueStack& stack) { return stack.Pop().AsName(stack.Context()); }
store::ByteSpan String(ValueStack& stack) { return stack.Pop().AsString(stack.Context()); }
std::span<const store::Value> Array(ValueStack& stack) {
  return stack.Pop().AsArray(stack.Context()).elements;
}

/// Of user space, which keeps its value.
WideFixed Length(ValueStack& stack) { return stack.PopWide(); }
WideFixed Width(ValueStack& stack) {
  const WideFixed width = stack.PopWide();
  Require(stack.Context(), width >= WideFixed());
  return width;
}

/// Paths are mostly points, so this one is inlined into the operators that take it.
[[gnu::always_inline]] inline WidePoint Point(ValueStack& stack) {
  const WideFixed y = stack.PopWide();
  return {stack.PopWide(), y};
}

// For `1 0 0 1 50 60 cm` the points come off as (50, 60), (0, 1) and (1, 0), and are put back into
// the order written.
WideMatrix SixNumbers(ValueStack& stack) {
  const WidePoint third = Point(stack);
  const WidePoint second = Point(stack);
  const WidePoint first = Point(stack);
  return {first.x, first.y, second.x, second.y, third.x, third.y};
}

Fixed16_16 Percentage(ValueStack& stack) {
  // A hundredth is too coarse in 16.16, so the division is by 32 and then by 100/32.
  constexpr Fixed16_16 k32Hundredths = Fixed16_16::FromRaw(0x51EB);
  const Fixed16_16 percent = stack.PopFixed();
  // 0x51EB is 0.32 cut off, so 100 percent would come out as about 65534 of 65536; it is therefore
  // given exactly.
  return percent == 100_fx ? 1_fx : (percent >> 5) * k32Hundredths;
}

template <auto kLast>
auto UpTo(ValueStack& stack) {
  return CheckEnumerator(stack.Context(), stack.PopInteger(), kLast);
}

/// An argument that the keyword itself implies.
template <auto kValue>
auto Implied(ValueStack&) {
  // Takes nothing off the stack, so it can stand anywhere among the pops.
  return kValue;
}

/// Leaves the popping to the client.
std::reference_wrapper<ValueStack> WholeStack(ValueStack& stack) { return stack; }

/// Pops the arguments, the last one first.
template <auto kFirst, auto... kRest>
auto PopArguments(ValueStack& stack) {
  if constexpr (sizeof...(kRest) == 0) {
    return std::tuple(kFirst(stack));
  } else {
    // A statement of its own, since the order in which function arguments are evaluated is not
    // fixed. For `Tf` this pops the size first and then the name, yet the tuple holds the name
    // first.
    const auto rest = PopArguments<kRest...>(stack);
    return std::tuple_cat(std::tuple(kFirst(stack)), rest);
  }
}

/// Makes a call, and tells whether the parse goes on.
template <class Call>
bool GoesOnAfter(const Call& call) {
  // A client method that returns nothing cannot stop the parse; one that returns a bool stops it
  // with false.
  if constexpr (std::is_void_v<decltype(call())>) {
    call();
    return true;
  } else {
    return call();
  }
}

}  // namespace

// The handlers that the trie points to. Each gets the base `Parser` and returns whether the parse
// goes on; templates such as `With` make one from a client method and the pops for its operands.
struct ContentParser::Operators {
  static ContentParser& Self(Parser& parser) { return static_cast<ContentParser&>(parser); }
  static Client& ClientOf(Parser& parser) { return Self(parser).client_; }

  /// An operator without operands, which leaves the stack alone.
  template <auto kOperation, auto... kImplied>
  static bool Bare(Parser& parser) {
    return GoesOnAfter([&] { return (ClientOf(parser).*kOperation)(kImplied...); });
  }

  /// An operator that takes its operands and discards any beneath them.
  template <auto kOperation, auto... kPops>
  static bool With(Parser& parser) {
    const bool go_on = GoesOnAfter([&] {
      return std::apply([&](auto... arguments) { return (ClientOf(parser).*kOperation)(arguments...); },
                        PopArguments<kPops...>(parser.Values()));
    });
    // Only after the call, since a client given the whole stack pops from it during the call. A
    // raise skips this, but then the stack itself goes, as `Run` owns it.
    parser.Values().Clear();
    return go_on;
  }

  // `kFill` holds one rule or none. With none the optional is empty and asks for no fill, so `n`
  // paints with neither stroke nor fill.
  template <bool kStroke, FillRule... kFill>
  static bool Paint(Parser& parser) {
    return ClientOf(parser).PaintPath(kStroke, std::optional<FillRule>{kFill...});
  }

  // Runs two handlers for one keyword, as `s` closes the path and then strokes it. Only the second
  // one's answer counts; a raise in the first leaves the second undone.
  template <store::TokenHandler kFirst, store::TokenHandler kSecond>
  static bool Both(Parser& parser) {
    kFirst(parser);
    return kSecond(parser);
  }

  static bool ClearOperands(Parser& parser) {
    parser.Values().Clear();
    return true;
  }

  static bool CurveToEndPoint(Parser& parser) {
    const auto [control, end] = PopArguments<Point, Point>(parser.Values());
    // The end point is the second control point too: `1 2 3 4 y` has controls (1, 2) and (3, 4)
    // and ends at (3, 4).
    ClientOf(parser).CurveTo(control, end, end);
    return ClearOperands(parser);
  }

  static bool Shading(Parser& parser) { return ClientOf(parser).DrawShading(Name(parser.Values())); }

  static bool InlineImage(Parser& parser) {
    Self(parser).BeginDictionary(DictionaryKind::InlineImage);
    const store::Dictionary dictionary(store::Object(parser.Context(), parser.Values().Pop()));
    ClearOperands(parser);
    bool go_on = true;
    const std::optional<ErrorRecord> error = Try(parser.Context(), [&] {
      SkipToInlineImageData(dictionary, parser.Input());
      go_on = ClientOf(parser).DrawInlineImage(dictionary, parser.Input());
    });
    if (!error) return go_on;
    // Whoever passes over a faulty image goes on after its EI, not among its samples.
    if (error->Is(RuntimeCode::Malformed) || error->Is(RuntimeCode::Unsupported))
      Try(parser.Context(), [&] { SkipPastInlineImage(parser.Input()); });
    // The result of the skip is ignored, so the caller gets the first error even when the skip
    // fails too. Errors of other kinds come here without a skip.
    ThrowError(parser.Context(), *error);
  }

  /// BMC, or BDC with its properties. Their operands stay on the stack, as the operators after them expect.
  template <bool kHasProperties>
  static bool BeginMarked(Parser& parser) {
    const std::span<const store::Value> operands = parser.Values().Values();
    constexpr size_t kCount = kHasProperties ? 2 : 1;
    // Too few operands still begin marked content, with an empty tag, so that the `EMC` to come
    // has its match.
    if (operands.size() < kCount) return ClientOf(parser).BeginMarkedContent({}, nullptr);
    // Counted from the top, so operands beneath the tag are ignored.
    const store::Value& tag = operands[operands.size() - kCount];
    const store::Value& properties = operands.back();
    if (!tag.IsName() || (kHasProperties && !properties.IsName() && !properties.IsDictionary())) {
      return ClientOf(parser).BeginMarkedContent({}, nullptr);
    }
    return ClientOf(parser).BeginMarkedContent(tag.AsName(parser.Context()),
                                               kHasProperties ? &properties : nullptr);
  }

  template <int kChange>
  static bool Compatibility(Parser& parser) {
    // A count and not a flag, so an inner `EX` does not end an outer `BX`.
    Self(parser).compatibility_depth_ += kChange;
    return true;
  }

  // Operators join the syntax of objects, so one trie serves both. A row names its pops in the
  // order the operands are written, which must be that of the client method's parameters;
  // `PopArguments` runs them in reverse.
  static constexpr store::KeywordTrie MakeTrie() {
    using enum FillRule;
    using enum PaintRole;
    using enum DeviceSpace;
    constexpr auto kClose = Bare<&Client::ClosePath>;
    constexpr auto kEndMarked = Bare<&Client::EndMarkedContent>;
    return Lexer::ObjectSyntax().WithKeywords({
        {"q", Bare<&Client::Save>},
        {"Q", Bare<&Client::Restore>},
        {"cm", With<&Client::ConcatMatrix, SixNumbers>},
        {"w", With<&Client::SetLineWidth, Width>},
        {"J", With<&Client::SetLineCap, UpTo<LineCap::Square>>},
        {"j", With<&Client::SetLineJoin, UpTo<LineJoin::Bevel>>},
        {"M", With<&Client::SetMiterLimit, Number>},
        {"d", With<&Client::SetDash, Array, Length>},
        {"ri", With<&Client::SetRenderingIntent, Name>},
        {"i", With<&Client::SetFlatness, NotNegative>},
        {"gs", With<&Client::SetExtGState, Name>},

        {"m", With<&Client::MoveTo, Point>},
        {"l", With<&Client::LineTo, Point>},
        {"c", With<&Client::CurveTo, Point, Point, Point>},
        {"v", With<&Client::CurveFromCurrentPoint, Point, Point>},
        {"y", CurveToEndPoint},
        {"h", kClose},
        {"re", With<&Client::Rectangle, Point, Point>},
        {"W", Bare<&Client::Clip, NonZero>},
        {"W*", Bare<&Client::Clip, EvenOdd>},
        {"S", Paint<true>},
        {"s", Both<kClose, Paint<true>>},
        {"f", Paint<false, NonZero>},
        {"F", Paint<false, NonZero>},
        {"f*", Paint<false, EvenOdd>},
        {"B", Paint<true, NonZero>},
        {"B*", Paint<true, EvenOdd>},
        {"b", Both<kClose, Paint<true, NonZero>>},
        {"b*", Both<kClose, Paint<true, EvenOdd>>},
        {"n", Paint<false>},

        {"Do", With<&Client::DrawXObject, Name>},
        {"BI", InlineImage},
        {"sh", Shading},

        {"CS", With<&Client::SetColorSpace, Implied<Stroke>, Name>},
        {"cs", With<&Client::SetColorSpace, Implied<Fill>, Name>},
        {"G", With<&Client::SetDeviceColor, Implied<Stroke>, Implied<Gray>, WholeStack>},
        {"g", With<&Client::SetDeviceColor, Implied<Fill>, Implied<Gray>, WholeStack>},
        {"RG", With<&Client::SetDeviceColor, Implied<Stroke>, Implied<Rgb>, WholeStack>},
        {"rg", With<&Client::SetDeviceColor, Implied<Fill>, Implied<Rgb>, WholeStack>},
        {"K", With<&Client::SetDeviceColor, Implied<Stroke>, Implied<Cmyk>, WholeStack>},
        {"k", With<&Client::SetDeviceColor, Implied<Fill>, Implied<Cmyk>, WholeStack>},
        {"SC", With<&Client::SetColor, Implied<Stroke>, Implied<false>, WholeStack>},
        {"sc", With<&Client::SetColor, Implied<Fill>, Implied<false>, WholeStack>},
        {"SCN", With<&Client::SetColor, Implied<Stroke>, Implied<true>, WholeStack>},
        {"scn", With<&Client::SetColor, Implied<Fill>, Implied<true>, WholeStack>},

        {"BT", Bare<&Client::BeginText>},
        {"ET", Bare<&Client::EndText>},
        {"Tc", With<&Client::SetCharSpacing, Number>},
        {"Tw", With<&Client::SetWordSpacing, Number>},
        {"Tz", With<&Client::SetHorizontalScaling, Percentage>},
        {"TL", With<&Client::SetLeading, Number>},
        {"Tf", With<&Client::SetFont, Name, Number>},
        {"Tr", With<&Client::SetTextRenderingMode, UpTo<TextRenderingMode::Clip>>},
        {"Ts", With<&Client::SetTextRise, Number>},
        {"Td", With<&Client::MoveText, Point>},
        {"TD", With<&Client::MoveTextSetLeading, Point>},
        {"Tm", With<&Client::SetTextMatrix, SixNumbers>},
        {"T*", Both<Bare<&Client::NextLine>, ClearOperands>},
        {"Tj", With<&Client::ShowText, String>},
        {"TJ", With<&Client::ShowTextArray, Array>},
        {"'", With<&Client::NextLineAndShowText, String>},
        {"\"", With<&Client::NextLineAndShowTextWithSpacing, Spacing, Spacing, String>},
        {"d0", Lexer::Continue},
        {"d1", Lexer::Continue},

        {"BMC", BeginMarked<false>},
        {"BDC", BeginMarked<true>},
        {"EMC", kEndMarked},
        {"MP", Both<BeginMarked<false>, kEndMarked>},
        {"DP", Both<BeginMarked<true>, kEndMarked>},
        {"BX", Compatibility<1>},
        {"EX", Compatibility<-1>},
    });
  }

  static const store::KeywordTrie kTrie;
};

// Defined outside the struct because a constexpr member function cannot be evaluated until its
// class is complete. `constinit` makes it a compile error for the trie to be built at run time.
constinit const store::KeywordTrie ContentParser::Operators::kTrie = MakeTrie();

ContentParser::ContentParser(AppContext& ctx, const data_io::StreamRef& content, ContentParserClient& client)
    : Parser(ctx, Operators::kTrie), client_(client), content_(content), input_(ctx, content) {}

void ContentParser::Run() {
  TransientHeap& arena = Context().Arena();
  const TransientHeap::Frame frame(arena);
  // Declared after the frame, so it is destroyed before the frame is. Each run has a new stack, so
  // operands from before a raise do not reach the next operator.
  ValueStack operands(Context(), arena);
  Parse(input_, operands);
}

void ContentParser::Run(FunctionRef<void()> passed_over) {
  // Every slip consumes at least its keyword, so a raise where the last one stood comes from the stream.
  int64_t last_slip = -1;
  for (;;) {
    const std::optional<ErrorRecord> error = Try(Context(), [&] { Run(); });
    if (!error) return;
    // With one slip at 120, another at 120 means that nothing was consumed, and going on would
    // loop forever. The start of -1 lets a first slip at 0 be passed over.
    if (!error->Is(RuntimeCode::Malformed) || input_.Position() <= last_slip) ThrowError(Context(), *error);
    last_slip = input_.Position();
    passed_over();
  }
}

void ContentParser::Seek(const Position& position) {
  input_.Seek(position.offset);
  // The offset alone does not tell how many `BX` are open there. Operands need no restoring, as
  // `Run` begins with an empty stack.
  compatibility_depth_ = position.compatibility_depth;
}

bool ContentParser::OnUnknownToken() {
  // Skipped first, so that a parse that passes over the operator goes on after all of it.
  Lexer::SkipRestOfToken(input_);
  // Outside `BX` and `EX` an unknown operator raises `Malformed`; between them it is passed over.
  Require(Context(), compatibility_depth_ > 0);
  return true;
}

}  // namespace qv::pdf::content
