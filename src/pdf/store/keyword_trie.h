// The vocabulary of a parser, a trie built at compile time from each token to its handler.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace qv::pdf::store {

class Parser;

/// Deals with one token. False ends the parse.
using TokenHandler = bool (*)(Parser&);

struct Keyword {
  std::string_view text;
  TokenHandler handler;
};

/// The vocabulary of a parser, built at compile time. Tokens come in two kinds:
///
/// - those known by their first character, such as numbers and strings, whose handler finds the input
///   standing at that character;
/// - keywords, which end at white space or a delimiter and have been consumed when their handler is called.
///
///   constexpr KeywordTrie kTrie = Lexer::ValueSyntax().WithKeywords({{"def", HandlerFor<&MyParser::Def>}});
class KeywordTrie {
 public:
  using NodeIndex = uint16_t;

  /// Where every walk starts. No byte leads back to it, so it also stands for "no such keyword".
  static constexpr NodeIndex kRoot = 0;

  /// This vocabulary with `handler` for the tokens that start with any of `characters`; null makes them
  /// unknown.
  constexpr KeywordTrie WithCharacters(std::string_view characters, TokenHandler handler) const {
    KeywordTrie trie = *this;
    for (const char character : characters)
      trie.character_handlers_[static_cast<uint8_t>(character)] = handler;
    return trie;
  }

  /// This vocabulary with more keywords, which are printable ASCII.
  constexpr KeywordTrie WithKeywords(std::initializer_list<Keyword> keywords) const {
    KeywordTrie trie = *this;
    for (const Keyword& keyword : keywords) trie.Insert(keyword);
    return trie;
  }

  constexpr TokenHandler CharacterHandler(uint8_t first_byte) const {
    return character_handlers_[first_byte];
  }

  constexpr NodeIndex Child(NodeIndex parent, uint8_t byte) const {
    const Node& node = nodes_[parent];
    const uint8_t slot = byte - node.low;
    return slot < node.count ? children_[node.table + slot] : kRoot;
  }

  /// Null when no keyword ends at the node.
  constexpr TokenHandler KeywordHandler(NodeIndex node) const { return nodes_[node].handler; }

 private:
  // A vocabulary that outgrows these fails to compile.
  static constexpr size_t kMaxNodes = 320;
  static constexpr size_t kMaxChildSlots = 3072;

  static constexpr uint8_t kFirstPrintable = '!';
  static constexpr uint8_t kPrintableCount = '~' - kFirstPrintable + 1;

  /// The children for the bytes from `low` on are `count` slots of `children_` from `table` on.
  struct Node {
    TokenHandler handler = nullptr;
    uint16_t table = 0;
    uint8_t low = 0;
    uint8_t count = 0;
  };

  constexpr void Insert(const Keyword& keyword) {
    NodeIndex node = kRoot;
    for (const char byte : keyword.text) {
      if (Child(node, byte) == kRoot) AddChild(nodes_[node], byte);
      node = Child(node, byte);
    }
    nodes_[node].handler = keyword.handler;
  }

  /// Most nodes have an only child. A second one moves both to a table with room for all.
  constexpr void AddChild(Node& node, uint8_t byte) {
    if (node.count == 0) {
      AllotTable(node, byte, 1);
    } else if (node.count == 1) {
      const Node narrow = node;
      AllotTable(node, kFirstPrintable, kPrintableCount);
      children_[node.table + narrow.low - node.low] = children_[narrow.table];
    }
    children_[node.table + byte - node.low] = node_count_++;
  }

  constexpr void AllotTable(Node& node, uint8_t low, uint8_t count) {
    node = {node.handler, slot_count_, low, count};
    slot_count_ += count;
  }

  std::array<TokenHandler, 256> character_handlers_{};
  std::array<Node, kMaxNodes> nodes_{};
  std::array<NodeIndex, kMaxChildSlots> children_{};
  NodeIndex node_count_ = 1;
  uint16_t slot_count_ = 0;
};

}  // namespace qv::pdf::store
