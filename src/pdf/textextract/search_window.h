// Finds the matches of a search pattern that begin on one page, as the page's characters pass through.
#pragma once

#include "pdf/textextract/search_pattern.h"
#include "pdf/textextract/text_position.h"
#include "runtime/vector.h"

namespace qv::pdf::textextract {

/// Receives the matches of a `SearchWindow`, in the order of their starts.
class FindOnPageSearchClient {
 public:
  /// May wait and raise.
  virtual void OnMatch(const TextRange& match) = 0;

 protected:
  ~FindOnPageSearchClient() = default;
};

/// Finds the matches that begin on one page. The page's characters pass through it, and it keeps those from
/// the start of the oldest candidate that is still undecided.
///
/// Matches may overlap. A match may pass over a dash that ends an entry, which usually divides a word between
/// two lines, and over the end of the page, which parts words as the end of a line does. A space of the
/// pattern matches one or more spaces, or gaps, or both:
///
///     do feed the window a page, and then the next;
///     while (!window.Flush());
///
/// Whatever matches raises what the client raises, and `Malformed` for a pattern without characters.
class SearchWindow {
 public:
  /// The pattern and the client outlive the window.
  SearchWindow(AppContext& ctx, const SearchPattern& pattern, FindOnPageSearchClient& client);

  const SearchPattern& Pattern() const { return pattern_; }

  /// Takes a normalised character. Returns true when the page has ended and its last candidate is decided.
  bool AddChar(char32_t c, const TextPosition& position, bool ends_entry);

  /// Marks a place where a whole word may begin or end.
  void AddBoundary();

  /// Marks room left between the last character and the next, which reads as a space unless one of them is
  /// white space or the last is a dash that ends an entry. Beside a script written without spaces a match
  /// may pass over it.
  void AddGap() { gap_ = true; }

  /// Ends a page. Returns true unless a candidate needs the text of the next.
  bool Flush();

 private:
  enum class NodeKind : uint8_t { Character, Boundary, PageEnd };

  struct Node {
    NodeKind kind;
    /// A candidate that has begun, and expects something else, passes over the node.
    bool skippable = true;
    /// A space that stands for room between two characters, and lies just before the second.
    bool is_gap = false;
    char32_t value = 0;
    TextPosition position;
  };

  void PushCharacter(char32_t c, const TextPosition& position, bool skippable, bool is_gap = false);

  /// Decides the candidates in order. Returns true at one that needs more characters.
  bool TryMatch();
  /// Returns false if the nodes run out before the first candidate has matched or failed.
  bool DecideCandidate();
  void DropFirst();
  /// Where a match that ends with the node ends.
  static TextPosition EndOf(const Node& node);

  AppContext& ctx_;
  const SearchPattern& pattern_;
  FindOnPageSearchClient& client_;

  Vector<Node> nodes_;
  size_t first_ = 0;  ///< The nodes before this one have left the window.
  bool page_ended_ = false;

  struct LastCharacter {
    char32_t value = U' ';
    bool divides_word = false;  ///< A dash at the end of an entry.
  };

  LastCharacter last_;
  bool gap_ = false;  ///< Room was left after the last character.

  // How far the first candidate has come, in nodes and in characters of the pattern.
  size_t walked_ = 0;
  size_t matched_ = 0;
};

}  // namespace qv::pdf::textextract
