#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "data_io/data_block.h"
#include "runtime/matrix.h"

namespace qv::fonts::parsers {

/// A font matrix as its DICT writes it, a b c d e f. 16.16 holds the usual thousandth only to 0.8%, and
/// glyphs must keep their size closer than that.
using CFFFontMatrix = std::array<double, 6>;

/// The matrix that applies `first` and then `second`.
CFFFontMatrix ConcatFontMatrices(const CFFFontMatrix& first, const CFFFontMatrix& second);

/// Its numbers in 16.16, truncated.
Matrix NarrowFontMatrix(const CFFFontMatrix& matrix);

/// What drawing needs of a Top, Font or Private DICT. Offsets count from the start of the CFF data.
struct CFFDict {
  struct Extent {
    int32_t size;
    int32_t offset;
  };

  bool is_cid_keyed = false;
  std::optional<CFFFontMatrix> font_matrix;
  int32_t charset = 0;   ///< Or the number of a predefined one.
  int32_t encoding = 0;  ///< Likewise.
  std::optional<int32_t> charstrings;
  std::optional<int32_t> fd_array;
  std::optional<int32_t> fd_select;
  std::optional<Extent> private_dict;
  std::optional<int32_t> subroutines;  ///< From the start of the Private DICT.
};

/// Raises `Malformed` for bad syntax, for operands of the wrong number or type even where their values are
/// not kept, and for synthetic and multiple-master fonts.
CFFDict ParseCFFDict(AppContext& ctx, data_io::ByteSpan bytes);

}  // namespace qv::fonts::parsers
