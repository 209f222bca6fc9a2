#include "im/area_image_sampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "im/inverse_mapping.h"
#include "im/raster_geometry.h"
#include "runtime/vectorize.h"

namespace qv::im {
namespace {

using Taps = area_image_sampler::Taps;
using ColorLanes = area_image_sampler::ColorLanes;

/// How many source pixels a device pixel that spans `step` of them can touch; one where it takes the
/// nearest.
int32_t FootprintSize(double step) {
  const double extent = std::abs(step);
  return extent > 1 ? static_cast<int32_t>(std::ceil(extent)) + 1 : 1;
}

/// The source pixel under `position`, within [lo, hi).
int32_t NearestPixel(double position, int32_t lo, int32_t hi) {
  return static_cast<int32_t>(
      std::clamp(std::floor(position), static_cast<double>(lo), static_cast<double>(hi - 1)));
}

/// The taps of the device pixels [start, end), whose centres lie at origin + i·step, within the source pixels
/// [lo, hi), which must be no fewer than a footprint. A footprint is placed wholly within them, any taps that
/// it does not need at one end. Each pixel's taps follow from its own index alone, so that they do not
/// depend on the band that is drawn.
Taps MakeTaps(TransientHeap& heap, double origin, double step, int32_t start, int32_t end, int32_t lo,
              int32_t hi) {
  const int32_t count = end - start;
  const int32_t size = FootprintSize(step);
  const Taps taps{.count = size,
                  .first = heap.NewArray<int32_t>(count),
                  .weights = heap.NewArray<uint16_t>(static_cast<size_t>(count) * size, 0)};
  const double half = std::abs(step) / 2;
  for (int32_t i = 0; i < count; ++i) {
    const double centre = origin + (start + i) * step;
    const double from = std::max(centre - half, static_cast<double>(lo));
    const double to = std::min(centre + half, static_cast<double>(hi));
    uint16_t* weights = &taps.weights[static_cast<size_t>(i) * size];
    if (size == 1 || to <= from) {
      const int32_t nearest = NearestPixel(centre, lo, hi);
      taps.first[i] = std::min(nearest, hi - size);
      weights[nearest - taps.first[i]] = Taps::kWhole;
      continue;
    }
    const auto first = static_cast<int32_t>(std::floor(from));
    const auto last = static_cast<int32_t>(std::ceil(to));
    taps.first[i] = std::min(first, hi - size);
    uint16_t* const shares = weights + (first - taps.first[i]);
    int32_t total = 0;
    int32_t heaviest = 0;
    for (int32_t k = 0; k < last - first; ++k) {
      const double covered = std::min(to, first + k + 1.0) - std::max(from, static_cast<double>(first + k));
      shares[k] = static_cast<uint16_t>(std::lround(covered / (to - from) * Taps::kWhole));
      total += shares[k];
      if (shares[k] > shares[heaviest]) heaviest = k;
    }
    shares[heaviest] = static_cast<uint16_t>(shares[heaviest] + Taps::kWhole - total);
  }
  return taps;
}

// Weights that add up to `kWhole` on each axis keep a sum over one axis within 16 bits, and over both within
// 24. A sum over both is rounded once; or, for colours, a sum over one is rounded to a level first, so that
// the second fits 16 bits too.
constexpr uint32_t kHalf = uint32_t{1} << (2 * Taps::kWeightBits - 1);
constexpr int kSumShift = 2 * Taps::kWeightBits;

/// A sum over one axis is below 2^16 even once rounded, so that this keeps to the sum's own width.
template <typename T>
constexpr T Level(T sum) {
  return static_cast<T>(static_cast<T>(sum + Taps::kWhole / 2) >> Taps::kWeightBits);
}

/// A level where the output holds bytes, else the sum.
template <typename Out>
constexpr bool kToLevels = sizeof(Out) == 1;

/// out[i] = Σ weights[j]·lines[j][i], or that rounded to a level, in one pass over the samples.
template <int kLines, typename Out>
[[gnu::always_inline]] inline void WeighLinesAtOnce(std::span<Out> out, const uint8_t* const* lines,
                                                    const uint16_t* weights) {
  if constexpr (kToLevels<Out>) {
    // Two samples to a lane, the even one weighed from its low byte and the odd one from its high byte, so
    // that no sample moves: the even levels go back to the low bytes and the odd ones to the high bytes.
    using Samples = uint8_t __attribute__((vector_size(32)));
    using Lanes = uint16_t __attribute__((vector_size(sizeof(Samples))));
    const auto weigh = [&](size_t i) {
      Lanes even = uint16_t{Taps::kWhole / 2} - Lanes{};
      Lanes odd = even;
      for (int j = 0; j < kLines; ++j) {
        Lanes samples;
        std::memcpy(&samples, lines[j] + i, sizeof samples);
        even += (samples & 0xff) * weights[j];
        odd += (samples >> 8) * weights[j];
      }
      const Lanes levels = (even >> 8) | (odd & 0xff00);
      std::memcpy(&out[i], &levels, sizeof levels);
    };
    if (out.size() >= sizeof(Samples)) {
      for (size_t i = 0; i + sizeof(Samples) < out.size(); i += sizeof(Samples)) weigh(i);
      // The last samples, some perhaps again.
      return weigh(out.size() - sizeof(Samples));
    }
  }
  for (size_t i = 0; i < out.size(); ++i) {
    auto total = static_cast<uint16_t>(lines[0][i] * weights[0]);
    for (int j = 1; j < kLines; ++j) total = static_cast<uint16_t>(total + lines[j][i] * weights[j]);
    out[i] = static_cast<Out>(kToLevels<Out> ? Level(total) : total);
  }
}

/// out[i] = Σ weights[j]·line_j[i], over lines that lie `line_stride` apart and whose samples lie side by
/// side; or that rounded to a level where `out` holds bytes. Taps of no weight at the end are left out.
template <typename Out>
QV_VECTORIZED void WeighPackedLines(std::span<Out> out, const uint8_t* line, ptrdiff_t line_stride,
                                    const uint16_t* weights, int32_t count) {
  while (count > 1 && weights[count - 1] == 0) --count;
  // A reduction by less than two, as the last step after the halvings is, weighs at most three lines, which
  // are read together; more take one pass over the sums for each.
  if (count <= 3) {
    const uint8_t* const lines[] = {line, line + line_stride, line + 2 * line_stride};
    switch (count) {
      case 1: return WeighLinesAtOnce<1>(out, lines, weights);
      case 2: return WeighLinesAtOnce<2>(out, lines, weights);
      default: return WeighLinesAtOnce<3>(out, lines, weights);
    }
  }
  // One pass over the sums for each line; levels are rounded from sums held a piece at a time.
  constexpr size_t kPiece = kToLevels<Out> ? 512 : SIZE_MAX;
  for (size_t start = 0; start < out.size(); start += kPiece) {
    uint16_t held[kToLevels<Out> ? kPiece : 1];
    const size_t length = std::min(kPiece, out.size() - start);
    uint16_t* sums = held;
    if constexpr (!kToLevels<Out>) sums = out.data() + start;
    for (int32_t j = 0; j < count; ++j) {
      const uint8_t* samples = line + j * line_stride + start;
      const uint16_t weight = weights[j];
      // One loop for each case, each of which vectorises.
      if (j == 0) {
        for (size_t i = 0; i < length; ++i) sums[i] = static_cast<uint16_t>(samples[i] * weight);
      } else {
        for (size_t i = 0; i < length; ++i) sums[i] = static_cast<uint16_t>(sums[i] + samples[i] * weight);
      }
    }
    if constexpr (kToLevels<Out>) {
      for (size_t i = 0; i < length; ++i) out[start + i] = static_cast<uint8_t>(Level(sums[i]));
    }
  }
}

using PixelBytes = uint8_t __attribute__((vector_size(4)));

/// For a turned colour image, where the samples along a line are a column's: the level of each channel of
/// each element, from the packed pixels of the `count` columns that lie side by side on its row.
QV_VECTORIZED void WeighPackedColumns(std::span<uint8_t> levels, const uint8_t* pixels, ptrdiff_t row_stride,
                                      const uint16_t* weights, int32_t count) {
  const auto put = [&](size_t i, const ColorLanes& total) {
    const PixelBytes level = __builtin_convertvector(Level(total), PixelBytes);
    std::memcpy(&levels[i], &level, kRGBChannels);
  };
  if (count == 3) {
    // The three pixels at once: their nine bytes, each by the weight of its pixel.
    using NineBytes = uint8_t __attribute__((vector_size(16)));
    using NineLanes = uint16_t __attribute__((vector_size(32)));
    const uint16_t w0 = weights[0], w1 = weights[1], w2 = weights[2];
    const NineLanes by_pixel = {w0, w0, w0, w1, w1, w1, w2, w2, w2, 0, 0, 0, 0, 0, 0, 0};
    for (size_t i = 0; i < levels.size(); i += kRGBChannels, pixels += row_stride) {
      NineBytes bytes{};
      std::memcpy(&bytes, pixels, 3 * kRGBChannels);
      const NineLanes products = __builtin_convertvector(bytes, NineLanes) * by_pixel;
      put(i, __builtin_shufflevector(products, products, 0, 1, 2, 9) +
                 __builtin_shufflevector(products, products, 3, 4, 5, 9) +
                 __builtin_shufflevector(products, products, 6, 7, 8, 9));
    }
    return;
  }
  for (size_t i = 0; i < levels.size(); i += kRGBChannels, pixels += row_stride) {
    ColorLanes total{};
    for (int32_t j = 0; j < count; ++j) {
      PixelBytes pixel{};
      std::memcpy(&pixel, pixels + j * kRGBChannels, kRGBChannels);
      total += __builtin_convertvector(pixel, ColorLanes) * weights[j];
    }
    put(i, total);
  }
}

/// What `WeighAcrossIntoLERGB` reads from a pixel's first element on, which holds its three taps.
constexpr size_t kWindowBytes = 16;
/// The lanes that it gives the weights of two taps of a column, or of one.
constexpr size_t kLanesOfTaps = 8;
__extension__ using Window = unsigned __int128;
using WindowPair = Window __attribute__((vector_size(2 * sizeof(Window))));
static_assert(sizeof(Window) == kWindowBytes);

/// Four colours' lanes side by side.
using QuadLanes = uint16_t __attribute__((vector_size(4 * sizeof(ColorLanes))));

/// The levels of the three channels of an element, and of the first of the next.
ColorLanes LoadLevels(const uint16_t* levels) {
  ColorLanes lanes;
  std::memcpy(&lanes, levels, sizeof lanes);
  return lanes;
}

}  // namespace

std::optional<area_image_sampler::Plan> area_image_sampler::PlanFor(const SamplerRequest& request,
                                                                    const IntRect& picture) {
  const Matrix& m = request.matrix;
  if (request.tile_step || !KeepsAxesAligned(m) || !TryMatrixInverse(m)) return std::nullopt;
  const bool turned = m.a == 0_fx;
  const InverseMapping inverse(m);
  const Vector2 centre = inverse.MapPixelCentre(0, 0);
  const Plan plan = turned
                        ? Plan{true, picture, centre.y, centre.x, inverse.PerColumn().y, inverse.PerRow().x}
                        : Plan{false, picture, centre.x, centre.y, inverse.PerColumn().x, inverse.PerRow().y};
  const bool reduces = std::abs(plan.per_column) > 1 || std::abs(plan.per_row) > 1;
  const int32_t along = turned ? picture.Height() : picture.Width();
  const int32_t across = turned ? picture.Width() : picture.Height();
  if (!reduces || FootprintSize(plan.per_column) > along || FootprintSize(plan.per_row) > across) {
    return std::nullopt;
  }
  return plan;
}

area_image_sampler::area_image_sampler(AppContext& ctx, TransientHeap& heap, const SamplerRequest& request,
                                       const Plan& plan)
    : base_image_sampler(ctx, heap, request, plan.picture),
      plan_(plan),
      along_(MakeTaps(heap, plan.along_origin, plan.per_column, Bounds().x0, Bounds().x1,
                      plan.turned ? plan.picture.y0 : plan.picture.x0,
                      plan.turned ? plan.picture.y1 : plan.picture.x1)),
      across_(MakeTaps(heap, plan.across_origin, plan.per_row, Bounds().y0, Bounds().y1,
                       plan.turned ? plan.picture.x0 : plan.picture.y0,
                       plan.turned ? plan.picture.x1 : plan.picture.y1)),
      weigh_across_(ChooseAcrossLoop(Output(), along_.count)),
      first_element_(0) {
  if (Bounds().IsEmpty()) return;
  const auto [lowest, highest] = std::ranges::minmax(along_.first);
  first_element_ = lowest;
  const int32_t channels = Output().layout.channels;
  for (int32_t& first : along_.first) first = (first - lowest) * channels;
  const size_t samples = static_cast<size_t>(highest - lowest + along_.count) * channels;
  const size_t columns = along_.first.size();
  if (weigh_across_ == WeighAcrossIntoLERGB) {
    levels_ = heap.NewArray<uint8_t>(samples + kWindowBytes, 0);
    // The weights of the first two taps of each column, each in the lanes of its three channels and none
    // in the fourth lane; then those of the third taps, with none in the next four lanes.
    tap_weights_ = heap.NewArray<uint16_t>(2 * columns * kLanesOfTaps, 0);
    for (size_t column = 0; column < columns; ++column) {
      const uint16_t* weights = &along_.weights[column * 3];
      uint16_t* lanes = &tap_weights_[column * kLanesOfTaps];
      std::fill_n(lanes, kRGBChannels, weights[0]);
      std::fill_n(lanes + 4, kRGBChannels, weights[1]);
      std::fill_n(lanes + columns * kLanesOfTaps, kRGBChannels, weights[2]);
    }
    return;
  }
  // Sums are read four at a time, one more than the last element has.
  sums_ = heap.NewArray<uint16_t>(samples + 1, 0);
  if (weigh_across_ == WeighAcrossOneChannel) {
    tap_weights_ = heap.NewArray<uint16_t>(along_.weights.size());
    for (size_t column = 0; column < columns; ++column) {
      for (int32_t tap = 0; tap < along_.count; ++tap) {
        tap_weights_[tap * columns + column] = along_.weights[column * along_.count + tap];
      }
    }
  }
}

void area_image_sampler::SampleRow(PixelRun run) {
  if (std::exchange(weighed_row_, run.y) != run.y && !SharesLines(run.y)) WeighLines(run.y);
  weigh_across_(*this, run);
}

bool area_image_sampler::SharesLines(int32_t y) const {
  if (weighed_lines_ == kEndOfRow) return false;
  const auto taps_of = [&](int32_t row) {
    return across_.weights.subspan(static_cast<size_t>(row - Bounds().y0) * across_.count, across_.count);
  };
  return across_.first[y - Bounds().y0] == across_.first[weighed_lines_ - Bounds().y0] &&
         std::ranges::equal(taps_of(y), taps_of(weighed_lines_));
}

void area_image_sampler::WeighLines(int32_t y) {
  weighed_lines_ = y;
  const size_t row = y - Bounds().y0;
  const int32_t first_line = across_.first[row];
  const uint16_t* weights = &across_.weights[row * across_.count];
  const PlaneLayout& layout = raster_.plane.layout;
  const int32_t channels = Output().layout.channels;
  const ptrdiff_t along = plan_.turned ? layout.row_stride : layout.pixel_stride;
  const ptrdiff_t between_lines = plan_.turned ? layout.pixel_stride : layout.row_stride;
  const uint8_t* start = plan_.turned ? raster_.plane.At(first_line, first_element_)
                                      : raster_.plane.At(first_element_, first_line);
  const auto weigh = [&]<typename Out>(std::span<Out> out) {
    if (along == channels && (channels == 1 || layout.step == 1)) {
      return WeighPackedLines(out, start, between_lines, weights, across_.count);
    }
    if constexpr (kToLevels<Out>) {
      if (between_lines == kRGBChannels && layout.step == 1) {
        return WeighPackedColumns(out, start, along, weights, across_.count);
      }
    }
    Out* sum = out.data();
    for (size_t element = 0; element < out.size() / channels; ++element) {
      for (int32_t channel = 0; channel < channels; ++channel) {
        const uint8_t* sample = start + element * along + channel * layout.step;
        uint32_t total = 0;
        for (int32_t j = 0; j < across_.count; ++j) total += weights[j] * sample[j * between_lines];
        *sum++ = static_cast<Out>(kToLevels<Out> ? Level(total) : total);
      }
    }
  };
  // What lies beyond the last element stays as it is.
  if (weigh_across_ == WeighAcrossIntoLERGB) return weigh(levels_.first(levels_.size() - kWindowBytes));
  weigh(sums_.first(sums_.size() - 1));
}

template <int kChannels, int kTaps>
void area_image_sampler::WeighAcross(const area_image_sampler& sampler, PixelRun run) {
  const PlaneDescriptor& out = sampler.Output();
  const int32_t channels = kChannels > 0 ? kChannels : out.layout.channels;
  const int32_t taps = kTaps > 0 ? kTaps : sampler.along_.count;
  // Locals, since a store through a byte pointer could change any field.
  const ptrdiff_t pixel_stride = out.layout.pixel_stride;
  const ptrdiff_t step = out.layout.step;
  const size_t column = run.x0 - sampler.Bounds().x0;
  const int32_t* first = &sampler.along_.first[column];
  const uint16_t* weights = &sampler.along_.weights[column * taps];
  const uint16_t* all_sums = sampler.sums_.data();
  uint8_t* pixel = out.At(run.x0, run.y);
  const ptrdiff_t length = run.Length();
  for (ptrdiff_t x = 0; x < length; ++x, weights += taps, pixel += pixel_stride) {
    const uint16_t* sums = all_sums + first[x];
    for (int32_t channel = 0; channel < channels; ++channel) {
      uint32_t total = kHalf;
      for (int32_t k = 0; k < taps; ++k) total += uint32_t{weights[k]} * sums[k * channels + channel];
      pixel[channel * step] = static_cast<uint8_t>(total >> kSumShift);
    }
  }
}

QV_VECTORIZED void area_image_sampler::WeighAcrossIntoLERGB(const area_image_sampler& sampler, PixelRun run) {
  using Windows = uint8_t __attribute__((vector_size(2 * sizeof(Window))));
  using Lanes = uint16_t __attribute__((vector_size(sizeof(Windows))));
  const size_t column = run.x0 - sampler.Bounds().x0;
  const int32_t* first = &sampler.along_.first[column];
  const size_t columns = sampler.along_.first.size();
  const uint16_t* first_two_weights = &sampler.tap_weights_[column * kLanesOfTaps];
  const uint16_t* third_weights = first_two_weights + columns * kLanesOfTaps;
  const uint8_t* levels = sampler.levels_.data();
  uint8_t* pixel = sampler.Output().LERGBPixelAt(run.x0, run.y);
  const ptrdiff_t length = run.Length();
  // The weighed taps of pixels x and x + 1, one in each half: in its first four lanes the first and the
  // third tap's channels, in the next four the second's. It returns through a reference, as a wide vector
  // cannot be returned without AVX.
  const auto weigh = [&](Lanes& products, ptrdiff_t x) {
    // Built from two halves as wide as a window, which load straight into the halves of a register.
    Window near, far;
    std::memcpy(&near, levels + first[x], sizeof near);
    std::memcpy(&far, levels + first[x + 1], sizeof far);
    const auto pair = reinterpret_cast<Windows>(WindowPair{near, far});
    // The lanes of each half: the first two taps' channels in their low bytes, a tap in each four lanes,
    // and the third's in the high bytes of the first three. The fourth lane of each tap has no weight.
    const auto taps = reinterpret_cast<Lanes>(
        __builtin_shufflevector(pair, pair, 0, 6, 1, 7, 2, 8, 0, 0, 3, 0, 4, 0, 5, 0, 0, 0, 16, 22, 17, 23,
                                18, 24, 16, 16, 19, 16, 20, 16, 21, 16, 16, 16));
    const Lanes low = taps & 0xff;
    const Lanes high = taps >> 8;
    Lanes first_two, third;
    std::memcpy(&first_two, first_two_weights + x * kLanesOfTaps, sizeof first_two);
    std::memcpy(&third, third_weights + x * kLanesOfTaps, sizeof third);
    products = low * first_two + high * third;
  };
  // Pixels x to x + 3, blue, green and red each, and four bytes more.
  const auto colors_at = [&](Window& colors, ptrdiff_t x) {
    Lanes near, far;
    weigh(near, x);
    weigh(far, x + 2);
    // Pixels x and x + 2 in the first half, x + 1 and x + 3 in the second, each the sum of its two parts.
    const Lanes total =
        __builtin_shufflevector(near, far, 0, 1, 2, 3, 16, 17, 18, 19, 8, 9, 10, 11, 24, 25, 26, 27) +
        __builtin_shufflevector(near, far, 4, 5, 6, 7, 20, 21, 22, 23, 12, 13, 14, 15, 28, 29, 30, 31) +
        Taps::kWhole / 2;
    // A level is the high byte of its lane once rounded.
    const auto bytes = reinterpret_cast<Windows>(total);
    colors = reinterpret_cast<Window>(
        __builtin_shufflevector(bytes, bytes, 5, 3, 1, 21, 19, 17, 13, 11, 9, 29, 27, 25, 7, 15, 23, 31));
  };
  Window colors;
  ptrdiff_t x = 0;
  for (; x + 6 <= length; x += 4, pixel += 4 * kRGBChannels) {
    colors_at(colors, x);
    // The four bytes more go to the next two pixels, which are written later.
    std::memcpy(pixel, &colors, sizeof colors);
  }
  if (length >= 4) {
    // The rest, the last four pixels some perhaps again, with nothing written beyond them.
    const auto put = [&](ptrdiff_t at) {
      colors_at(colors, at);
      std::memcpy(pixel + (at - x) * kRGBChannels, &colors, 4 * kRGBChannels);
    };
    if (x + 4 < length) put(x);
    return put(length - 4);
  }
  for (; x < length; ++x, pixel += kRGBChannels) {
    const uint8_t* taps = levels + first[x];
    const uint16_t* tap_weights = &sampler.along_.weights[(column + x) * 3];
    for (int32_t channel = 0; channel < kRGBChannels; ++channel) {
      uint32_t total = Taps::kWhole / 2;
      for (int32_t tap = 0; tap < 3; ++tap) {
        total += uint32_t{tap_weights[tap]} * taps[tap * kRGBChannels + channel];
      }
      pixel[kRGBChannels - 1 - channel] = static_cast<uint8_t>(total >> Taps::kWeightBits);
    }
  }
}

QV_VECTORIZED void area_image_sampler::WeighAcrossOneChannel(const area_image_sampler& sampler,
                                                              PixelRun run) {
  using Taps8 = uint16_t __attribute__((vector_size(8 * sizeof(uint16_t))));
  using Sums8 = uint32_t __attribute__((vector_size(8 * sizeof(uint32_t))));
  using Bytes8 = uint8_t __attribute__((vector_size(8)));
  using Bytes32 = uint8_t __attribute__((vector_size(sizeof(Sums8))));
  const size_t columns = sampler.along_.first.size();
  const size_t column = run.x0 - sampler.Bounds().x0;
  const int32_t* first = &sampler.along_.first[column];
  const uint16_t* const weights = sampler.tap_weights_.data() + column;
  const uint16_t* all_sums = sampler.sums_.data();
  uint8_t* pixel = sampler.Output().At(run.x0, run.y);
  const ptrdiff_t length = run.Length();
  ptrdiff_t x = 0;
  for (; x + 8 <= length; x += 8, pixel += 8) {
    // The four sums from each pixel's first, eight pixels over, and then one tap of each pixel.
    const auto sums_at = [&](ptrdiff_t i) { return LoadLevels(all_sums + first[x + i]); };
    const auto pair_at = [&](ptrdiff_t i) {
      return __builtin_shufflevector(sums_at(i), sums_at(i + 1), 0, 1, 2, 3, 4, 5, 6, 7);
    };
    const QuadLanes left = __builtin_shufflevector(pair_at(0), pair_at(2), 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10,
                                                   11, 12, 13, 14, 15);
    const QuadLanes right = __builtin_shufflevector(pair_at(4), pair_at(6), 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10,
                                                    11, 12, 13, 14, 15);
    const Taps8 taps[] = {
        __builtin_shufflevector(left, right, 0, 4, 8, 12, 16, 20, 24, 28),
        __builtin_shufflevector(left, right, 1, 5, 9, 13, 17, 21, 25, 29),
        __builtin_shufflevector(left, right, 2, 6, 10, 14, 18, 22, 26, 30)};
    Sums8 total = kHalf - Sums8{};
    for (int tap = 0; tap < 3; ++tap) {
      Taps8 weight;
      std::memcpy(&weight, weights + tap * columns + x, sizeof weight);
      total += __builtin_convertvector(taps[tap], Sums8) * __builtin_convertvector(weight, Sums8);
    }
    // Each sum is below 2^24, so its level is its third byte.
    const auto bytes = reinterpret_cast<Bytes32>(total);
    const Bytes8 levels = __builtin_shufflevector(bytes, bytes, 2, 6, 10, 14, 18, 22, 26, 30);
    std::memcpy(pixel, &levels, sizeof levels);
  }
  for (; x < length; ++x) {
    const uint16_t* sums = all_sums + first[x];
    uint32_t total = kHalf;
    for (int tap = 0; tap < 3; ++tap) total += uint32_t{weights[tap * columns + x]} * sums[tap];
    *pixel++ = static_cast<uint8_t>(total >> kSumShift);
  }
}

area_image_sampler::AcrossLoop area_image_sampler::ChooseAcrossLoop(const PlaneDescriptor& out,
                                                                    int32_t taps) {
  if (out.layout.IsLERGB() && taps == 3) return WeighAcrossIntoLERGB;
  if (out.layout.channels == 1 && out.layout.pixel_stride == 1 && taps == 3) return WeighAcrossOneChannel;
  constexpr AcrossLoop kLoops[2][3] = {{WeighAcross<1, 1>, WeighAcross<1, 2>, WeighAcross<1, 3>},
                                       {WeighAcross<3, 1>, WeighAcross<3, 2>, WeighAcross<3, 3>}};
  const int32_t channels = out.layout.channels;
  if ((channels != 1 && channels != kRGBChannels) || taps > 3) return WeighAcross<0, 0>;
  return kLoops[channels == kRGBChannels][taps - 1];
}

}  // namespace qv::im
