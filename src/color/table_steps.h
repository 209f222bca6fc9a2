// The step of a transform that looks a colour up in a multidimensional table.
#pragma once

#include "color/icc_tags.h"
#include "color/step_chain.h"

namespace qv::color::color_detail {

enum class Interpolation : uint8_t {
  Simplex,      ///< Along one path through the cell. It keeps the neutral axis of a cube neutral.
  Multilinear,  ///< Over all corners, which is how inks mix. A table without four inputs takes Simplex
                ///< instead.
};

/// Appends the lookup in a multidimensional table, reading the table if that was put off.
void MakeMDTableStep(StepChain& chain, const TableRef& clut, const CLUTShape& shape,
                     Interpolation interpolation);

}  // namespace qv::color::color_detail
