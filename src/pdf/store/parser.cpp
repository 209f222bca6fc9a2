/*
 * Drives the lexer's token loop and builds the nested values. A collection is read by a parser of
 * its own from the same input, onto a temporary stack in the same heap, and then pushed as one
 * value onto the outer stack. Values too deep or too large to hold can be skipped and replaced by
 * unreadable ones.
 */
#include "pdf/store/parser.h"

#include "pdf/store/lexer.h"
#include "pdf/store/object_parsers.h"
#include "runtime/stack_guard.h"

namespace qv::pdf::store {

void Parser::Parse(data_io::BufferedStream& input, ValueStack& values, int32_t cache_tag) {
  input_ = &input;
  values_ = &values;
  cache_tag_ = cache_tag;
  // The handlers reach the input and the stack through the members set above.
  Lexer::TokenLoop(*this);
}

bool Parser::OnOtherBracket() { return Lexer::SkipByte(*this); }

bool Parser::OnGreaterThan() {
  Input().Advance(2);
  return true;
}

bool Parser::OnID() { ThrowError(ctx_, RuntimeCode::Malformed); }

void Parser::BeginArray() {
  ArrayParser nested(ctx_, decrypter_);
  Values().Push(Value::MakeArray(ParseCollection(nested)));
}

void Parser::BeginDictionary(DictionaryKind kind) {
  if (kind == DictionaryKind::InlineImage) {
    InlineImageParser nested(ctx_);
    Values().Push(Value::MakeDictionary(ParseCollection(nested)));
  } else {
    DictParser nested(ctx_, decrypter_);
    Collection& entries = ParseCollection(nested);
    // The nested parser has consumed the ">>", so a stream keyword would come next. An offset of 0
    // marks a plain dictionary, which no stream can have, as its keyword comes before its data.
    entries.stream_offset = ReadStreamKeyword();
    Values().Push(Value::MakeDictionary(entries));
  }
}

Collection& Parser::ParseCollection(Parser& nested) {
  CheckStack(ctx_);
  nested.keeps_unreadable_values_ |= keeps_unreadable_values_;
  // Taken before the nested parse moves the input, so the key depends on where the collection
  // starts.
  const RepresentationCacheKey key{Input().Position(), cache_tag_};
  TransientHeap& heap = Values().Heap();
  ValueStack elements(ctx_, heap);
  nested.Parse(Input(), elements, cache_tag_);
  return *heap.New<Collection>(heap.Copy(elements.Values()), key);
}

namespace {

// Less than this fails only when the stack or the memory is short for the moment, which must not stay with an
// object that is cached.
constexpr int64_t kDeepValue = 64;
constexpr int64_t kLargeValue = int64_t{1} << 20;

}  // namespace

bool Parser::SkipDeepCollection(int64_t start) {
  data_io::BufferedStream& input = Input();
  input.Seek(start);
  // `SkipValue` gives the depth: 63 raises, so that a later attempt may succeed, while 64 becomes
  // an unreadable value.
  if (Lexer::SkipValue(input) < kDeepValue) ThrowError(ctx_, RuntimeCode::StackExhausted);
  return PushUnreadable(RuntimeCode::StackExhausted);
}

bool Parser::ReadLongString(TokenHandler read, int64_t start) {
  data_io::BufferedStream& input = Input();
  bool more = true;
  const std::optional<ErrorRecord> error = Try(ctx_, [&] { more = read(*this); });
  if (!error) return more;
  if (!error->Is(RuntimeCode::OutOfMemory)) ThrowError(ctx_, *error);
  input.Seek(start);
  Lexer::SkipValue(input);
  // The input now stands behind the string, so the difference is its length as written in the
  // file.
  if (input.Position() - start < kLargeValue) ThrowError(ctx_, *error);
  return PushUnreadable(RuntimeCode::OutOfMemory);
}

bool Parser::PushUnreadable(RuntimeCode error) {
  Values().Push(Value::MakeUnreadable(error));
  return continue_after_value_;
}

int64_t Parser::ReadStreamKeyword() {
  constexpr std::string_view kKeyword = "stream";
  data_io::BufferedStream& input = Input();
  Lexer::SkipWhitespace(input);
  // `Read` leaves the input where it is, so without a match only the whitespace has been consumed.
  if (input.Peek() != kKeyword.front() || !AsText(input.Read(kKeyword.size())).starts_with(kKeyword))
    return 0;

  input.Advance(kKeyword.size());
  while (input.Peek() == ' ' || input.Peek() == '\t') input.Advance(1);
  Require(ctx_, input.Peek() == '\r' || input.Peek() == '\n');
  Lexer::SkipToEndOfLine(input);
  return input.Position();
}

}  // namespace qv::pdf::store
