#pragma once

#include <array>
#include <cstdint>

#include "color/icc_color_space.h"
#include "pdf/content/color_space_resolver.h"
#include "pdf/pdfcolor/cie_based_spaces.h"
#include "pdf/store/representation_cache.h"

namespace qv::pdf::pdfcolor {

enum class DeviceFamily : uint8_t { Gray, RGB, CMYK };

/// The colour spaces that a document's pages share. Making a context costs nothing: each space is built when
/// it is first asked for, which may yield. The display and the device spaces then stay; the others are
/// cached.
class ColorSpaceContext final : public content::ColorSpaceResolver {
 public:
  explicit ColorSpaceContext(AppContext& ctx);

  /// The RGB space that pages are drawn in: the host's display profile, or else the phone's panel.
  const color::ICCColorSpaceRef& GetDisplayColorSpace();

  /// What a device family means where the resources do not say.
  const color::ICCColorSpaceRef& GetDefaultColorSpace(DeviceFamily family);

  /// As BuildCalColorSpace. The cache knows only the dictionary, so the first request decides the rest.
  color::ICCColorSpaceRef GetCalColorSpace(const store::Dictionary& dictionary, CalFamily family,
                                           bool sixteen_bit);

  /// As BuildICCBasedColorSpace.
  color::ICCColorSpaceRef GetICCBasedColorSpace(const store::Dictionary& stream);

  size_t CountImageComponents(AppContext& ctx, const store::Object& space,
                              const content::Resources& resources, int32_t bits_per_component) override;

 private:
  struct ColorSpaceProxy final : CacheValue {
    /// A token charge, so that purges take display lists first: a space is dear to build for its size.
    static constexpr size_t kCharge = 28;

    explicit ColorSpaceProxy(const color::ICCColorSpaceRef& built) : space(built) {}
    size_t MemorySize() const override { return kCharge; }

    color::ICCColorSpaceRef space;
  };

  AppContext& ctx_;
  color::ICCColorSpaceRef display_;
  std::array<color::ICCColorSpaceRef, 3> defaults_;
  store::RepresentationCacheBase<ColorSpaceProxy> calibrated_;
  store::RepresentationCacheBase<ColorSpaceProxy> icc_based_;
};

}  // namespace qv::pdf::pdfcolor
