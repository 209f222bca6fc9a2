/*
 * Reads an ICC profile into an ICCColorSpace. ProfileParser takes the header first, since the
 * space's channel count and the later size and matrix checks depend on it, then the whole tag
 * table, then each tag it knows by seeking to its offset. The readers below Fill share one stream
 * and rely on its position, so the order of their calls follows the layout of the data. Small
 * tables are decoded on the spot; larger ones keep a reference to the shared ProfileSource and are
 * read later.
 */
#include "color/icc_parser.h"

#include <algorithm>
#include <array>
#include <type_traits>

#include "data_io/buffered_stream.h"
#include "runtime/errors.h"

namespace qv::color {
namespace {

using namespace color_detail;

constexpr uint32_t kHeaderSize = 128;
constexpr int64_t kVersionOffset = 8;
constexpr int64_t kFileSignatureOffset = 36;
constexpr int64_t kIlluminantOffset = 68;
constexpr uint32_t kMaxTagCount = 4096;
// Eight bytes of type and reserved word, then three numbers of four bytes.
constexpr uint32_t kXYZTagSize = 20;
// Equal to ICCTableData::kMaxEntriesReadAtOnce, so sampled curves are decoded during parsing and
// only multidimensional tables can be deferred.
constexpr uint32_t kMaxCurveEntries = 4096;
constexpr size_t kGridPointsFieldSize = 16;
// 65 / 65536, about 0.001.
constexpr Fixed16_16 kLutMatrixSnapTolerance = Fixed16_16::FromRaw(65);

/// An XYZ tag whose Y is above this was written on a scale of 0..100.
constexpr Fixed16_16 kLargestRelativeY = 10_fx;

/// The inverse of a table's matrix should take device white to the illuminant; this takes out its rounding.
ColorMatrix SnapInverse(const ColorMatrix& matrix, const Tristimulus& illuminant) {
  // The snapping is done on the inverse, which is then inverted back. A matrix that has no inverse
  // is returned as it was.
  std::optional<ColorMatrix> result = matrix.Inverse();
  if (result) result = result->Snap(illuminant, kLutMatrixSnapTolerance);
  if (result) result = result->Inverse();
  return result.value_or(matrix);
}

class ProfileParser {
 public:
  // All tables of the profile share this one source, and with it the semaphore that makes deferred
  // reads take turns.
  ProfileParser(AppContext& ctx, const data_io::StoreRef& profile)
      : ctx_(ctx), source_(New<ProfileSource>(ctx, profile)), stream_(ctx, profile) {}

  ICCColorSpaceRef Parse() {
    ReadHeader();
    ICCColorSpaceRef space = New<ICCColorSpace>(ctx_, header_);
    stream_.Seek(kHeaderSize);
    const uint32_t tag_count = ReadWord();
    // Bounds the buffer below before a number from the file decides its size.
    Require(tag_count >= 1 && tag_count <= kMaxTagCount);
    // The table is read in one go, since seeking back in a compressed profile can mean decoding it again.
    MemoryBuffer<TagEntry> entries(ctx_, tag_count);
    // Braces evaluate their elements from left to right, so the words arrive in file order. The
    // other braced reads in this class depend on that too.
    for (TagEntry& entry : entries) entry = {ReadWord(), ReadWord(), ReadWord()};
    for (const TagEntry& entry : entries) ReadTag(entry, space->Tags());
    return space;
  }

 private:
  struct TagEntry {
    uint32_t signature;
    uint32_t offset;
    uint32_t size;
  };

  void Require(bool condition) const { qv::Require(ctx_, condition); }

  uint32_t ReadWord() { return stream_.ReadUIntBE(4); }
  Fixed16_16 ReadFixed() { return Fixed16_16::FromRaw(static_cast<int32_t>(ReadWord())); }
  Tristimulus ReadTristimulus() { return {ReadFixed(), ReadFixed(), ReadFixed()}; }
  ColorMatrix Read3By3() { return {{ReadTristimulus(), ReadTristimulus(), ReadTristimulus()}}; }

