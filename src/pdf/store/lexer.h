#pragma once

#include <string_view>

#include "pdf/store/character_classes.h"
#include "pdf/store/keyword_trie.h"
#include "pdf/store/parser.h"

namespace qv::pdf::store {

/// Splits PDF syntax into tokens, for a parser or directly from a stream. Bad syntax raises `Malformed`.
class Lexer {
 public:
  /// Comments, numbers, names, strings, arrays, dictionaries and stray brackets, but no keywords.
  static constexpr KeywordTrie ValueSyntax() {
    return KeywordTrie()
        .WithCharacters("%", OnComment)
        .WithCharacters("+-.0123456789", OnNumber)
        .WithCharacters("/", OnName)
        .WithCharacters("(", OnLiteralString)
        .WithCharacters("<", OnLessThan)
        .WithCharacters(">", OnGreaterThan)
        .WithCharacters("[", OnOpenBracket)
        .WithCharacters("]", OnCloseBracket)
        .WithCharacters("){}", OnOtherBracket);
  }

  /// The values, and the keywords that occur in and around objects.
  static constexpr KeywordTrie ObjectSyntax() {
    return ValueSyntax().WithKeywords({{"ID", OnID},
                                       {"R", OnR},
                                       {"endobj", Continue},
                                       {"false", OnFalse},
                                       {"null", OnNull},
                                       {"obj", OnObj},
                                       {"trailer", SkipByte},
                                       {"true", OnTrue}});
  }

  // Scanning without a parser.

  static void SkipWhitespace(data_io::BufferedStream& input) {
    input.SkipWhileClass(kCharacterClasses, kWhiteSpace);
  }
  static void SkipWhitespaceAndComments(data_io::BufferedStream& input);
  /// Consumes the line end too.
  static void SkipToEndOfLine(data_io::BufferedStream& input);
  static void SkipRestOfToken(data_io::BufferedStream& input) {
    input.SkipUntilClass(kCharacterClasses, kEndsToken);
  }
  /// Inline, so that the comparison is made for the keyword's own length.
  static void ExpectKeyword(data_io::BufferedStream& input, std::string_view keyword) {
    Require(input.Context(), AsText(input.Take(keyword.size())) == keyword);
  }
  /// Moves past the value at the input, keeping nothing of it, so that neither its depth nor its length costs
  /// stack or memory, and returns its depth: 0 for a string, 1 for a flat array. Brackets are counted rather
  /// than matched.
  static int64_t SkipValue(data_io::BufferedStream& input);
  /// Whether the literal string that `bytes` start with ends within them.
  static bool StringEndsWithin(ByteSpan bytes);

  static bool AtNumberStart(data_io::BufferedStream& input);
  /// Consumes a token and gives the integer, real or large integer that it starts with; 0 if there is none.
  /// A real is cut off after five decimals and saturates at +-32768.
  static Value ReadNumber(data_io::BufferedStream& input);
  /// Skips white space and comments, after which an integer must follow.
  static int32_t ReadInteger(data_io::BufferedStream& input);

  // Token handlers.

  static bool Continue(Parser&) { return true; }
  static bool SkipByte(Parser& parser);
  static bool OnComment(Parser& parser);
  static bool OnNumber(Parser& parser);
  static bool OnName(Parser& parser);
  static bool OnLiteralString(Parser& parser);
  static bool OnLessThan(Parser& parser);
  static bool OnOpenBracket(Parser& parser);
  static bool OnTrue(Parser& parser) { return Produce(parser, Value::MakeBoolean(true)); }
  static bool OnFalse(Parser& parser) { return Produce(parser, Value::MakeBoolean(false)); }
  static bool OnNull(Parser& parser) { return Produce(parser, Value()); }
  static bool OnObj(Parser& parser);
  static bool OnGreaterThan(Parser& parser) { return parser.OnGreaterThan(); }
  static bool OnCloseBracket(Parser& parser) { return parser.OnCloseBracket(); }
  static bool OnOtherBracket(Parser& parser) { return parser.OnOtherBracket(); }
  static bool OnID(Parser& parser) { return parser.OnID(); }
  static bool OnR(Parser& parser) { return parser.OnR(); }

 private:
  friend class Parser;

  static void TokenLoop(Parser& parser);
  static bool MatchToken(Parser& parser, data_io::BufferedStream& input);
  static bool MatchKeyword(Parser& parser, data_io::BufferedStream& input);
  static bool ReadNumberToken(Parser& parser);
  static bool ReadLiteralString(Parser& parser);
  static bool ReadHexString(Parser& parser);
  static bool ReadAvailableHexString(Parser& parser);
  static bool ProduceString(Parser& parser, std::span<uint8_t> bytes);

  static bool Produce(Parser& parser, Value value) {
    parser.Values().Push(value);
    return parser.continue_after_value_;
  }
};

}  // namespace qv::pdf::store
