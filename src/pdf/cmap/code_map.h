// A trie from character codes, a node for each byte, to values.
#pragma once

#include <array>

#include "data_io/yield_pacer.h"
#include "pdf/cmap/char_code_map.h"
#include "runtime/function_ref.h"
#include "runtime/transient_heap.h"
#include "runtime/vector.h"

namespace qv::pdf::cmap {

/// The codes of one length whose every byte lies between the corresponding bytes of `low` and `high`.
struct CodeRange {
  static constexpr uint32_t kMaxLength = 4;

  uint32_t low;
  uint32_t high;
  uint32_t length;  ///< In bytes, from 1 to `kMaxLength`.
};

/// A trie from character codes to values, with a node for each byte of a code. Adding to it may yield, and
/// raises `OutOfMemory`.
class CodeMap {
 public:
  using Values = std::span<const uint32_t>;
  struct Pool;
  class PoolBuilder;
  class Image;

  explicit CodeMap(AppContext& ctx);

  /// Declares how long the codes of the range are, so that unmapped ones are skipped whole. Mappings stay.
  void AddCodespace(const CodeRange& range);

  /// Maps the codes of the range, in ascending order, to what `next` gives, until it gives nothing. A single
  /// value keeps its low 30 bits.
  void Map(const CodeRange& range, FunctionRef<std::optional<Values>()> next);

  /// Maps the codes of the range, in ascending order, to `first`, `first` + 1 and so on, keeping their low
  /// 30 bits.
  void MapCounting(const CodeRange& range, uint32_t first);

  /// Maps those codes of the range that have no mapping yet.
  void MapUnmapped(const CodeRange& range, uint32_t value);

  /// See `CharCodeMap::MapNext`.
  text::CharCodeMapping MapNext(data_io::ByteSpan& text) const;

  /// The bytes held on the heap.
  size_t MemorySize() const;

  /// Gives the words of the map's `Image`, in order, after handing each node below the root to `pool`, which
  /// keeps it and returns its index among the nodes of every image. A node's children go to the pool first.
  void WriteImage(FunctionRef<uint32_t(Values)> pool, FunctionRef<void(Values)> write) const;

 private:
  enum class Tag : uint32_t {
    /// Nothing is mapped here. The payload is 0, or 1 + the index in `codespaces_` of the codes that go on
    /// from this byte; their nodes are made only when a mapping needs them.
    Unmapped,
    Value,
    Run,    ///< The payload is the place in `runs_` of a count, which the values follow.
    Child,  ///< The payload is an index in `nodes_`.
  };

  struct Entry {
    Tag tag : 2;
    uint32_t payload : 30;
  };
  using CodeMapNode = std::array<Entry, 256>;
  static_assert(sizeof(Entry) == sizeof(uint32_t));

  /// Takes a code off `text` as `MapNext` does, from the root's entry for its first byte. `entry_at` (node
  /// index, byte) gives the entries of the other nodes, and `length_of` (index) the length of a codespace.
  template <class EntryAt, class LengthOf>
  static text::CharCodeMapping Look(data_io::ByteSpan& text, Entry first, const EntryAt& entry_at,
                                    Values runs, const LengthOf& length_of);

  using NodeWords = std::array<uint32_t, std::tuple_size_v<CodeMapNode>>;
  /// The node's entries as words, children referred to by their index in the pool.
  NodeWords PooledWords(const CodeMapNode& node, FunctionRef<uint32_t(Values)> pool) const;

  /// `level` counts the bytes of a code that lead to the node.
  void AddCodespace(CodeMapNode& node, uint32_t level, uint32_t index);
  /// Gives each entry for the last byte of a code of the range to `set`, until that returns false.
  template <class Set>
  bool ForEachLeaf(CodeMapNode& node, uint32_t level, const CodeRange& range, const Set& set);
  /// The node for the byte at `level`, made if the entry has none.
  CodeMapNode& ChildOf(Entry& entry, uint32_t level);
  /// Whether a codespace must have a node of its own below the entry for the byte before `level`.
  bool MustBranch(Entry entry, const CodeRange& range, uint32_t level) const;
  const CodeRange* CodespaceOf(Entry entry) const;
  Entry Store(Values values);

  TransientHeap arena_;
  CodeMapNode root_{};
  Vector<CodeMapNode*> nodes_;
  Vector<uint32_t> runs_;
  Vector<CodeRange> codespaces_;
  data_io::YieldPacer pacer_;
};

/// The nodes below the roots of `Image`s, which many images share. Each node is a word that holds the first
/// byte with an entry and the count of entries (first | count << 8), then those entries; the node's other
/// bytes have none. A node is referred to by its index in `offsets`, which says where it begins in `nodes`.
struct CodeMap::Pool {
  Values offsets;
  Values nodes;
};

/// Lays out a `Pool` of nodes as `WriteImage` hands them over. Raises `OutOfMemory`.
class CodeMap::PoolBuilder {
 public:
  explicit PoolBuilder(AppContext& ctx) : offsets_(ctx), nodes_(ctx) {}

  /// Adds a node of 256 entries and returns its index.
  uint32_t Add(Values node);

  /// Lasts until the next `Add`.
  Pool View() const { return {offsets_.Span(), nodes_.Span()}; }

 private:
  Vector<uint32_t> offsets_;
  Vector<uint32_t> nodes_;
};

/// A finished code map laid out in 32-bit words, and read where it lies: so the program carries its built-in
/// CMaps. The words are the counts of run words and of codespaces; the root's 256 entries; the runs; the
/// codespaces, three words each as in `CodeRange`. The nodes below the root lie in a `Pool`. It answers as
/// the map that wrote it, and trusts its words as it trusts the program.
class CodeMap::Image {
 public:
  /// The words outlive the image, and `words` may run on past its end. Raises `Malformed` when they are too
  /// few for their counts.
  Image(AppContext& ctx, const Pool& pool, Values words);

  /// See `CharCodeMap::MapNext`.
  text::CharCodeMapping MapNext(data_io::ByteSpan& text) const;

 private:
  static constexpr size_t kCountWords = 2;
  static constexpr size_t kCodespaceWords = 3;

  Pool pool_;
  Values root_;
  Values runs_;
  Values codespaces_;
};

}  // namespace qv::pdf::cmap
