#include "pdf/content/dl_writer.h"

#include <algorithm>
#include <cstring>

namespace qv::pdf::content {

void DLWriter::Write(std::string_view name) {
  name = name.substr(0, kMaxNameLength);
  WriteByte(static_cast<uint8_t>(name.size()));
  for (const char byte : name) WriteByte(static_cast<uint8_t>(byte));
}

int32_t DLWriter::AddEntry(DLEntry& entry) {
  storage_.entries.PushBack(&entry);
  return static_cast<int32_t>(storage_.entries.size() - 1);
}

void DLWriter::Commit(Opcode opcode, bool repeatable, std::span<const WideFixed> varying) {
  if (!repeatable) return Publish(opcode, varying);

  Mix(static_cast<uint32_t>(opcode));
  const auto fingerprint = static_cast<uint8_t>(hash_ >> 24);
  // The table changes last, when nothing can fail any more: a record that readers never see must not be in
  // it.
  if (const std::optional<size_t> index = Lookup(opcode, fingerprint)) {
    Rollback();
    Publish(static_cast<Opcode>(static_cast<size_t>(Opcode::FirstRepeat) + *index), varying);
    recent_.Touch(*index);
  } else {
    const DLRecordCache::Record record = {opcode, record_start_};
    Publish(opcode, varying);
    fingerprints_[recent_.Save(record)] = fingerprint;
  }
}

void DLWriter::Rollback() {
  storage_.bytes.Truncate(record_start_.bytes);
  storage_.words.Truncate(record_start_.words);
  hash_ = 0;
}

std::optional<size_t> DLWriter::Lookup(Opcode opcode, uint8_t fingerprint) const {
  for (size_t index = 0; index < recent_.size(); ++index) {
    const void* candidate = std::memchr(&fingerprints_[index], fingerprint, recent_.size() - index);
    if (!candidate) break;
    index = static_cast<const uint8_t*>(candidate) - fingerprints_.data();
    if (IsSameRecord(recent_[index], opcode)) return index;
  }
  return std::nullopt;
}

// Names and lists begin with their length, so operands that agree as far as the new ones go agree in full.
bool DLWriter::IsSameRecord(const DLRecordCache::Record& recent, Opcode opcode) const {
  const DLOperandCursor end = End();
  return recent.opcode == opcode && std::equal(record_start_.bytes, end.bytes, recent.operands.bytes) &&
         std::equal(record_start_.words, end.words, recent.operands.words);
}

void DLWriter::Publish(Opcode opcode, std::span<const WideFixed> varying) {
  Write(varying);
  storage_.opcodes.Push(opcode);
  record_start_ = End();
  hash_ = 0;
}

}  // namespace qv::pdf::content
