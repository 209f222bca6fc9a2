#pragma once

#include <cstdint>
#include <string_view>

#include "pdf/content/resources.h"
#include "pdf/pdfcolor/color_space_context.h"
#include "pdf/pdfcolor/color_space_record.h"
#include "pdf/store/object.h"

// From the way a page names a colour space to a record of it.
//
// A name is a family or else a key of the resources' ColorSpace dictionary. DefaultGray, DefaultRGB and
// DefaultCMYK there replace the device families wherever these appear, unless they are broken. An ICCBased
// space whose profile cannot be parsed gives way to its Alternate, or to the device space of its N.
// Everything else that is wrong raises Malformed. Resolving reads the document, and so may yield.
//
//     TransientHeap::Frame frame(ctx.Arena());
//     const ColorSpaceRecord record = ResolveColorSpace(ctx, "DeviceCMYK", resources, spaces);
//     record.space->MakeFixedConverter(*spaces.GetDisplayColorSpace(), intent).ConvertColor(rgb, cmyk);

namespace qv::pdf::pdfcolor {

/// For the operand of cs and CS, and the families that g, rg and k imply.
ColorSpaceRecord ResolveColorSpace(AppContext& ctx, std::string_view name,
                                   const content::Resources& resources, ColorSpaceContext& spaces);

/// For a name or an array, as a shading has.
ColorSpaceRecord ResolveColorSpace(AppContext& ctx, const store::Object& space,
                                   const content::Resources& resources, ColorSpaceContext& spaces);

/// For the ColorSpace of an image, inline or not, where families may be abbreviated. The record is Plain, or
/// Indexed if the samples are indices. A Pattern is Malformed, and so is any depth but 1, 2, 4, 8 and 16
/// bits.
ColorSpaceRecord ResolveImageColorSpace(AppContext& ctx, const store::Object& space,
                                        const content::Resources& resources, ColorSpaceContext& spaces,
                                        int32_t bits_per_component);

/// DeviceGray, whatever the resources say.
ColorSpaceRecord MakeDefaultGrayColorSpaceRecord(ColorSpaceContext& spaces);

}  // namespace qv::pdf::pdfcolor
