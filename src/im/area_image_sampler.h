// The image sampler that reduces by area: each device pixel the average of the source pixels that it covers.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "im/image_sampler.h"

namespace qv::im {

/// Reduces a picture under a matrix that keeps the axes, upright or turned by a quarter: each device pixel is
/// the average of the source pixels that it covers, weighed by how much of each it covers. No source row or
/// column is passed over, so a stroke one pixel wide stays in sight at every reduction, only paler. Along an
/// axis that is enlarged each device pixel takes the source pixel under its centre, as `nn_image_sampler`
/// does. Samples never leave the picture: a device pixel that overhangs it averages the part that it covers.
class area_image_sampler final : public base_image_sampler {
 public:
  /// How the device's rows and columns meet the source. Its lines are the rows of the raster under an upright
  /// matrix and its columns under a quarter turn; its elements are the pixels along a line.
  struct Plan {
    bool turned;
    IntRect picture;
    /// In source pixels: where the centre of device pixel (0, 0) lies along the lines and across them, and
    /// how far one device column moves it along, one device row across.
    double along_origin;
    double across_origin;
    double per_column;
    double per_row;
  };

  /// Nothing if the sampler does not suit the request: the matrix must keep the axes and reduce along one of
  /// them at least, and the picture must be no smaller than a device pixel's footprint.
  static std::optional<Plan> PlanFor(const SamplerRequest& request, const IntRect& picture);

  area_image_sampler(AppContext& ctx, TransientHeap& heap, const SamplerRequest& request, const Plan& plan);

  /// The levels of the three channels of a colour, and a fourth lane that is not used.
  using ColorLanes = uint16_t __attribute__((vector_size(4 * sizeof(uint16_t))));

  /// Where the device pixels of a row or a column take their samples along one axis of the source.
  struct Taps {
    static constexpr int kWeightBits = 8;
    static constexpr int32_t kWhole = 1 << kWeightBits;

    int32_t count = 1;            ///< For each device pixel, some perhaps of no weight.
    std::span<int32_t> first;     ///< The first source pixel of each device pixel.
    std::span<uint16_t> weights;  ///< `count` for each device pixel, adding up to `kWhole`.
  };

 private:
  using AcrossLoop = void (*)(const area_image_sampler& sampler, PixelRun run);

  void SampleRow(PixelRun run) override;
  /// Weighs the source lines under device row y into one sum for each channel of each element.
  void WeighLines(int32_t y);
  /// Whether row y weighs the same lines alike as the row whose sums are held, as rows of an enlargement do.
  bool SharesLines(int32_t y) const;

  template <int kChannels, int kTaps>
  static void WeighAcross(const area_image_sampler& sampler, PixelRun run);
  /// The usual case, a colour image reduced less than threefold, four pixels at a time.
  static void WeighAcrossIntoLERGB(const area_image_sampler& sampler, PixelRun run);
  /// The same for a grey image or a mask, eight pixels at a time.
  static void WeighAcrossOneChannel(const area_image_sampler& sampler, PixelRun run);
  static AcrossLoop ChooseAcrossLoop(const PlaneDescriptor& out, int32_t taps);

  const Plan plan_;
  /// For the columns of the bounds; each `first` counts samples of the sums, or of the levels, from those of
  /// `first_element_`.
  const Taps along_;
  const Taps across_;  ///< For the rows of the bounds.
  const AcrossLoop weigh_across_;

  int32_t first_element_;  ///< The first element that a device pixel of the bounds reads.
  /// For each channel of each element from `first_element_` on, and one more: sums over the lines.
  std::span<uint16_t> sums_;
  /// For `WeighAcrossIntoLERGB` in place of the sums: their levels, and sixteen bytes more.
  std::span<uint8_t> levels_;
  /// The weights of `along_` laid out for the loops of three taps: for `WeighAcrossOneChannel` those of the
  /// first tap for every column of the bounds, then the second's, then the third's; for
  /// `WeighAcrossIntoLERGB` eight lanes for the first two taps of every column, then eight for the third.
  std::span<uint16_t> tap_weights_;
  int32_t weighed_row_ = kEndOfRow;     ///< The row that the output holds.
  int32_t weighed_lines_ = kEndOfRow;   ///< The row whose sums are held.
};

}  // namespace qv::im
