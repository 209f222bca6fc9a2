/*
 * Finds the encoding of a Type 1 font by copying its clear text into the arena and scanning the
 * copy for PostScript tokens, without running any of it. The parser looks for `/Encoding`, then
 * either takes the shared standard names or gathers the entries that follow. Gathered names are
 * views into the copied text, so they last only as long as the arena keeps it. Malformed data
 * gives an empty result, while other errors go on to the caller.
 */
#include "fonts/type1_encoding.h"

#include "data_io/buffered_stream.h"
#include "resources/font_data.h"

namespace qv::fonts {
namespace {

constexpr uint8_t kSegmentMarker = 0x80;
constexpr uint8_t kTextSegment = 1;
constexpr size_t kSegmentHeaderSize = 6;

bool IsSpace(uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == 0; }

bool IsDelimiter(uint8_t c) {
  return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' ||
         c == '/' || c == '%';
}

/// The tokens of PostScript text, as far as an encoding needs them: strings and comments are passed over.
class Tokens {
 public:
  enum class Kind { End, Name, Word, Other };
  struct Token {
    Kind kind = Kind::End;
    std::string_view text;

    bool IsWord(std::string_view word) const { return kind == Kind::Word && text == word; }
  };

  explicit Tokens(std::string_view text) : text_(text) {}

  // Moves `at_` past the token it returns; at the end of the text, further calls give End again. A
  // string comes back as a lone `(`, so a word inside it, such as `def`, cannot end the encoding.
  Token Next() {
    SkipSpaceAndComments();
    if (at_ == text_.size()) return {};
    const uint8_t c = text_[at_];
    if (c == '(') {
      SkipString();
      return {Kind::Other, "("};
    }
    if (c == '/') {
      ++at_;
      return {Kind::Name, Regular()};
    }
    if (IsDelimiter(c)) return {Kind::Other, text_.substr(at_++, 1)};
    return {Kind::Word, Regular()};
  }

 private:
  void SkipSpaceAndComments() {
    while (at_ < text_.size()) {
      if (text_[at_] == '%') {
        while (at_ < text_.size() && text_[at_] != '\r' && text_[at_] != '\n') ++at_;
      } else if (IsSpace(text_[at_])) {
        ++at_;
      } else {
        return;
      }
    }
  }

  /// Strings nest by their parentheses, and a backslash escapes the next byte, if there is one.
  void SkipString() {
    // The loop starts on the opening parenthesis, which raises the depth to 1.
    int depth = 0;
    for (; at_ < text_.size(); ++at_) {
      const char c = text_[at_];
      if (c == '\\') {
        // Without this return the loop's own step would carry `at_` beyond the size, and `Next`
        // tests for the end by equality.
        if (++at_ == text_.size()) return;
      } else if (c == '(') {
        ++depth;
      } else if (c == ')' && --depth == 0) {
        ++at_;
        return;
      }
    }
  }

  std::string_view Regular() {
    const size_t start = at_;
    while (at_ < text_.size() && !IsSpace(text_[at_]) && !IsDelimiter(text_[at_])) ++at_;
    return text_.substr(start, at_ - start);
  }

  std::string_view text_;
  size_t at_ = 0;
};

/// A code of 0 to 255 written in decimal.
std::optional<size_t> CodeOf(const Tokens::Token& token) {
  // Three digits cannot overflow the sum, and the last test turns away 256 to 999. Leading zeros
  // pass, so `065` is 65, but a radix number such as `8#101` is refused.
  if (token.kind != Tokens::Kind::Word || token.text.empty() || token.text.size() > 3) return std::nullopt;
  size_t code = 0;
  for (const char digit : token.text) {
    if (digit < '0' || digit > '9') return std::nullopt;
    code = code * 10 + (digit - '0');
  }
  return code < kCodeCount ? std::optional(code) : std::nullopt;
}

/// The clear text, up to `limit` bytes and never past `eexec`'s segment.
std::string_view ReadClearText(AppContext& ctx, const data_io::StoreRef& data, int64_t limit) {
  data_io::BufferedDataStore stream(ctx, data);
  const data_io::ByteSpan start = stream.Read(kSegmentHeaderSize);
  if (start.size() >= kSegmentHeaderSize && start[0] == kSegmentMarker && start[1] == kTextSegment) {
    // The length is stored lowest byte first: 10 02 00 00 in hex is 16 + 2 * 256 = 528. The top
    // byte is widened before its shift, since from 0x80 on it would reach the sign bit of an int.
    const int64_t segment = start[2] | start[3] << 8 | start[4] << 16 | static_cast<int64_t>(start[5]) << 24;
    stream.Advance(kSegmentHeaderSize);
    limit = std::min(limit, segment);
  }
  const std::span<char> text = ctx.Arena().NewArray<char>(limit);
  size_t size = 0;
  for (; size < text.size(); ++size) {
    const int c = stream.Peek();
    if (c == data_io::BufferedStream::kEnd) break;
    text[size] = static_cast<char>(c);
    stream.Advance(1);
  }
  return {text.data(), size};
}

GlyphNames ParseEncoding(AppContext& ctx, std::string_view text) {
  Tokens tokens(text);
  Tokens::Token token;
  do {
    token = tokens.Next();
    if (token.kind == Tokens::Kind::End || token.IsWord("eexec")) return {};
  } while (!(token.kind == Tokens::Kind::Name && token.text == "Encoding"));

  token = tokens.Next();
  if (token.IsWord("StandardEncoding")) return resources::kStandardNames;

  const std::span<std::string_view> names = ctx.Arena().NewArray(kCodeCount, std::string_view());
  bool named = false;
  // The last three tokens before each one: dup CODE /NAME put.
  Tokens::Token before[3];
  for (; token.kind != Tokens::Kind::End && !token.IsWord("def") && !token.IsWord("eexec");
       token = tokens.Next()) {
    // For `dup 65 /A put` the window holds `dup`, `65` and `/A` when `put` arrives, so code 65
    // gets the name A. A filling loop with `index exch /.notdef put` does not match and leaves its
    // codes empty. If a code comes twice, the later name stands.
    const std::optional<size_t> code = CodeOf(before[1]);
    if (token.IsWord("put") && before[0].IsWord("dup") && code && before[2].kind == Tokens::Kind::Name) {
      names[*code] = before[2].text;
      named = true;
    }
    before[0] = before[1];
    before[1] = before[2];
    before[2] = token;
  }
  // An array into which no name was put counts as no encoding, not as 256 empty names.
  return named ? GlyphNames(names) : GlyphNames();
}

}  // namespace

GlyphNames ReadType1Encoding(AppContext& ctx, const data_io::StoreRef& data, int64_t length) {
  const int64_t limit = length > 0 ? std::min(length, kType1ClearTextLimit) : kType1ClearTextLimit;
  GlyphNames names;
  const std::optional<ErrorRecord> error =
      Try(ctx, [&] { names = ParseEncoding(ctx, ReadClearText(ctx, data, limit)); });
  if (error && !error->Is(RuntimeCode::Malformed)) ThrowError(ctx, *error);
  return error ? GlyphNames() : names;
}

}  // namespace qv::fonts
