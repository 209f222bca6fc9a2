/*
 * Reads the parameters of CIE-based colour spaces from PDF dictionaries and hands them to the
 * color library, which makes the spaces. The calibrated families are built from numbers, with
 * defaults for the entries that may be left out, while an ICCBased stream is parsed as a profile
 * and then checked against its own dictionary. Nothing is cached here, so each call builds anew.
 */
#include "pdf/pdfcolor/cie_based_spaces.h"

#include <utility>

#include "color/icc_parser.h"
#include "color/synthetic_spaces.h"
#include "data_io/data_store_from_stream.h"
#include "pdf/store/stream_data.h"

namespace qv::pdf::pdfcolor {
namespace {

using color::Tristimulus;

Tristimulus ReadThree(const store::Array& array, size_t first = 0) {
  return {array.GetFixed(first), array.GetFixed(first + 1), array.GetFixed(first + 2)};
}

// The fallback stands in for an absent array only; an array that is present is read for all three
// numbers.
Tristimulus ReadThreeOr(const Optional<store::Array>& array, const Tristimulus& fallback, size_t first = 0) {
  return array ? ReadThree(*array, first) : fallback;
}

color::CalRGBParameters ReadCalRGB(const store::Dictionary& dictionary, const Tristimulus& white,
                                   const Tristimulus& black) {
  const Tristimulus gammas = ReadThreeOr(dictionary.GetOptionalArray("Gamma"), {1_fx, 1_fx, 1_fx});
  const Optional<store::Array> matrix = dictionary.GetOptionalArray("Matrix");
  std::array<Tristimulus, 3> colorants = color::ColorMatrix::Identity().rows;
  // Matrix holds three numbers for each colorant, so colorant 1 is read from places 3, 4 and 5.
  // Without a Matrix each colorant keeps its row of the identity.
  for (size_t i = 0; i < colorants.size(); ++i) colorants[i] = ReadThreeOr(matrix, colorants[i], 3 * i);
  return {.white = white, .black = black, .colorants = colorants, .gammas = gammas, .adapt_to_d50 = true};
}

color::LabRanges ReadLabRanges(const store::Dictionary& dictionary, bool sixteen_bit) {
  const Optional<store::Array> range = dictionary.GetOptionalArray("Range");
  color::LabRanges ranges = color::kDefaultLabRanges;
  // Range gives limits for a* and b* alone, so the first two entries, those of L*, keep their
  // defaults.
  const std::span<Fixed16_16> chroma_limits = std::span(ranges).subspan(2);
  for (size_t i = 0; i < chroma_limits.size(); ++i) {
    if (range) chroma_limits[i] = range->GetFixed(i);
    // Default limits are halved as well as given ones: a Range entry of -128 becomes -64.
    if (sixteen_bit) chroma_limits[i] = chroma_limits[i] / 2;
  }
  return ranges;
}

}  // namespace

color::ICCColorSpaceRef BuildCalColorSpace(const store::Dictionary& dictionary, CalFamily family,
                                           bool sixteen_bit) {
  AppContext& ctx = dictionary.Context();
  // WhitePoint is read as a required entry, while BlackPoint may be left out.
  const Tristimulus white = ReadThree(dictionary.GetArray("WhitePoint"));
  const Tristimulus black = ReadThreeOr(dictionary.GetOptionalArray("BlackPoint"), {});
  if (family == CalFamily::CalGray) {
    // Gamma is a single number for CalGray, unlike the array of three that CalRGB reads.
    return color::MakeCalGrayColorSpace(ctx, white, black, dictionary.GetFixedOr("Gamma", 1_fx));
  }
  if (family == CalFamily::CalRGB)
    return color::MakeCalRGBColorSpace(ctx, ReadCalRGB(dictionary, white, black));
  return color::MakeLabColorSpace(ctx, white, ReadLabRanges(dictionary, sixteen_bit));
}

color::ICCColorSpaceRef BuildICCBasedColorSpace(const store::Dictionary& stream) {
  AppContext& ctx = stream.Context();
  color::ICCColorSpaceRef space =
      color::ParseICCProfile(ctx, New<data_io::DataStoreFromStream>(ctx, data_io::OpenStreamData(stream)));
  // The comparison heeds the sign, so a negative N cannot match by turning into a large unsigned
  // number.
  Require(ctx, std::cmp_equal(stream.GetInteger("N"), space->ComponentCount()));
  if (const Optional<store::Array> range = stream.GetOptionalArray("Range")) {
    space->SetRanges(range->ToFixedVector().Span());
  }
  return space;
}

}  // namespace qv::pdf::pdfcolor