  /// Every tag and curve starts with its type and a reserved word.
  uint32_t ReadType() {
    const uint32_t type = ReadWord();
    stream_.Advance(4);
    return type;
  }

  void ReadHeader() {
    // The profile's first word is its own size, the limit that ReadTable holds every table to.
    declared_size_ = ReadWord();
    Require(declared_size_ >= kHeaderSize);
    stream_.Seek(kVersionOffset);
    // Any class or space is stored as found. ICCHeader::IsUsable judges them later, though the
    // space's constructor already rejects data spaces whose channels it cannot count.
    header_ = {ReadWord(), DeviceClass{ReadWord()}, SpaceSignature{ReadWord()}, SpaceSignature{ReadWord()}};
    stream_.Seek(kFileSignatureOffset);
    Require(ReadWord() == FourCC("acsp"));
    stream_.Seek(kIlluminantOffset);
    header_.illuminant = ReadTristimulus();
  }

  void ReadTag(const TagEntry& entry, ICCTags& tags) {
    switch (entry.signature) {
      case FourCC("wtpt"): return Fill(tags.media_white, entry);
      case FourCC("rXYZ"): return Fill(tags.colorants[0], entry);
      case FourCC("gXYZ"): return Fill(tags.colorants[1], entry);
      case FourCC("bXYZ"): return Fill(tags.colorants[2], entry);
      case FourCC("rTRC"): return Fill(tags.rgb_curves[0], entry);
      case FourCC("gTRC"): return Fill(tags.rgb_curves[1], entry);
      case FourCC("bTRC"): return Fill(tags.rgb_curves[2], entry);
      case FourCC("kTRC"): return Fill(tags.gray_curve, entry);
      case FourCC("A2B0"): return Fill(tags.to_pcs[0], entry);
      case FourCC("A2B1"): return Fill(tags.to_pcs[1], entry);
      case FourCC("A2B2"): return Fill(tags.to_pcs[2], entry);
      case FourCC("B2A0"): return Fill(tags.from_pcs[0], entry);
      case FourCC("B2A1"): return Fill(tags.from_pcs[1], entry);
      case FourCC("B2A2"): return Fill(tags.from_pcs[2], entry);
      // Tags that no transform uses are skipped without reading their data.
      default: return;
    }
  }

  template <typename Slot>
  void Fill(Slot& slot, const TagEntry& entry) {
    // A signature may occur only once. Different signatures may share an offset, as each seeks
    // there and reads its own copy.
    Require(!slot);
    stream_.Seek(entry.offset);
    if constexpr (std::is_same_v<Slot, CurveRef>) {
      slot = ReadCurve();
    } else if constexpr (std::is_same_v<Slot, LutRef>) {
      slot = ReadLut();
    } else {
      slot = ReadXYZ(entry.size);
    }
  }

  Tristimulus ReadXYZ(uint32_t tag_size) {
    Require(tag_size == kXYZTagSize);
    ReadType();
    Tristimulus xyz = ReadTristimulus();
    // All three values are scaled together: 96.42, 100, 82.49 becomes 0.9642, 1.0, 0.8249.
    if (xyz[1] > kLargestRelativeY) {
      for (Fixed16_16& value : xyz) value = value / 100;
    }
    return xyz;
  }

  TableRef ReadTable(uint64_t count, size_t entry_size) {
    // Checks against the declared size only; a store that ends sooner is found by ICCTableData,
    // which reads at least the table's last byte.
    Require(static_cast<uint64_t>(stream_.Position()) + count * entry_size <= declared_size_);
    return New<ICCTableData>(ctx_, source_, stream_, count, entry_size);
  }

  CurveRef ReadCurve() {
    const uint32_t type = ReadType();
    if (type == FourCC("para")) return ReadParametricCurve();
    Require(type == FourCC("curv"));
    const uint32_t count = ReadWord();
    if (count == 0) return New<ICCTagTRC>(ctx_, ICCTagTRC::Kind::Identity);
    if (count > 1) return ReadSampledCurve(count, 2);
    // A single entry is a gamma with eight fractional bits, not a sample. Shifting by 8 makes it
    // 16.16: 0x0233 becomes 0x23300, about 2.2.
    const Fixed16_16 gamma = Fixed16_16::FromRaw(stream_.ReadU16BE() << 8);
    return New<ICCTagTRC>(ctx_, ICCTagTRC::Kind::Gamma, CurveParameters{gamma});
  }

