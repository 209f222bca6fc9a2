#include "pdf/store/lexer.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "pdf/store/literals.h"
#include "pdf/store/security_handler.h"
#include "runtime/app_context.h"
#include "runtime/stack_guard.h"

namespace qv::pdf::store {

using data_io::BufferedStream;

namespace {

constexpr int kTokensPerYield = 32;

[[gnu::noinline]] Value ReadNumberAcrossBlocks(BufferedStream& input) {
  const ByteSpan token = input.ReadUntilClass(0, kCharacterClasses, kEndsToken);
  input.Advance(token.size());
  return ParseNumber(token).value;
}

/// Most of a content stream is numbers, so they are parsed where they lie, in one pass, and handed to `take`
/// on each way out, which leaves them in registers up to where they go.
template <class Take>
[[gnu::always_inline]] inline auto ConsumeNumber(BufferedStream& input, Take take) {
  const ByteSpan view = input.Available();
  const ParsedNumber number = ParseNumber(view);
  if (number.length == view.size()) [[unlikely]] {
    return take(ReadNumberAcrossBlocks(input));
  }
  input.Advance(number.length);
  return take(number.value);
}

/// Goes on through `text` from `i` with `depth` parentheses open, and gives the length of the literal string
/// up to its closing parenthesis, or 0 when it does not close within `text`.
size_t ScanLiteralString(ByteSpan text, size_t& i, size_t& depth) {
  for (; i < text.size(); ++i) {
    if (!IsInClass(text[i], kStringSpecial)) continue;
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '(') {
      ++depth;
    } else if (--depth == 0) {
      return i + 1;
    }
  }
  return 0;
}

/// The length of the literal string at the input, both parentheses included.
size_t MeasureLiteralString(BufferedStream& input) {
  constexpr size_t kFirstLookAhead = 64;
  ByteSpan text = input.Available();
  size_t i = 0;
  size_t depth = 0;
  for (;;) {
    if (const size_t length = ScanLiteralString(text, i, depth)) return length;
    text = input.Read(2 * i + kFirstLookAhead);
    Require(input.Context(), i < text.size());
  }
}

void SkipLiteralString(BufferedStream& input) {
  for (size_t depth = 0;;) {
    input.SkipUntilClass(kCharacterClasses, kStringSpecial);
    const int next = input.Peek();
    if (next == BufferedStream::kEnd) return;
    input.Advance(next == '\\' ? 2 : 1);
    if (next == '(') {
      ++depth;
    } else if (next == ')' && --depth == 0) {
      return;
    }
  }
}

/// Apart, so that the cipher's room on the stack is not set up for every string.
[[gnu::noinline]] void Decrypt(const security::Decrypter& decrypter, std::span<uint8_t> bytes) {
  if (auto cipher = decrypter.NewStringCipher()) cipher->Crypt(bytes, bytes.data());
}

constexpr uint8_t kEndsPlainName = kEndsToken | kNameEscape;

/// The length of the name at the start of `text`, its "/" included, up to its end or its first "#"; all of
/// `text` when neither lies within. The name is taken eight bytes at a time, of which only those that could
/// end it are looked up: the bytes below "0" or above 0x7F, and those whose low five bits are a bracket's.
size_t MeasurePlainName(ByteSpan text) {
  constexpr uint64_t kHighBits = 0x8080'8080'8080'8080;
  size_t length = 1;
  for (; text.size() - length >= sizeof(uint64_t); length += sizeof(uint64_t)) {
    const uint64_t word = detail::LoadWord(&text[length]);
    const uint64_t below_digits = ~((word & ~kHighBits) + 0x5050'5050'5050'5050);
    const uint64_t like_brackets = ((word & 0x1F1F'1F1F'1F1F'1F1F) + 0x0505'0505'0505'0505) << 2;
    for (uint64_t maybe = (word | below_digits | like_brackets) & kHighBits; maybe != 0; maybe &= maybe - 1) {
      const size_t at = length + static_cast<size_t>(std::countr_zero(maybe)) / 8;
      if (IsInClass(text[at], kEndsPlainName)) return at;
    }
  }
  return length + data_io::FindCharInClass(text.subspan(length), kCharacterClasses, kEndsPlainName);
}

std::span<uint8_t> NewBytes(Parser& parser, size_t count) {
  return parser.Values().Heap().NewArray<uint8_t>(count);
}

}  // namespace

void Lexer::SkipWhitespaceAndComments(BufferedStream& input) {
  for (SkipWhitespace(input); input.Peek() == '%'; SkipWhitespace(input)) SkipToEndOfLine(input);
}

void Lexer::SkipToEndOfLine(BufferedStream& input) {
  input.SkipUntilClass(kCharacterClasses, kEndOfLine);
  if (input.Peek() == '\r') input.Advance(1);
  if (input.Peek() == '\n') input.Advance(1);
}

int64_t Lexer::SkipValue(BufferedStream& input) {
  int64_t depth = 0;
  int64_t deepest = 0;
  do {
    deepest = std::max(deepest, depth);
    SkipWhitespaceAndComments(input);
    const int next = input.Peek();
    if (next == BufferedStream::kEnd) break;
    if (next == '(') {
      SkipLiteralString(input);
      continue;
    }
    input.Advance(1);
    if (next == '[') {
      ++depth;
    } else if (next == ']') {
      --depth;
    } else if (next == '<' && input.Peek() == '<') {
      input.Advance(1);
      ++depth;
    } else if (next == '<') {
      input.SkipUntilClass(kCharacterClasses, kEndsHexString);
      if (input.Fill()) input.Advance(1);
    } else if (next == '>') {
      if (input.Peek() == '>') input.Advance(1);
      --depth;
    } else {
      SkipRestOfToken(input);
    }
  } while (depth > 0);
  return deepest;
}

bool Lexer::StringEndsWithin(ByteSpan bytes) {
  size_t i = 0;
  size_t depth = 0;
  return ScanLiteralString(bytes, i, depth) != 0;
}

bool Lexer::AtNumberStart(BufferedStream& input) {
  const int next = input.Peek();
  return (next >= '0' && next <= '9') || next == '+' || next == '-' || next == '.';
}

Value Lexer::ReadNumber(BufferedStream& input) {
  return ConsumeNumber(input, [](Value number) { return number; });
}

int32_t Lexer::ReadInteger(BufferedStream& input) {
  SkipWhitespaceAndComments(input);
  Require(input.Context(), AtNumberStart(input));
  return ReadNumber(input).AsInteger(input.Context());
}

inline bool Lexer::MatchKeyword(Parser& parser, BufferedStream& input) {
  const KeywordTrie& trie = parser.trie_;
  KeywordTrie::NodeIndex node = KeywordTrie::kRoot;
  int next = input.Peek();
  do {
    node = trie.Child(node, next);
    if (node == KeywordTrie::kRoot) return parser.OnUnknownToken();
    input.Advance(1);
    next = input.Peek();
  } while (next != BufferedStream::kEnd && !IsInClass(next, kEndsToken));
  const TokenHandler handler = trie.KeywordHandler(node);
  return handler ? handler(parser) : parser.OnUnknownToken();
}

[[gnu::always_inline]] inline bool Lexer::ReadNumberToken(Parser& parser) {
  return ConsumeNumber(parser.Input(), [&](Value number) { return Produce(parser, number); });
}

bool Lexer::OnNumber(Parser& parser) { return ReadNumberToken(parser); }

inline bool Lexer::MatchToken(Parser& parser, BufferedStream& input) {
  SkipWhitespace(input);
  const int first = input.Peek();
  if (first == BufferedStream::kEnd) [[unlikely]] {
    parser.OnEndOfData();
    return false;
  }
  const TokenHandler handler = parser.trie_.CharacterHandler(first);
  // Numbers are the most common tokens by far, and are read here rather than through a call.
  if (handler == &OnNumber) return ReadNumberToken(parser);
  return handler ? handler(parser) : MatchKeyword(parser, input);
}

void Lexer::TokenLoop(Parser& parser) {
  BufferedStream& input = parser.Input();
  for (;;) {
    YieldIfAllowed(parser.Context());
    for (int i = 0; i < kTokensPerYield; ++i) {
      if (!MatchToken(parser, input)) return;
    }
  }
}

bool Lexer::SkipByte(Parser& parser) {
  parser.Input().Advance(1);
  return true;
}

bool Lexer::OnComment(Parser& parser) {
  SkipToEndOfLine(parser.Input());
  return true;
}

bool Lexer::OnName(Parser& parser) {
  BufferedStream& input = parser.Input();
  // Few names have an escape, so the bytes up to the first "#" are looked at once, and are the name itself
  // when no "#" follows.
  ByteSpan token = input.Available();
  size_t plain = MeasurePlainName(token);
  if (plain == token.size()) [[unlikely]] {
    plain = input.ReadUntilClass(plain, kCharacterClasses, kEndsPlainName).size();
    token = input.Read(plain + 1);
  }
  std::span<uint8_t> name;
  if (plain < token.size() && token[plain] == '#') [[unlikely]] {
    token = input.ReadUntilClass(plain, kCharacterClasses, kEndsToken);
    const ByteSpan written = token.subspan(1);
    name = DecodeName(written, NewBytes(parser, written.size()));
  } else {
    token = token.first(plain);
    name = NewBytes(parser, plain - 1);
    if (!name.empty()) std::memcpy(name.data(), &token[1], name.size());
  }
  input.Advance(token.size());
  return Produce(parser, Value::MakeName(AsText(name)));
}

bool Lexer::OnLiteralString(Parser& parser) {
  if (parser.keeps_unreadable_values_ && !StringEndsWithin(parser.Input().Available())) [[unlikely]] {
    return parser.ReadLongString(&ReadLiteralString, parser.Input().Position());
  }
  return ReadLiteralString(parser);
}

bool Lexer::ReadLiteralString(Parser& parser) {
  const ByteSpan token = parser.Input().Take(MeasureLiteralString(parser.Input()));
  const ByteSpan written = token.subspan(1, token.size() - 2);
  return ProduceString(parser, DecodeLiteralString(written, NewBytes(parser, written.size())));
}

bool Lexer::ReadHexString(Parser& parser) {
  // The input stands after the "<".
  const ByteSpan view = parser.Input().Available();
  if (parser.keeps_unreadable_values_ && std::ranges::find(view, '>') == view.end()) [[unlikely]] {
    return parser.ReadLongString(&ReadAvailableHexString, parser.Input().Position() - 1);
  }
  return ReadAvailableHexString(parser);
}

bool Lexer::ReadAvailableHexString(Parser& parser) {
  // The short strings of CMaps and text are decoded in one pass and copied.
  constexpr size_t kShortString = 32;
  std::array<uint8_t, kShortString> decoded;
  if (const std::optional<size_t> length = DecodePairedHexString(parser.Input().Available(), decoded)) {
    const std::span<uint8_t> bytes = NewBytes(parser, *length);
    std::ranges::copy(std::span(decoded).first(*length), bytes.begin());
    parser.Input().Advance(2 * *length + 1);
    return ProduceString(parser, bytes);
  }
  const ByteSpan written = parser.Input().ReadUntilClass(0, kCharacterClasses, kEndsHexString);
  const std::span<uint8_t> bytes = DecodeHexString(written, NewBytes(parser, (written.size() + 1) / 2));
  parser.Input().Advance(written.size());
  if (parser.Input().Fill()) parser.Input().Advance(1);
  return ProduceString(parser, bytes);
}

bool Lexer::ProduceString(Parser& parser, std::span<uint8_t> bytes) {
  if (parser.decrypter_) [[unlikely]] {
    Decrypt(*parser.decrypter_, bytes);
  }
  return Produce(parser, Value::MakeString(bytes));
}

bool Lexer::OnLessThan(Parser& parser) {
  BufferedStream& input = parser.Input();
  input.Advance(1);
  const uint8_t next = input.ReadExact(1)[0];
  if (next == '>' || !IsInClass(next, kEndsHexString)) return ReadHexString(parser);
  ExpectKeyword(input, "<");
  if (parser.keeps_unreadable_values_ && StackNearReserve(parser.Context())) [[unlikely]] {
    return parser.SkipDeepCollection(input.Position() - 2);
  }
  parser.BeginDictionary(Parser::DictionaryKind::Bracketed);
  return parser.continue_after_value_;
}

bool Lexer::OnOpenBracket(Parser& parser) {
  if (parser.keeps_unreadable_values_ && StackNearReserve(parser.Context())) [[unlikely]] {
    return parser.SkipDeepCollection(parser.Input().Position());
  }
  parser.Input().Advance(1);
  parser.BeginArray();
  return parser.continue_after_value_;
}

bool Lexer::OnObj(Parser& parser) {
  parser.Values().PopInteger();
  parser.Values().PopInteger();
  return true;
}

}  // namespace qv::pdf::store
