// The tags of an ICC profile that transforms are built from: tone curves and lookup tables.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "color/color_matrix.h"
#include "color/icc_header.h"
#include "color/icc_table_data.h"
#include "runtime/shared_ref.h"

namespace qv::color::color_detail {

/// The parameters of a tone curve under their ICC names. Those that its kind does not have are 0.
struct CurveParameters {
  Fixed16_16 g, a, b, c, d, e, f;
};

/// A tone curve.
struct ICCTagTRC final : RefCounted {
  /// The first five are the ICC's parametric function types, in order.
  enum class Kind : uint8_t {
    Gamma,        ///< x^g
    Parametric1,  ///< (ax + b)^g from -b/a on, 0 below
    Parametric2,  ///< (ax + b)^g + c from -b/a on, c below
    Parametric3,  ///< (ax + b)^g from d on, cx below
    Parametric4,  ///< (ax + b)^g + e from d on, cx + f below
    Identity,
    Table,
  };

  explicit ICCTagTRC(Kind curve_kind, const CurveParameters& values = {})
      : kind(curve_kind), parameters(values) {}
  explicit ICCTagTRC(const TableRef& samples) : kind(Kind::Table), table(samples) {}

  Kind kind;
  CurveParameters parameters;
  TableRef table;
};

using CurveRef = SharedRef<ICCTagTRC>;

/// A curve for each channel. An empty reference leaves its channel alone.
using CurveSet = std::array<CurveRef, kMaxICCChannels>;

/// A multidimensional table: the outputs of each node side by side, the last input varying fastest.
struct CLUTShape {
  size_t inputs = 0;
  size_t outputs = 0;
  std::array<uint8_t, kMaxICCChannels> grid_points{};  ///< At least 2 for each input.
};

/// A conversion between device values and the connection space by way of a table.
struct ICCTagLut final : RefCounted {
  enum class Type : uint8_t {
    Lut8,      ///< matrix, input curves, table, output curves
    Lut16,     ///< the same
    Internal,  ///< the same, made by the engine in its own encoding of Lab
    AToB,      ///< input curves, table, middle curves, matrix, output curves
    BToA,      ///< input curves, matrix, middle curves, table, output curves
  };

  explicit ICCTagLut(Type lut_type) : type(lut_type) {}

  bool IsFourStage() const { return type != Type::AToB && type != Type::BToA; }

  Type type;
  CLUTShape shape;
  TableRef clut;  ///< May be absent when there are as many outputs as inputs.
  ColorMatrix matrix = ColorMatrix::Identity();
  CurveSet input_curves;
  CurveSet middle_curves;
  CurveSet output_curves;
};

using LutRef = SharedRef<ICCTagLut>;

/// The tables for one direction: perceptual, colorimetric, saturation.
using LutSet = std::array<LutRef, 3>;

/// The tags that transforms are built from. Any of them may be absent.
struct ICCTags {
  std::optional<Tristimulus> media_white;
  LutSet to_pcs;
  LutSet from_pcs;
  std::array<std::optional<Tristimulus>, 3> colorants;
  std::array<CurveRef, 3> rgb_curves;
  CurveRef gray_curve;

  bool HasMatrixAndCurves() const {
    return colorants[0] && colorants[1] && colorants[2] && rgb_curves[0] && rgb_curves[1] && rgb_curves[2];
  }
};

inline bool HasAny(const LutSet& luts) { return luts[0] || luts[1] || luts[2]; }

}  // namespace qv::color::color_detail
