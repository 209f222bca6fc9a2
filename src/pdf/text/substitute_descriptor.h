#pragma once

#include "fonts/font_descriptor.h"
#include "pdf/store/object.h"
#include "runtime/optional.h"

namespace qv::pdf::text {

/// What a substitute needs of a FontDescriptor dictionary. Raises `Malformed`, unless a `guessed` descriptor
/// gives the flags, and the measures that the dictionary lacks.
fonts::FontDescriptor ReadSubstituteDescriptor(const store::Dictionary& descriptor,
                                               const std::optional<fonts::FontDescriptor>& guessed = {});

/// A font's description for a substitute: its descriptor, helped by what its name suggests where that lacks
/// the Flags, or where there is none. Raises `Malformed`.
fonts::FontDescriptor DescribeSubstitute(const Optional<store::Dictionary>& descriptor,
                                         std::string_view base_font);

}  // namespace qv::pdf::text
