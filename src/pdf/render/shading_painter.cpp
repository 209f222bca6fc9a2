/*
 * Builds the colour source of an axial or radial shading from its dictionary. Coords are read
 * first, since they decide the ShadingFrame, a moved and scaled space in which the numbers fit
 * 16.16. ShadingRecord then reads colours, box, domain and extension, and the geometry is narrowed
 * through the same frame. Matrix, box and geometry must all use that one frame, or they would no
 * longer line up.
 */
#include "pdf/render/shading_painter.h"

#include "pdf/pdfcolor/color_space_factory.h"
#include "pdf/render/shading_function.h"

namespace qv::pdf::render {
namespace {

// Only the ends of the range and the two drawn types are named; types 4 to 6 still pass the range
// check.
enum class ShadingType : int32_t { FunctionBased = 1, Axial = 2, Radial = 3, TensorPatchMesh = 7 };

/// Shading space moved to a whole point and scaled down by 2 to the `shift`, so that the shading's numbers
/// fit 16.16 and the map from there to the device keeps an inverse in it.
class ShadingFrame {
 public:
  // The shift only grows: first until the coordinates fit, then until the map to the device can be
  // inverted. The second search stops early where the matrix would not fit at the next shift.
  ShadingFrame(const WideMatrix& matrix, WidePoint origin, const store::Array& coords, size_t count);

  Matrix ToDevice() const { return ToDevice(shift_); }
  // Points are moved and scaled.
  FixedPoint Narrow(WidePoint p) const { return {Length(p.x - origin_.x), Length(p.y - origin_.y)}; }
  // A length, such as a radius, is scaled but not moved.
  Fixed16_16 Length(WideFixed v) const { return Shifted(v, shift_).Narrow(); }

 private:
  /// Rounds to the nearest.
  static WideFixed Shifted(WideFixed v, int shift) {
    // Half of the divisor is added before the shift, so a raw 5 shifted by 1 becomes (5 + 1) >> 1
    // = 3. A shift of zero is kept apart because it would shift by -1.
    return shift == 0 ? v : WideFixed::FromRaw((v.raw + (int64_t{1} << (shift - 1))) >> shift);
  }
  Matrix ToDevice(int shift) const { return FramedMatrix(origin_, shift, matrix_).Narrow(); }

  // Held by reference, so the matrix must outlive the frame.
  const WideMatrix& matrix_;
  WidePoint origin_;
  int shift_ = 0;
};

ShadingFrame::ShadingFrame(const WideMatrix& matrix, WidePoint origin, const store::Array& coords,
                           size_t count)
    : matrix_(matrix), origin_(origin) {
  constexpr int kLargestShift = 30;
  // An axial shading's numbers are two points; a radial shading's, two circles that end in their radius.
  const size_t stride = count == 6 ? 3 : 2;
  // The largest distance of a coordinate from the origin, or the largest radius. A distance of
  // 100000 needs a shift of 2, since 50000 is still too large for 16.16 and 25000 fits.
  int64_t extent = 0;
  for (size_t i = 0; i < count; ++i) {
    // With six numbers the stride is 3, so 0 and 3 are x, 1 and 4 are y, and the radii at 2 and 5
    // have no origin taken off. With four, the points alternate x and y.
    const WideFixed offset = i % stride == 0 ? origin.x : i % stride == 1 ? origin.y : WideFixed{};
    extent = std::max(extent, std::abs((coords.GetWide(i) - offset).raw));
  }
  while (shift_ < kLargestShift && extent >> shift_ > kSaturatedMax) ++shift_;
  // A shading drawn very small has a map that 16.16 inverts only once it is scaled up.
  const auto invertible = [](const Matrix& m) { return MatrixInverseRangeOK(m) && TryMatrixInverse(m); };
  while (shift_ < kLargestShift && matrix.LinearPartFits(shift_ + 1) && !invertible(ToDevice())) ++shift_;
}

/// A shading dictionary, but for its geometry.
class ShadingRecord {
 public:
  ShadingRecord(const ShadingRenderContext& context, const store::Dictionary& shading, ShadingUse use,
                const ShadingFrame& frame);
  // The shade points into the function and background held here, so a copy would refer to the
  // original's members.
  ShadingRecord(const ShadingRecord&) = delete;

  // Good only while the record lives, because of those pointers.
  const im::SmoothShade& Shade() const { return shade_; }

 private:
  void ReadColors(const ShadingRenderContext& context, const store::Dictionary& shading, ShadingUse use);

