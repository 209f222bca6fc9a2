#pragma once

#include "pdf/cmap/cmap_char_code_map.h"
#include "pdf/store/parser.h"
#include "pdf/store/value_stack.h"

namespace qv::pdf::cmap {

/// Reads the text of a CMap into a map. It is no PostScript interpreter: it knows the keywords that CMaps
/// use, and does no more for each than keep the operands of the mappings in their place. Words that it does
/// not know are passed over, and a section that cannot be read is lost alone: of a mis-written CMap, every
/// mapping that can be read is kept.
class CMapParser final : public store::Parser {
 public:
  CMapParser(AppContext& ctx, CMapCharCodeMap& target);

  /// May yield. Raises `Malformed` for a `usecmap` of a CMap that is not built in.
  void Read(const data_io::StreamRef& source);

 private:
  static const store::KeywordTrie kOperators;

  bool OnUnknownToken() override;

  void BeginDictionary(DictionaryKind) override { Clear(); }

  void Clear();
  template <int kCount>
  void Drop();
  void Define();
  void UseCMap();

  void BeginBlock();
  void BeginCodespaceRanges();
  void EndCodespaceRanges();
  void EndBfChars();
  void EndRanges();
  void EndCIDChars();
  void EndNotdefChars();
  void EndNotdefRanges();

  void OpenBlock();
  /// Ends the section with what `read` does, which may raise `Malformed`.
  void ReadSection(FunctionRef<void()> read);
  /// Closes the block and gives all the operands to `add`, from the bottom up, `size` at a time.
  void TakeAllEntries(size_t size, FunctionRef<void(std::span<const store::Value>)> add);
  /// Closes the block and pops as many entries as it announced, each a CID above `bounds` code strings.
  void PopCountedEntries(int bounds, FunctionRef<void(const CodeRange&, uint32_t)> add);

  /// Nothing for codes of no bytes.
  std::optional<CodeRange> ReadRange(store::Value low, store::Value high) const;
  /// The values last until the next call.
  std::span<uint32_t> ReadDestination(store::Value string);
  void MapCounting(const CodeRange& range, std::span<uint32_t> first);
  void MapToArray(const CodeRange& range, std::span<const store::Value> strings);

  CMapCharCodeMap& target_;
  TransientHeap operand_heap_;
  store::ValueStack operands_;
  Vector<uint32_t> destination_;
  int32_t block_count_ = 0;
};

}  // namespace qv::pdf::cmap
