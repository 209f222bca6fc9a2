#pragma once

#include <type_traits>

#include "data_io/buffered_stream.h"
#include "pdf/store/keyword_trie.h"
#include "pdf/store/value_stack.h"

namespace qv::pdf::security {
class Decrypter;
}

namespace qv::pdf::store {

/// The base of whatever reads PDF syntax: objects, content, calculator programs and CMaps. The lexer pushes
/// the values that it reads onto a stack and calls the handlers of the parser's trie for the keywords. The
/// virtual functions say what the remaining tokens mean; like a handler, they return false to end the parse.
class Parser {
 public:
  enum class DictionaryKind : uint8_t {
    Bracketed,    ///< Follows "<<" and ends with ">>".
    InlineImage,  ///< Follows "BI" and ends with "ID".
  };

  /// Reads tokens until a handler ends the parse or the data ends; a later call carries on from there. Yields
  /// now and then, always between two tokens. `cache_tag` goes into the key of each collection.
  void Parse(data_io::BufferedStream& input, ValueStack& values,
             int32_t cache_tag = RepresentationCacheKey::kNoTag);

  AppContext& Context() const { return ctx_; }
  /// The arguments of the `Parse` that is under way.
  data_io::BufferedStream& Input() const { return *input_; }
  ValueStack& Values() const { return *values_; }

 protected:
  /// With `single_value` the parse ends after the first value. The decrypter is for the strings.
  Parser(AppContext& ctx, const KeywordTrie& trie, bool single_value = false,
         const security::Decrypter* decrypter = nullptr)
      : ctx_(ctx), trie_(trie), decrypter_(decrypter), continue_after_value_(!single_value) {}
  ~Parser() = default;

  /// As much of the token as begins some keyword has been consumed. Ends the parse.
  virtual bool OnUnknownToken() { return false; }
  virtual void OnEndOfData() {}
  /// The input stands at a ")", "{" or "}". Skips it.
  virtual bool OnOtherBracket();
  /// The input stands at a "]" that closes no array.
  virtual bool OnCloseBracket() { return OnOtherBracket(); }
  /// The input stands at a ">" that closes no string. Skips two bytes.
  virtual bool OnGreaterThan();
  /// Raises `Malformed`.
  virtual bool OnID();
  virtual bool OnR() { return OnOtherBracket(); }
  /// Reads the entries that follow and pushes the dictionary.
  virtual void BeginDictionary(DictionaryKind kind);

  /// From now on, here and in the collections within, a string, array or dictionary that is too deep or too
  /// large to hold is skipped, and pushed as an unreadable null (`Value::MakeUnreadable`) that raises the
  /// error only where it is looked up. So an entry that nothing reads refuses nothing.
  void KeepUnreadableValues() { keeps_unreadable_values_ = true; }

 private:
  friend class Lexer;

  void BeginArray();
  Collection& ParseCollection(Parser& nested);
  /// For a parser that keeps unreadable values, with little stack left: skips the collection that starts at
  /// `start` for an unreadable value if it is deep, and raises `StackExhausted` if the stack is only short
  /// for the moment.
  bool SkipDeepCollection(int64_t start);
  /// Reads the string that starts at `start` and does not end within the bytes at hand; if it is too large
  /// to hold, skips it for an unreadable value.
  bool ReadLongString(TokenHandler read, int64_t start);
  bool PushUnreadable(RuntimeCode error);
  int64_t ReadStreamKeyword();

  AppContext& ctx_;
  const KeywordTrie& trie_;
  const security::Decrypter* const decrypter_;
  const bool continue_after_value_;
  bool keeps_unreadable_values_ = false;
  int32_t cache_tag_ = RepresentationCacheKey::kNoTag;
  data_io::BufferedStream* input_ = nullptr;
  ValueStack* values_ = nullptr;
};

namespace detail {

template <class Derived, class Result>
bool CallHandler(Parser& parser, Result (Derived::*method)()) {
  Derived& derived = static_cast<Derived&>(parser);
  if constexpr (std::is_void_v<Result>) {
    (derived.*method)();
    return true;
  } else {
    return (derived.*method)();
  }
}

}  // namespace detail

/// Makes a token handler of a member function of a derived parser. One that returns nothing never ends the
/// parse.
template <auto kMethod>
bool HandlerFor(Parser& parser) {
  return detail::CallHandler(parser, kMethod);
}

}  // namespace qv::pdf::store