  Optional<pdfssdetail::PDFSmoothShadeFunction> function_;
  Vector<Fixed16_16> background_;
  im::SmoothShade shade_;
};

ShadingRecord::ShadingRecord(const ShadingRenderContext& context, const store::Dictionary& shading,
                             ShadingUse use, const ShadingFrame& frame)
    : background_(shading.Context()), shade_{.matrix = frame.ToDevice()} {
  ReadColors(context, shading, use);
  // An absent entry leaves the shade's own default in place, here and for the two entries below.
  if (const auto bbox = shading.GetOptionalArray("BBox")) {
    const Rect<WideFixed> box = bbox->ToWideRectangle();
    // The corners go through the frame because the shade's matrix starts from the framed space,
    // not from shading space.
    const FixedPoint low = frame.Narrow({box.x0, box.y0});
    const FixedPoint high = frame.Narrow({box.x1, box.y1});
    shade_.bbox = {low.x, low.y, high.x, high.y};
  }
  if (const auto domain = shading.GetOptionalArray("Domain")) {
    shade_.t0 = domain->GetFixed(0);
    shade_.t1 = domain->GetFixed(1);
  }
  if (const auto extend = shading.GetOptionalArray("Extend")) {
    shade_.extend_start = extend->GetBoolean(0);
    shade_.extend_end = extend->GetBoolean(1);
  }
}

void ShadingRecord::ReadColors(const ShadingRenderContext& context, const store::Dictionary& shading,
                               ShadingUse use) {
  AppContext& ctx = shading.Context();
  const pdfcolor::ColorSpaceRecord colors = pdfcolor::ResolveColorSpace(
      ctx, shading.Get("ColorSpace"), context.scope.resources, context.scope.spaces);
  // Without a usable space the shade gets no function, background or converter.
  if (!colors.space || colors.is_none) return;
  const size_t component_count = colors.ComponentCount();

  if (const store::Object function = shading.Get("Function"); !function.IsNull()) {
    shade_.function = &function_.Set(function, component_count);
  }
  // One parameter cannot stand for several components by itself, so a shading without a function
  // needs a space of one component.
  Require(ctx, shade_.function || component_count == 1);

  // The shading operator ignores a background even if the dictionary has one.
  if (use == ShadingUse::Pattern && shading.Has("Background")) {
    const store::Array background = shading.GetArray("Background");
    for (size_t i = 0; i < component_count; ++i) background_.PushBack(background.GetFixed(i));
    shade_.background = background_.Span();
  }
  shade_.converter = &colors.space->MakeFixedConverter(context.scope.OutputSpace(), context.scope.intent);
}

// Coords hold x and y of the start, then of the end, so the points begin at 0 and 2.
im::AxialShadingParams ReadAxialShading(const store::Array& coords, const ShadingFrame& frame) {
  const auto point = [&](size_t i) { return frame.Narrow({coords.GetWide(i), coords.GetWide(i + 1)}); };
  return {point(0), point(2)};
}

// Each circle takes three numbers, x, y and radius, so the second begins at 3 and its radius is at
// 5.
im::RadialShadingParams ReadRadialShading(const store::Array& coords, const ShadingFrame& frame) {
  const auto point = [&](size_t i) { return frame.Narrow({coords.GetWide(i), coords.GetWide(i + 1)}); };
  return {point(0), frame.Length(coords.GetWide(2)), point(3), frame.Length(coords.GetWide(5))};
}

}  // namespace

im::RasterPainter* MakeShadingPainter(const ShadingRenderContext& context, const store::Dictionary& shading,
                                      ShadingUse use) {
  const auto type = static_cast<ShadingType>(shading.GetInteger("ShadingType"));
  // The cast accepts any integer, so the range is checked here before the type is used.
  Require(shading.Context(), type >= ShadingType::FunctionBased && type <= ShadingType::TensorPatchMesh);
  if (type != ShadingType::Axial && type != ShadingType::Radial) return nullptr;

  const store::Array coords = shading.GetArray("Coords");
  const ShadingFrame frame(context.matrix, context.origin, coords, type == ShadingType::Axial ? 4 : 6);
  const ShadingRecord record(context, shading, use, frame);
  if (type == ShadingType::Axial) {
    return &im::MakeAxialShadingPainter(context.walkers, context.band, record.Shade(),
                                        ReadAxialShading(coords, frame));
  }
  return &im::MakeRadialShadingPainter(context.walkers, context.band, record.Shade(),
                                       ReadRadialShading(coords, frame));
}

}  // namespace qv::pdf::render
