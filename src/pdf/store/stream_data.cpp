// Here, not in src/data_io with `qv::data_io`: it needs the store's stream objects and their decryption.
#include "pdf/store/stream_data.h"

#include <algorithm>

#include "data_io/filters/ascii85_stream.h"
#include "data_io/filters/ascii_hex_stream.h"
#include "data_io/filters/ccitt_stream.h"
#include "data_io/filters/jpg_stream.h"
#include "data_io/filters/lzw_stream.h"
#include "data_io/filters/predictor_stream.h"
#include "data_io/filters/run_length_stream.h"
#include "data_io/filters/zlib_stream.h"
#include "pdf/store/document_store.h"

namespace qv::data_io {
namespace {

using pdf::security::Decrypter;
using pdf::store::Array;
using pdf::store::Dictionary;
using pdf::store::Object;

/// Reading a chain, and destroying it, recurses once for each filter.
constexpr size_t kMaxFilters = 64;

// Not in `kFilters`, because only a decrypter can carry out this step; `ApplyFilters` picks it out
// by name.
constexpr std::string_view kCryptFilter = "Crypt";

// The short key counts only for inline images. In the dictionary of an ordinary stream, `F` is a
// file specification and must not be taken for a filter.
Object GetEntry(const Dictionary& dictionary, std::string_view key, std::string_view abbreviation,
                const FilterOptions& options) {
  return options.abbreviations ? dictionary.Get(key, abbreviation) : dictionary.Get(key);
}

/// Absent parameters read as an empty dictionary.
Dictionary AsParameters(const Object& parameters) {
  // Static because a `Value` only points to its collection: a local one would be gone by the time
  // the returned dictionary is read.
  static constexpr pdf::store::Collection kNoEntries;
  if (!parameters.IsNull()) return Dictionary(parameters);
  return Dictionary(Object(parameters.Context(), pdf::store::Value::MakeDictionary(kNoEntries)));
}

// Puts a predictor stage on top of `source`, or hands back `source` itself when there is nothing
// to undo. Entries that are absent keep the defaults of `PredictorParams`.
StreamRef ApplyPredictor(const StreamRef& source, const Dictionary& entries, const FilterOptions& options) {
  PredictorParams params;
  params.predictor = entries.GetIntegerOr("Predictor", params.predictor);
  // Leaving here means that the remaining entries are not even read, so a bad `Columns` does no
  // harm to a stream without a predictor.
  if (params.predictor == PredictorParams::kNone) return source;

  params.columns = entries.GetIntegerOr("Columns", params.columns);
  params.colors = entries.GetIntegerOr("Colors", params.colors);
  const Object bits = GetEntry(entries, "BitsPerComponent", "BPC", options);
  if (!bits.IsNull()) params.bits_per_component = bits.AsInteger();
  return New<PredictorDataBlockStream>(source->Context(), source, params);
}

// For filters that take no parameters. Whatever the dictionary gives is ignored without a check of
// its type; the unused arguments are there to fit `FilterTableEntry::make`.
template <class Filter>
StreamRef MakePlain(const StreamRef& source, const Object&, const FilterOptions&) {
  return New<Filter>(source->Context(), source);
}

StreamRef MakeFlate(const StreamRef& source, const Object& parameters, const FilterOptions& options) {
  const Dictionary entries = AsParameters(parameters);
  // The writer applied the predictor before compressing, so it is undone last, on what the
  // decompressor yields.
  return ApplyPredictor(New<ZlibDataBlockStream>(source->Context(), source), entries, options);
}

StreamRef MakeLzw(const StreamRef& source, const Object& parameters, const FilterOptions& options) {
  const Dictionary entries = AsParameters(parameters);
  // An absent entry counts as 1. Any integer but 1 turns the early change off, so 0 and 2 have the
  // same effect.
  const bool early_change = entries.GetIntegerOr("EarlyChange", 1) == 1;
  return ApplyPredictor(New<LzwDataBlockStream>(source->Context(), source, early_change), entries, options);
}

// Each entry is optional and falls back on the value that `CCITTParams` starts with.
StreamRef MakeCCITT(const StreamRef& source, const Object& parameters, const FilterOptions&) {
  const Dictionary entries = AsParameters(parameters);
  CCITTParams params;
  params.k = entries.GetIntegerOr("K", params.k);
  params.end_of_line = entries.GetBooleanOr("EndOfLine", params.end_of_line);
  params.encoded_byte_align = entries.GetBooleanOr("EncodedByteAlign", params.encoded_byte_align);
  params.columns = entries.GetIntegerOr("Columns", params.columns);
  params.rows = entries.GetIntegerOr("Rows", params.rows);
  params.end_of_block = entries.GetBooleanOr("EndOfBlock", params.end_of_block);
  params.black_is_1 = entries.GetBooleanOr("BlackIs1", params.black_is_1);
  params.damaged_rows_before_error =
      entries.GetIntegerOr("DamagedRowsBeforeError", params.damaged_rows_before_error);
  return New<CCITTDataBlockStream>(source->Context(), source, params);
}

// Ties the two names of a filter to the function that wraps a source stream in its decoder.
struct FilterTableEntry {
  std::string_view name;
  std::string_view abbreviation;
  StreamRef (*make)(const StreamRef& source, const Object& parameters, const FilterOptions& options);
};

constexpr FilterTableEntry kFilters[] = {
    {"ASCIIHexDecode", "AHx", MakePlain<AsciiHexDataBlockStream>},
    {"ASCII85Decode", "A85", MakePlain<AS85DataBlockStream>},
    {"DCTDecode", "DCT", MakePlain<JPGDataBlockStream>},
    {"CCITTFaxDecode", "CCF", MakeCCITT},
    {"LZWDecode", "LZW", MakeLzw},
    {"FlateDecode", "Fl", MakeFlate},
    {"RunLengthDecode", "RL", MakePlain<RunLengthDataBlockStream>},
};

// The result refers to the static table and so stays valid. Without `abbreviations`, `Fl` is as
// unknown as any other word and raises `Unsupported`.
const FilterTableEntry& FindFilter(const pdf::store::Name& name, const FilterOptions& options) {
  for (const FilterTableEntry& entry : kFilters) {
    if (name == entry.name || (options.abbreviations && name == entry.abbreviation)) return entry;
  }
  ThrowError(name.Context(), RuntimeCode::Unsupported);
}

// One filter with its own parameters, which are null when the dictionary gives none.
struct FilterStep {
  pdf::store::Name filter;
  Object parameters;
};

/// The filters of a stream, in the order in which they apply to its raw data.
Vector<FilterStep> ReadFilterSteps(const Dictionary& dictionary, const FilterOptions& options) {
  AppContext& ctx = dictionary.Context();
  const Object filter = GetEntry(dictionary, "Filter", "F", options);
  const Object parameters = GetEntry(dictionary, "DecodeParms", "DP", options);
  Vector<FilterStep> steps(ctx);
  if (filter.IsArray()) {
    const Array names(filter);
    // Checked before any step is gathered, so that a huge array costs nothing and no chain gets
    // deep enough to exhaust the stack.
    if (names.Size() > kMaxFilters) ThrowError(ctx, RuntimeCode::LimitExceeded);
    // Parameters belong to filters by position, so the lists must match: two filters with a list
    // of one raise `Malformed`, while leaving the parameters out altogether is fine.
    Require(ctx, parameters.IsNull() || parameters.AsArray().Size() == names.Size());
    for (size_t i = 0; i < names.Size(); ++i) {
      steps.PushBack({names.GetName(i), parameters.IsNull() ? parameters : parameters.AsArray().Get(i)});
    }
  } else if (!filter.IsNull()) {
    // Writers that always list parameters give a single filter a list of one, often `[null]`.
    const bool listed = parameters.IsArray() && parameters.AsArray().Size() == 1;
    // For `/FlateDecode` with `[null]` this passes on the null, which `AsParameters` then reads as
    // no entries. A list of any other length is passed on as it stands.
    steps.PushBack({filter.AsName(), listed ? parameters.AsArray().Get(0) : parameters});
  }
  return steps;
}

}  // namespace

// Cuts the raw bytes out of the file and lays the filters over them. The range runs from the
// recorded offset up to, but not including, offset plus `Length`: 1000 and 50 give 1000 to 1050.
StreamRef OpenStreamData(const Object& stream, const FilterOptions& options) {
  AppContext& ctx = stream.Context();
  // An object without a store has no file behind it from which its data could be read.
  Require(ctx, stream.IsStream() && stream.Store());
  const Dictionary dictionary(stream);
  const int64_t start = stream.RawValue().AsDictionary(ctx).stream_offset;
  const int64_t end = start + dictionary.GetInteger("Length");
  const StoreRef raw = New<SubRangeDataStore>(ctx, stream.Store()->Data(), start, end);
  return ApplyFilters(New<DataStoreStream>(ctx, raw), dictionary, options);
}

StreamRef OpenRecurringStreamData(const Object& stream) {
  // Setting up the filters costs more than running them only while the data is short.
  constexpr int32_t kLongestKept = 2048;
  const Dictionary dictionary(stream);
  // Without a filter or decryption there is no work to save. `Length` is the encoded size, so 2048
  // bytes are still kept and 2049 are not, however far they expand. An object without a store also
  // goes this way and raises `Malformed` there.
  if (!stream.Store() || !dictionary.HasFilterOrDecrypter() ||
      dictionary.GetInteger("Length") > kLongestKept) {
    return OpenStreamData(stream);
  }
  // Each call gets a stream of its own, so that one reader's position does not disturb another's.
  return New<DataStoreStream>(stream.Context(), stream.Store()->GetDecodedData(dictionary));
}

// Builds the chain from the inside out: each step wraps the stream made so far, and the caller
// gets the outermost. With `[/ASCII85Decode /FlateDecode]`, the inflating stream reads from the
// ASCII85 one, which reads the decrypted raw data.
StreamRef ApplyFilters(const StreamRef& raw, const Dictionary& dictionary, const FilterOptions& options) {
  const Vector<FilterStep> steps = ReadFilterSteps(dictionary, options);
  const Decrypter* decrypter = dictionary.Decrypter();
  const auto is_crypt = [](const FilterStep& step) { return step.filter == kCryptFilter; };

  // Decryption comes first, unless a Crypt filter says where it belongs.
  StreamRef data = decrypter && std::ranges::none_of(steps, is_crypt) ? decrypter->DecryptStream(raw) : raw;
  for (const FilterStep& step : steps) {
    // A Crypt step decrypts at its own place in the chain, so filters listed before it work on
    // data that is still encrypted.
    data = decrypter && is_crypt(step)
               ? decrypter->CryptFilterStream(data, step.parameters)
               : FindFilter(step.filter, options).make(data, step.parameters, options);
  }
  return data;
}

}  // namespace qv::data_io