  CurveRef ReadSampledCurve(size_t count, size_t entry_size) {
    Require(count <= kMaxCurveEntries);
    return New<ICCTagTRC>(ctx_, ReadTable(count, entry_size));
  }

  CurveRef ReadParametricCurve() {
    // Indexed by function type. Type 3, for example, reads g, a, b, c and d and leaves e and f
    // alone.
    static constexpr std::array<size_t, 5> kParameterCounts = {1, 3, 4, 5, 7};
    const uint16_t function = stream_.ReadU16BE();
    Require(function < kParameterCounts.size());
    stream_.Advance(2);
    CurveParameters p;
    const std::array in_order = {&p.g, &p.a, &p.b, &p.c, &p.d, &p.e, &p.f};
    for (size_t i = 0; i < kParameterCounts[function]; ++i) *in_order[i] = ReadFixed();
    // The cast relies on the first five kinds being declared in the order of the function types,
    // and on the range check above.
    return New<ICCTagTRC>(ctx_, static_cast<ICCTagTRC::Kind>(function), p);
  }

  ICCTagLut::Type ReadLutType() {
    switch (ReadType()) {
      case FourCC("mft1"): return ICCTagLut::Type::Lut8;
      case FourCC("mft2"): return ICCTagLut::Type::Lut16;
      case FourCC("mAB "): return ICCTagLut::Type::AToB;
      case FourCC("mBA "): return ICCTagLut::Type::BToA;
      default: ThrowError(ctx_, RuntimeCode::Malformed);
    }
  }

  LutRef ReadLut() {
    // Taken before the type is read, because the offsets in a five-stage table count from the
    // start of the tag.
    const int64_t start = stream_.Position();
    LutRef lut = New<ICCTagLut>(ctx_, ReadLutType());
    CLUTShape& shape = lut->shape;
    shape.inputs = stream_.ReadByte();
    shape.outputs = stream_.ReadByte();
    Require(shape.inputs != 0 && shape.outputs != 0);
    // The curve sets and grid_points have kMaxICCChannels slots, and the loops that fill them run
    // to these counts unchecked.
    if (std::max(shape.inputs, shape.outputs) > kMaxICCChannels) ThrowError(ctx_, RuntimeCode::Unsupported);
    if (lut->IsFourStage()) {
      ReadFourStages(*lut);
    } else {
      ReadFiveStages(*lut, start);
    }
    return lut;
  }

  TableRef ReadCLUT(const CLUTShape& shape, size_t entry_size) {
    uint64_t count = shape.outputs;
    for (size_t i = 0; i < shape.inputs; ++i) {
      // GridPosition divides by the number of points less one, and GridCell needs two points to
      // interpolate between.
      Require(shape.grid_points[i] >= 2);
      // Four inputs of 255 points with four outputs make about 17 billion entries, which fits 64
      // bits but not 32. A common 33-point table with three inputs and outputs has 107811.
      count *= shape.grid_points[i];
    }
    return ReadTable(count, entry_size);
  }

  void ReadFourStages(ICCTagLut& lut) {
    // This format stores one grid size for all inputs.
    lut.shape.grid_points.fill(stream_.ReadByte());
    stream_.Advance(1);
    lut.matrix = Read3By3();
    const bool wide = lut.type == ICCTagLut::Type::Lut16;
    const size_t entry_size = wide ? 2 : 1;
    const size_t input_entries = wide ? stream_.ReadU16BE() : kByteCurveSize;
    const size_t output_entries = wide ? stream_.ReadU16BE() : kByteCurveSize;
    for (size_t i = 0; i < lut.shape.inputs; ++i)
      lut.input_curves[i] = ReadSampledCurve(input_entries, entry_size);
    // The output curves follow directly. That works for a deferred table as well, since its
    // constructor moves the stream past the last entry.
    lut.clut = ReadCLUT(lut.shape, entry_size);
    for (size_t i = 0; i < lut.shape.outputs; ++i) {
      lut.output_curves[i] = ReadSampledCurve(output_entries, entry_size);
    }
  }

