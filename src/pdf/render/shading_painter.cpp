#include "pdf/render/shading_painter.h"

#include "pdf/pdfcolor/color_space_factory.h"
#include "pdf/render/shading_function.h"

namespace qv::pdf::render {
namespace {

enum class ShadingType : int32_t { FunctionBased = 1, Axial = 2, Radial = 3, TensorPatchMesh = 7 };

/// A shading dictionary, but for its geometry.
class ShadingRecord {
 public:
  ShadingRecord(const ShadingRenderContext& context, const store::Dictionary& shading, ShadingUse use);
  ShadingRecord(const ShadingRecord&) = delete;

  const im::SmoothShade& Shade() const { return shade_; }

 private:
  void ReadColors(const ShadingRenderContext& context, const store::Dictionary& shading, ShadingUse use);

  Optional<pdfssdetail::PDFSmoothShadeFunction> function_;
  Vector<Fixed16_16> background_;
  im::SmoothShade shade_;
};

ShadingRecord::ShadingRecord(const ShadingRenderContext& context, const store::Dictionary& shading,
                             ShadingUse use)
    : background_(shading.Context()), shade_{.matrix = context.matrix} {
  ReadColors(context, shading, use);
  if (const auto bbox = shading.GetOptionalArray("BBox")) {
    const FixedRect box = bbox->ToRectangle();
    const FixedPoint origin = Narrow(context.origin);
    shade_.bbox = {box.x0 - origin.x, box.y0 - origin.y, box.x1 - origin.x, box.y1 - origin.y};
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
  if (!colors.space || colors.is_none) return;
  const size_t component_count = colors.ComponentCount();

  if (const store::Object function = shading.Get("Function"); !function.IsNull()) {
    shade_.function = &function_.Set(function, component_count);
  }
  Require(ctx, shade_.function || component_count == 1);

  if (use == ShadingUse::Pattern && shading.Has("Background")) {
    const store::Array background = shading.GetArray("Background");
    for (size_t i = 0; i < component_count; ++i) background_.PushBack(background.GetFixed(i));
    shade_.background = background_.Span();
  }
  shade_.converter = &colors.space->MakeFixedConverter(context.scope.OutputSpace(), context.scope.intent);
}

/// A point of shading space, less the origin, which keeps its value.
FixedPoint ReadPoint(const store::Array& coords, size_t index, WidePoint origin) {
  return Narrow(WidePoint{coords.GetWide(index), coords.GetWide(index + 1)} - origin);
}

im::AxialShadingParams ReadAxialShading(const store::Array& coords, WidePoint origin) {
  return {ReadPoint(coords, 0, origin), ReadPoint(coords, 2, origin)};
}

im::RadialShadingParams ReadRadialShading(const store::Array& coords, WidePoint origin) {
  return {ReadPoint(coords, 0, origin), coords.GetFixed(2), ReadPoint(coords, 3, origin), coords.GetFixed(5)};
}

}  // namespace

im::RasterPainter* MakeShadingPainter(const ShadingRenderContext& context, const store::Dictionary& shading,
                                      ShadingUse use) {
  const auto type = static_cast<ShadingType>(shading.GetInteger("ShadingType"));
  Require(shading.Context(), type >= ShadingType::FunctionBased && type <= ShadingType::TensorPatchMesh);
  if (type != ShadingType::Axial && type != ShadingType::Radial) return nullptr;

  const ShadingRecord record(context, shading, use);
  const store::Array coords = shading.GetArray("Coords");
  if (type == ShadingType::Axial) {
    return &im::MakeAxialShadingPainter(context.walkers, context.band, record.Shade(),
                                        ReadAxialShading(coords, context.origin));
  }
  return &im::MakeRadialShadingPainter(context.walkers, context.band, record.Shade(),
                                       ReadRadialShading(coords, context.origin));
}

}  // namespace qv::pdf::render
