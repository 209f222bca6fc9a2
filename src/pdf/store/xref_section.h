// The cross-reference tables and streams of a file, each with its trailer.
#pragma once

#include <array>
#include <span>

#include "data_io/buffered_stream.h"
#include "pdf/store/object.h"
#include "runtime/cache_set.h"
#include "runtime/vector.h"

namespace qv::pdf::store {

/// Where an object is.
struct XRefEntry {
  enum class Kind : uint8_t {
    Absent,  ///< Not listed, so an older section may know it.
    Free,
    InUse,
    InObjectStream,
  };

  Kind kind = Kind::Absent;
  int32_t generation = 0;
  union {
    int64_t offset = 0;     ///< In the data, for `InUse`.
    int32_t object_stream;  ///< Its number, for `InObjectStream`.
  };
};

/// One cross-reference table or stream with its trailer. Only the headers are read at first; the entries are
/// decoded and cached a block at a time, when an object in the block is asked for.
class XRefSection : public CacheValue {
 public:
  static constexpr int32_t kEntriesPerBlock = 128;
  /// The length of a line of a classic table, as its format has it. Writers also end a line with one byte or
  /// with three, which each subsection shows in its first line.
  static constexpr int64_t kLineLength = 20;

  /// Reads the section at `offset`, of whichever kind. Raises `Malformed`.
  static SharedRef<XRefSection> Create(DocumentStore& store, int64_t offset);

  /// Skips white space and comments, and tells whether a classic table follows.
  static bool AtClassicTable(data_io::BufferedStream& input);

  XRefEntry FindEntry(int32_t number);
  Dictionary Trailer() const;
  /// The offset of the next older section; 0 when there is none.
  int64_t Prev() const { return prev_; }
  /// The smallest and one past the largest object number that the section lists; two zeros for none.
  std::pair<int32_t, int32_t> NumbersListed() const;
  /// The entries that the section lists and has the bytes for: a subsection that claims more than its data
  /// holds declares only what is there.
  int64_t DeclaredEntries();

  size_t MemorySize() const final;

 protected:
  explicit XRefSection(DocumentStore& store);

  /// `start` is where the first entry lies, in the terms of `DecodeEntries`, and `width` the bytes of each.
  void AddSubsection(int32_t first, int32_t count, int64_t start, int64_t width);
  void ReadTrailer(data_io::BufferedStream& input);
  XRefEntry MakeInUseEntry(int32_t stated_offset, int32_t generation) const;

  virtual void DecodeEntries(int64_t start, std::span<XRefEntry> entries) const = 0;
  /// Where the data of `DecodeEntries` ends.
  virtual int64_t EntryDataLength() const = 0;

  AppContext& ctx_;
  DocumentStore& store_;

 private:
  struct XRefSubsectionRecord {
    int32_t first;
    int32_t count;
    int64_t start;
    int64_t width;
  };

  XRefEntry GetBlockEntry(const XRefSubsectionRecord& subsection, int32_t index);

  Vector<XRefSubsectionRecord> subsections_;
  CacheSet<int64_t> blocks_;
  ObjectHeapRef trailer_;
  int64_t prev_ = 0;
};

/// A classic table: lines of text after "xref".
class XRefNormalSection final : public XRefSection {
 public:
  XRefNormalSection(DocumentStore& store, data_io::BufferedStream& input);

 private:
  void DecodeEntries(int64_t start, std::span<XRefEntry> entries) const override;
  int64_t EntryDataLength() const override;
};

/// A cross-reference stream, whose dictionary is also the trailer.
class XRefStreamSection final : public XRefSection {
 public:
  XRefStreamSection(DocumentStore& store, data_io::BufferedStream& input);

 private:
  void DecodeEntries(int64_t start, std::span<XRefEntry> entries) const override;
  int64_t EntryDataLength() const override;

  int64_t EntryWidth() const { return int64_t{widths_[0]} + widths_[1] + widths_[2]; }

  void ReadIndex(const Array& index);
  /// Adds a subsection whose entries begin at `start` in the decoded data, and returns where they end.
  int64_t AddRun(int32_t first, int32_t count, int64_t start);
  XRefEntry ReadEntry(data_io::BufferedStream& input) const;

  std::array<int32_t, 3> widths_{};
};

}  // namespace qv::pdf::store