  void ReadFiveStages(ICCTagLut& lut, int64_t tag_start) {
    struct Offsets {
      uint32_t b_curves, matrix, m_curves, clut, a_curves;
    };
    stream_.Advance(2);
    const Offsets offsets = {ReadWord(), ReadWord(), ReadWord(), ReadWord(), ReadWord()};
    // An offset of 0 marks an absent element, whose defaults in the ICCTagLut then stay: identity
    // matrix, empty curves, no table.
    const auto seek_if_present = [&](uint32_t offset) {
      if (offset != 0) stream_.Seek(tag_start + offset);
      return offset != 0;
    };

    // The A side is the device's, the B side the connection space's.
    const bool a_to_b = lut.type == ICCTagLut::Type::AToB;
    // For a CMYK to Lab table of type AToB, a_count is 4 and b_count is 3. In the other direction
    // inputs and outputs swap, and the counts stay the same.
    const size_t a_count = a_to_b ? lut.shape.inputs : lut.shape.outputs;
    const size_t b_count = a_to_b ? lut.shape.outputs : lut.shape.inputs;
    if (seek_if_present(offsets.b_curves)) ReadCurves(a_to_b ? lut.output_curves : lut.input_curves, b_count);
    if (seek_if_present(offsets.matrix)) {
      Require(b_count == 3);
      lut.matrix = Read3By3();
      lut.matrix.offset = ReadTristimulus();
      lut.matrix = SnapInverse(lut.matrix, header_.illuminant);
    }
    // The middle curves sit beside the matrix on the connection space's side of the table, so they
    // take its channel count.
    if (seek_if_present(offsets.m_curves)) ReadCurves(lut.middle_curves, b_count);
    if (seek_if_present(offsets.clut)) ReadCLUTElement(lut);
    // Without a table nothing can change the number of channels.
    Require(lut.clut || a_count == b_count);
    if (seek_if_present(offsets.a_curves)) ReadCurves(a_to_b ? lut.input_curves : lut.output_curves, a_count);
  }

  /// Each curve is padded to a multiple of four bytes.
  void ReadCurves(CurveSet& curves, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      const int64_t start = stream_.Position();
      curves[i] = ReadCurve();
      // The distance is counted from the curve's own start. A gamma curve takes 14 bytes, and -14
      // & 3 skips 2 more.
      stream_.Advance(static_cast<size_t>((start - stream_.Position()) & 3));
    }
  }

  void ReadCLUTElement(ICCTagLut& lut) {
    // The field is 16 bytes long however many inputs there are, so all of it is consumed and only
    // the used part copied. ReadLut has already limited the inputs to the array's size.
    std::copy_n(stream_.Take(kGridPointsFieldSize).begin(), lut.shape.inputs, lut.shape.grid_points.begin());
    const size_t entry_size = stream_.ReadByte();
    Require(entry_size == 1 || entry_size == 2);
    stream_.Advance(3);
    lut.clut = ReadCLUT(lut.shape, entry_size);
  }

  AppContext& ctx_;
  SharedRef<ProfileSource> source_;
  data_io::BufferedDataStore stream_;
  uint32_t declared_size_ = 0;
  ICCHeader header_{};
};

}  // namespace

// The parser is gone when this returns; tables still to be read keep the store through their
// ProfileSource.
ICCColorSpaceRef ParseICCProfile(AppContext& ctx, const data_io::StoreRef& profile) {
  return ProfileParser(ctx, profile).Parse();
}

ICCColorSpaceRef ParseICCProfile(AppContext& ctx, std::span<const uint8_t> profile) {
  return ParseICCProfile(ctx, New<data_io::RawDataStore>(ctx, profile));
}

}  // namespace qv::color
