#pragma once

#include "im/plane.h"

// The kernels of the compositions. Each computes one run of every plane that `out` has, from the same run of
// its operands; `out` may share planes with them.
namespace qv::im {

/// Every plane of a source, times the shape of a mask.
struct Multiplier {
  const PlaneSet& mask;
  const PlaneSet& source;

  void Produce(const PlaneSet& out, PixelRun run) const;
};

/// A source laid over a backdrop.
struct Compositor {
  const PlaneSet& backdrop;
  const PlaneSet& source;

  void Produce(const PlaneSet& out, PixelRun run) const;
};

/// The way from a target to a composite, as far as a mask says: its shape for the shape, else its opacity.
struct Masker {
  const PlaneSet& mask;
  const PlaneSet& target;
  const PlaneSet& composite;

  /// Whether the result is simply the composite.
  static bool IsFull(const PlaneSet& mask) {
    return mask.shape == &kFullPlane && mask.opacity == &kFullPlane;
  }

  void Produce(const PlaneSet& out, PixelRun run) const;
};

/// The way from a target to a masked composite, as far as the shape of a clip says.
struct Clipper {
  const PlaneSet& clip;
  const PlaneSet& target;
  const PlaneSet& masked;

  /// Whether the result is simply the masked composite.
  static bool IsFull(const PlaneSet& clip) { return clip.shape == &kFullPlane; }

  void Produce(const PlaneSet& out, PixelRun run) const;
};

/// A source as it is. A plane that is already in its place costs nothing.
struct PlaneCopier {
  const PlaneSet& source;

  void Produce(const PlaneSet& out, PixelRun run) const;
};

/// A source's colour, XORed into the colour plane. Doing it twice undoes it.
struct EncoderXOR {
  const PlaneSet& source;

  void Produce(const PlaneSet& out, PixelRun run) const;
};

}  // namespace qv::im
