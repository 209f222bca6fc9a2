#include "im/image_placement.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>

#include "im/image_sampler.h"
#include "im/inverse_mapping.h"
#include "im/raster_geometry.h"

namespace qv::im {
namespace {

constexpr int32_t kMaxDCTShift = 3;

int32_t ShiftRightUp(int32_t value, int32_t shift) {
  return static_cast<int32_t>((value + (int64_t{1} << shift) - 1) >> shift);
}

Matrix ForSamplesReducedBy(int32_t shift, const Matrix& m) {
  const int32_t size = 1 << shift;
  return {m.a * size, m.b * size, m.c * size, m.d * size, m.e, m.f};
}

/// The samples that can show within `visible`, with some to spare for the anti-aliased edge.
IntRect VisibleSamples(const IntRect& image, const Matrix& matrix, const IntRect& visible) {
  if (visible.IsEmpty() || !MatrixInverseRangeOK(matrix) || !TryMatrixInverse(matrix)) return {};
  const int32_t margin = std::max(1, MatrixScaleFactors(matrix).major.Floor());
  const auto [xs, ys] = InverseMapping(matrix).MapCorners(RectInset(visible, -margin, -margin));
  const auto [left, right] = std::ranges::minmax(xs);
  const auto [top, bottom] = std::ranges::minmax(ys);
  return IntersectRect(image, {TruncateToInt32(std::floor(left)), TruncateToInt32(std::floor(top)),
                               TruncateToInt32(std::ceil(right)), TruncateToInt32(std::ceil(bottom))});
}

/// With a whole kernel to spare, a strip is filtered just as the whole image is: no tap meets the edge of
/// what was decoded, and no strip is too narrow for the kernel.
IntRect WithRoomForFilter(const IntRect& samples, const ImagePlacement& placement) {
  const IntRect kernel = SampledSourceRect({}, FilterMode::Box, SamplerScaleFromMatrix(placement.matrix));
  const int32_t room = Saturate32(int64_t{kernel.Width()} << placement.reduction_shift);
  return IntersectRect(RectInset(samples, -room, -room), {0, 0, placement.width, placement.height});
}

/// Widens a range to multiples of `unit` or to the image's end, so that no block is averaged from a part.
void Align(int32_t& start, int32_t& end, int64_t unit, int32_t size) {
  start -= static_cast<int32_t>(start % unit);
  end = static_cast<int32_t>(std::min<int64_t>((end + unit - 1) / unit * unit, size));
}

}  // namespace

IntRect ImagePlacement::ReducedSamples() const {
  const int32_t x0 = samples.x0 >> reduction_shift;
  const int32_t y0 = samples.y0 >> reduction_shift;
  return {x0, y0, x0 + ShiftRightUp(samples.Width(), reduction_shift),
          y0 + ShiftRightUp(samples.Height(), reduction_shift)};
}

Matrix ImageUnitMatrix(const Matrix& matrix, int32_t width, int32_t height) {
  // An error here is multiplied by the image's size, so the quotients are rounded.
  const auto per = [](Fixed16_16 extent, double count) { return RoundToFixed(extent.ToDouble() / count); };
  return {per(matrix.a, width),
          per(matrix.b, width),
          per(matrix.c, -height),
          per(matrix.d, -height),
          FixedAddSat(matrix.e, matrix.c),
          FixedAddSat(matrix.f, matrix.d)};
}

int32_t ImageReduction(const Matrix& sample_matrix) {
  return std::max(1, (1_fx / MatrixScaleFactors(sample_matrix).major).Floor());
}

ImagePlacement PlaceImage(const ImageFormat& image, const Matrix& matrix, const IntRect& clip) {
  const Matrix sample_matrix = ImageUnitMatrix(matrix, image.width, image.height);
  const int32_t shift = HighestBit(ImageReduction(sample_matrix));

  ImagePlacement placement;
  placement.dct_shift = image.can_scale_dct ? std::min(shift, kMaxDCTShift) : 0;
  placement.width = ShiftRightUp(image.width, placement.dct_shift);
  placement.height = ShiftRightUp(image.height, placement.dct_shift);
  placement.reduction_shift = shift - placement.dct_shift;
  placement.matrix = ForSamplesReducedBy(shift, sample_matrix);

  // The unit square is mapped, since an image may have more samples than 16.16 can count.
  const IntRect visible = IntersectRect(TransformIntRect({0, 0, 1, 1}, matrix), clip);
  IntRect samples = VisibleSamples({0, 0, placement.width, placement.height},
                                   ForSamplesReducedBy(placement.dct_shift, sample_matrix), visible);
  if (samples.IsEmpty()) return placement;
  samples = WithRoomForFilter(samples, placement);
  const int64_t block = int64_t{1} << placement.reduction_shift;
  Align(samples.x0, samples.x1, std::lcm(CHAR_BIT, image.bits_per_pixel * block) / image.bits_per_pixel,
        placement.width);
  Align(samples.y0, samples.y1, block, placement.height);
  placement.samples = samples;
  return placement;
}

}  // namespace qv::im
