#include "color/table_steps.h"

#include <algorithm>

#include "color/grid.h"

namespace qv::color::color_detail {
namespace {

/// Entry `index` of the table of three inputs, three outputs and two grid points that changes nothing.
constexpr Fixed16_16 IdentityCubeEntry(size_t index) {
  const size_t corner = index / 3;
  const size_t output = index % 3;
  return corner >> (2 - output) & 1 ? 1_fx : 0_fx;
}

inline constexpr size_t kIdentityCubeSize = 24;

class ICCStepMDTable : public ICCEngineStep {
 public:
  ICCStepMDTable(const TableRef& clut, const CLUTShape& shape)
      : ICCEngineStep(Kind::Other), clut_(clut), entries_(clut->Values()), shape_(shape) {
    size_t stride = shape.outputs;
    for (size_t k = shape.inputs; k-- > 0; stride *= shape.grid_points[k]) strides_[k] = stride;
  }

  bool IsIdentity() const override {
    if (shape_.inputs != 3 || shape_.outputs != 3 || entries_.size() != kIdentityCubeSize) return false;
    for (size_t i = 0; i < kIdentityCubeSize; ++i) {
      if (entries_[i] != IdentityCubeEntry(i)) return false;
    }
    return true;
  }

 protected:
  /// How far a colour lies along one input of its cell, and the distance in the table across that cell.
  struct Edge {
    Fixed16_16 fraction;
    size_t stride;
  };
  using Edges = std::array<Edge, kMaxICCChannels>;

  const CLUTShape& Shape() const { return shape_; }

  /// The lowest corner of the colour's cell.
  const Fixed16_16* Locate(const ChannelValues& values, Edges& edges) const {
    const Fixed16_16* corner = entries_.data();
    for (size_t k = 0; k < shape_.inputs; ++k) {
      const GridCell cell(values[k], shape_.grid_points[k]);
      corner += cell.index * strides_[k];
      edges[k] = {cell.fraction, strides_[k]};
    }
    return corner;
  }

 private:
  TableRef clut_;
  std::span<const Fixed16_16> entries_;
  CLUTShape shape_;
  std::array<size_t, kMaxICCChannels> strides_{};
};

class ICCStepMDTableHedral final : public ICCStepMDTable {
 public:
  using ICCStepMDTable::ICCStepMDTable;

  void Evaluate(ChannelValues& values) const override {
    Edges edges;
    const Fixed16_16* vertex = Locate(values, edges);
    const size_t inputs = Shape().inputs;
    const size_t outputs = Shape().outputs;
    // An insertion sort, so that of equal fractions the earlier input is walked first.
    for (size_t k = 1; k < inputs; ++k) {
      for (size_t j = k; j > 0 && edges[j - 1].fraction < edges[j].fraction; --j)
        std::swap(edges[j - 1], edges[j]);
    }
    for (size_t o = 0; o < outputs; ++o) values[o] = vertex[o];
    for (const Edge& edge : std::span(edges).first(inputs)) {
      const Fixed16_16* next = vertex + edge.stride;
      for (size_t o = 0; o < outputs; ++o) values[o] += edge.fraction * (next[o] - vertex[o]);
      vertex = next;
    }
  }
};

class ICCStepMDTableLinear final : public ICCStepMDTable {
 public:
  static constexpr size_t kInputs = 4;

  using ICCStepMDTable::ICCStepMDTable;

  void Evaluate(ChannelValues& values) const override {
    Edges edges;
    const Fixed16_16* corner = Locate(values, edges);
    for (size_t o = 0; o < Shape().outputs; ++o) values[o] = Interpolate<0>(corner + o, edges);
  }

 private:
  /// Over the inputs from `kInput` on. Most colours of a page lack some ink, which spares half of the
  /// corners.
  template <size_t kInput>
  static Fixed16_16 Interpolate(const Fixed16_16* corner, const Edges& edges) {
    if constexpr (kInput == kInputs) {
      return *corner;
    } else {
      const auto [fraction, stride] = edges[kInput];
      const Fixed16_16 low = Interpolate<kInput + 1>(corner, edges);
      if (fraction == 0_fx) return low;
      return low + fraction * (Interpolate<kInput + 1>(corner + stride, edges) - low);
    }
  }
};

}  // namespace

void MakeMDTableStep(StepChain& chain, const TableRef& clut, const CLUTShape& shape,
                     Interpolation interpolation) {
  if (interpolation == Interpolation::Multilinear && shape.inputs == ICCStepMDTableLinear::kInputs) {
    chain.Append<ICCStepMDTableLinear>(clut, shape);
  } else {
    chain.Append<ICCStepMDTableHedral>(clut, shape);
  }
}

}  // namespace qv::color::color_detail
