#pragma once

#include <array>
#include <span>
#include <string_view>

#include "pdf/content/dl_record_cache.h"
#include "pdf/content/dl_storage.h"

namespace qv::pdf::content {

/// Appends records to a display list: the operands first, then `Commit` with the opcode.
///
/// Everything but `Rollback` may raise `OutOfMemory`; readers then see nothing of the record.
class DLWriter {
 public:
  explicit DLWriter(DLStorage& storage) : storage_(storage), record_start_(End()) {}

  void WriteByte(uint8_t byte) { Mix(storage_.bytes.Push(byte)); }
  void WriteWord(int32_t word) { Mix(storage_.words.Push(word)); }

  template <class Enum>
  requires std::is_enum_v<Enum>
  void Write(Enum value) { WriteByte(static_cast<uint8_t>(value)); }
  void Write(Fixed16_16 number) { WriteWord(number.raw); }
  /// In one word where it fits 16.16; see `kWideNumberFollows`.
  [[gnu::always_inline]] void Write(WideFixed number) {
    if (number.raw > kWideNumberFollows && number.raw <= INT32_MAX) {
      return WriteWord(static_cast<int32_t>(number.raw));
    }
    WriteWord(kWideNumberFollows);
    WriteWord(static_cast<int32_t>(number.raw >> 32));
    WriteWord(static_cast<int32_t>(number.raw));
  }
  void Write(std::span<const WideFixed> numbers) {
    for (const WideFixed number : numbers) Write(number);
  }
  void Write(std::span<const Fixed16_16> numbers) {
    for (const Fixed16_16 number : numbers) Write(number);
  }
  void Write(const FixedRect& rect) { Write(std::array{rect.x0, rect.y0, rect.x1, rect.y1}); }
  /// Keeps at most `kMaxNameLength` bytes.
  void Write(std::string_view name);

  /// Gives an entry the index by which records name it.
  int32_t AddEntry(DLEntry& entry);

  /// Ends a record. One of a repeatable kind that repeats a recent record shrinks to a single byte, followed
  /// by the `varying` numbers, which take no part in the comparison.
  void Commit(Opcode opcode, bool repeatable, std::span<const WideFixed> varying = {});

  /// Drops the operands written since the last commit.
  void Rollback();

 private:
  static constexpr uint32_t kHashMultiplier = 0x9E3779B1;

  DLOperandCursor End() const { return {storage_.bytes.end(), storage_.words.end()}; }
  void Mix(uint32_t operand) { hash_ = (hash_ + operand + 1) * kHashMultiplier; }
  std::optional<size_t> Lookup(Opcode opcode, uint8_t fingerprint) const;
  bool IsSameRecord(const DLRecordCache::Record& recent, Opcode opcode) const;
  void Publish(Opcode opcode, std::span<const WideFixed> varying);

  DLStorage& storage_;
  DLOperandCursor record_start_;
  uint32_t hash_ = 0;  ///< Of the operands since `record_start_`.
  DLRecordCache recent_;
  /// A byte of each recent record's hash, so that a look-up compares hardly any record in vain.
  std::array<uint8_t, DLRecordCache::kCapacity> fingerprints_;
};

}  // namespace qv::pdf::content
