/*
 * Keeps a CMap as a tree of nodes indexed by a code's successive bytes. An entry is a child node,
 * a value, a run in `runs_`, or unmapped; an unmapped one holds the index of its codespace plus
 * one, or 0 for none. The mapping methods and `AddCodespace` walk the tree along a range, and
 * `ChildOf` grows it where needed. Codespaces only say how many bytes an unmapped code takes.
 * `Look` does the reading both for this tree and for an `Image`, the flat form that `WriteImage`
 * gives.
 */
#include "pdf/cmap/code_map.h"

#include <algorithm>
#include <bit>

namespace qv::pdf::cmap {
namespace {

struct ByteRange {
  uint32_t low;
  uint32_t high;

  bool operator==(const ByteRange&) const = default;
};

// The bounds of one byte of the code, the first being level 0. For 0x8140 of length 2, level 0
// shifts by 8 and gives 0x81, level 1 gives 0x40. `level` must be below the length.
ByteRange BytesAt(const CodeRange& range, uint32_t level) {
  const uint32_t shift = 8 * (range.length - 1 - level);
  return {range.low >> shift & 0xFF, range.high >> shift & 0xFF};
}

/// Whether the two split any text alike from the byte at `level` on. A last byte is consumed whatever it is.
bool SplitAlike(const CodeRange& a, const CodeRange& b, uint32_t level) {
  if (a.length != b.length) return false;
  for (; level + 1 < a.length; ++level) {
    if (BytesAt(a, level) != BytesAt(b, level)) return false;
  }
  return true;
}

}  // namespace

CodeMap::CodeMap(AppContext& ctx) : arena_(ctx), nodes_(ctx), runs_(ctx), codespaces_(ctx) {}

void CodeMap::AddCodespace(const CodeRange& range) {
  codespaces_.PushBack(range);
  AddCodespace(root_, 0, codespaces_.size() - 1);
}

// Branches only where codespaces split the text differently. A first codespace `<8140> <9FFC>`
// makes no child: root entries 0x81 to 0x9F just record it, which is enough to know that a code
// takes two bytes. Mapped entries are left alone, and where two codespaces claim an unmapped entry
// the later wins.
void CodeMap::AddCodespace(CodeMapNode& node, uint32_t level, uint32_t index) {
  pacer_.Step(arena_.Context());
  const CodeRange range = codespaces_[index];
  const uint32_t next_level = level + 1;
  const ByteRange bytes = BytesAt(range, level);
  // The last byte of a code ends it whatever it is, so no branch can follow it.
  const bool is_last_byte = range.length == next_level;
  for (uint32_t byte = bytes.low; byte <= bytes.high; ++byte) {
    Entry& entry = node[byte];
    if (!is_last_byte && MustBranch(entry, range, next_level)) {
      AddCodespace(ChildOf(entry, next_level), next_level, index);
    } else if (entry.tag == Tag::Unmapped) {
      entry = Entry{Tag::Unmapped, index + 1};
    }
  }
}

void CodeMap::Map(const CodeRange& range, FunctionRef<std::optional<Values>()> next) {
  ForEachLeaf(root_, 0, range, [&](Entry& entry) {
    const std::optional<Values> values = next();
    if (values) entry = Store(*values);
    return values.has_value();
  });
}

void CodeMap::MapCounting(const CodeRange& range, uint32_t first) {
  ForEachLeaf(root_, 0, range, [&](Entry& entry) {
    entry = Entry{Tag::Value, first++};
    return true;
  });
}

void CodeMap::MapUnmapped(const CodeRange& range, uint32_t value) {
  ForEachLeaf(root_, 0, range, [&](Entry& entry) {
    if (entry.tag == Tag::Unmapped) entry = Entry{Tag::Value, value};
    return true;
  });
}

// Each byte runs over its own bounds, not the code as one number: `<0001> <0103>` visits 0001 to
// 0003, then 0101 to 0103, six codes in all. If `set` returns false, the whole walk ends.
template <class Set>
bool CodeMap::ForEachLeaf(CodeMapNode& node, uint32_t level, const CodeRange& range, const Set& set) {
  pacer_.Step(arena_.Context());
  const uint32_t next_level = level + 1;
  const ByteRange bytes = BytesAt(range, level);
  for (uint32_t byte = bytes.low; byte <= bytes.high; ++byte) {
    const bool go_on = next_level == range.length
                           ? set(node[byte])
                           : ForEachLeaf(ChildOf(node[byte], next_level), next_level, range, set);
    if (!go_on) return false;
  }
  return true;
}

CodeMap::CodeMapNode& CodeMap::ChildOf(Entry& entry, uint32_t level) {
  if (entry.tag == Tag::Child) return *nodes_[entry.payload];
  // The vector holds pointers to nodes in the arena, so its growth does not move a node that
  // callers up the recursion still refer to.
  CodeMapNode& child = *nodes_.PushBack(arena_.New<CodeMapNode>());
  child.fill({});
  if (const CodeRange* codespace = CodespaceOf(entry); codespace && codespace->length > level) {
    // The codespace that the entry stood for moves down into the child, before the entry is
    // overwritten. The child is blank, so this adds no further nodes and the child is still the
    // last one below.
    AddCodespace(child, level, entry.payload - 1);
  }
  entry = Entry{Tag::Child, static_cast<uint32_t>(nodes_.size() - 1)};
  return child;
}

bool CodeMap::MustBranch(Entry entry, const CodeRange& range, uint32_t level) const {
  const CodeRange* other = CodespaceOf(entry);
  return entry.tag == Tag::Child || (other && other->length > level && !SplitAlike(*other, range, level));
}

const CodeRange* CodeMap::CodespaceOf(Entry entry) const {
  return entry.tag == Tag::Unmapped && entry.payload != 0 ? &codespaces_[entry.payload - 1] : nullptr;
}

CodeMap::Entry CodeMap::Store(Values values) {
  if (values.size() == 1) return Entry{Tag::Value, values[0]};
  // The payload is the place of the run's length, which its values follow. A first run of 66 69
  // makes `runs_` 2, 66, 69 with payload 0.
  const Entry entry = {Tag::Run, static_cast<uint32_t>(runs_.size())};
  runs_.PushBack(values.size());
  runs_.Append(values);
  return entry;
}

// Follows children until an entry is a leaf or the text ends. With only the codespace `<8140>
// <9FFC>`, the text 81 20 41 stops at the root, takes its length of 2 from the codespace, maps to
// 0 and leaves 41. Bytes in no codespace, or a code cut off by the end, lose just what was read.
template <class EntryAt, class LengthOf>
text::CharCodeMapping CodeMap::Look(data_io::ByteSpan& text, Entry entry, const EntryAt& entry_at,
                                    Values runs, const LengthOf& length_of) {
  size_t length = 1;
  while (entry.tag == Tag::Child && length < text.size()) entry = entry_at(entry.payload, text[length++]);

  text::CharCodeMapping mapping;
  bool is_code = true;
  if (entry.tag == Tag::Value) {
    mapping.value = entry.payload;
  } else if (entry.tag == Tag::Run) {
    mapping.run = runs.subspan(entry.payload + 1, runs[entry.payload]);
  } else if (entry.tag == Tag::Unmapped && entry.payload != 0) {
    length = length_of(entry.payload - 1);
  } else {
    is_code = false;
  }
  mapping.is_word_space = is_code && length == 1 && text[0] == text::kSpaceCode;
  // A codespace may ask for more bytes than are left.
  text = text.subspan(std::min(length, text.size()));
  return mapping;
}

text::CharCodeMapping CodeMap::MapNext(data_io::ByteSpan& text) const {
  return Look(
      text, root_[text[0]], [&](uint32_t node, uint8_t byte) { return (*nodes_[node])[byte]; }, runs_.Span(),
      [&](uint32_t codespace) { return codespaces_[codespace].length; });
}

void CodeMap::WriteImage(FunctionRef<uint32_t(Values)> pool, FunctionRef<void(Values)> write) const {
  const uint32_t counts[] = {static_cast<uint32_t>(runs_.size()), static_cast<uint32_t>(codespaces_.size())};
  write(counts);
  // The root is written in place; only the nodes below it go to the pool.
  write(PooledWords(root_, pool));
  write(runs_.Span());
  for (const CodeRange& codespace : codespaces_) {
    const uint32_t words[] = {codespace.low, codespace.high, codespace.length};
    write(words);
  }
}

CodeMap::NodeWords CodeMap::PooledWords(const CodeMapNode& node, FunctionRef<uint32_t(Values)> pool) const {
  NodeWords words;
  std::ranges::transform(node, words.begin(), [&](Entry entry) {
    // Children are pooled before their parent, whose copied entry then holds the pool's index in
    // place of the one in `nodes_`.
    if (entry.tag == Tag::Child) entry.payload = pool(PooledWords(*nodes_[entry.payload], pool));
    return std::bit_cast<uint32_t>(entry);
  });
  return words;
}

// Drops the zero entries at both ends of a node. A header word keeps the first index in its low 8
// bits and the count above: entries 0x40 to 0x7E give 63 words after the header 0x3F40.
uint32_t CodeMap::PoolBuilder::Add(Values node) {
  const auto is_mapped = [](uint32_t entry) { return entry != 0; };
  const auto first = std::ranges::find_if(node, is_mapped);
  const auto end = std::ranges::find_if(node.rbegin(), node.rend(), is_mapped).base();
  const uint32_t count = first < end ? static_cast<uint32_t>(end - first) : 0;
  offsets_.PushBack(static_cast<uint32_t>(nodes_.size()));
  // In an empty node `first` is at the end, 256, which would spill into the count; hence the 0.
  nodes_.PushBack(static_cast<uint32_t>(count ? first - node.begin() : 0) | count << 8);
  nodes_.Append(node.subspan(first - node.begin(), count));
  return static_cast<uint32_t>(offsets_.size() - 1);
}

CodeMap::Image::Image(AppContext& ctx, const Pool& pool, Values words) : pool_(pool) {
  Require(ctx, words.size() >= kCountWords);
  // The same order as in `WriteImage`. The product is taken in `size_t` so that a large count
  // cannot wrap in 32 bits.
  const size_t sizes[] = {std::tuple_size_v<CodeMapNode>, words[0], size_t{words[1]} * kCodespaceWords};
  Values* parts[] = {&root_, &runs_, &codespaces_};
  words = words.subspan(kCountWords);
  for (size_t i = 0; i < std::size(parts); ++i) {
    Require(ctx, words.size() >= sizes[i]);
    *parts[i] = words.first(sizes[i]);
    words = words.subspan(sizes[i]);
  }
}

text::CharCodeMapping CodeMap::Image::MapNext(data_io::ByteSpan& text) const {
  const auto entry_at = [&](uint32_t node, uint8_t byte) {
    const uint32_t at = pool_.offsets[node];
    const uint32_t index = byte - (pool_.nodes[at] & 0xFF);  // Past the count below the first byte too.
    return index < pool_.nodes[at] >> 8 ? std::bit_cast<Entry>(pool_.nodes[at + 1 + index]) : Entry{};
  };
  // The length is the third word of a codespace.
  return Look(text, std::bit_cast<Entry>(root_[text[0]]), entry_at, runs_,
              [&](uint32_t codespace) { return codespaces_[codespace * kCodespaceWords + 2]; });
}

size_t CodeMap::MemorySize() const {
  return arena_.MemorySize() + nodes_.MemorySize() + runs_.MemorySize() + codespaces_.MemorySize();
}

}  // namespace qv::pdf::cmap
