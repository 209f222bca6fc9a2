// How little of an image must be decoded to draw it, at what reduction, and where that lands on the device.
#pragma once

#include <cstdint>

#include "runtime/matrix.h"

namespace qv::im {

/// An image as its stream holds it. All three numbers are positive.
struct ImageFormat {
  int32_t width;
  int32_t height;
  int32_t bits_per_pixel;
  bool can_scale_dct = false;  ///< Its decoder can deliver it at 1/2, 1/4 or 1/8 of the size.
};

/// The least of an image that has to be decoded to draw it, and where that goes.
struct ImagePlacement {
  /// The DCT decoder is to scale by 1/2^dct_shift, which leaves an image of `width` by `height`.
  int32_t dct_shift = 0;
  int32_t width = 0;
  int32_t height = 0;

  /// The part of that image to decode. It starts on a byte and on a block.
  IntRect samples;

  /// The samples are then to be averaged in square blocks of 2^reduction_shift.
  int32_t reduction_shift = 0;

  /// From the reduced samples to the device.
  Matrix matrix;

  /// Nothing is to be decoded or drawn.
  bool IsEmpty() const { return samples.IsEmpty(); }

  /// The bounds of the buffer that the reduced samples fill.
  IntRect ReducedSamples() const;
};

/// Turns a matrix for the unit square into one for the samples of an image, whose first row is the top.
Matrix ImageUnitMatrix(const Matrix& matrix, int32_t width, int32_t height);

/// How many samples, at least 1, fall on a device pixel in the direction that has the fewest.
int32_t ImageReduction(const Matrix& sample_matrix);

/// Places an image that fills the unit square of `matrix`, of which only `clip` will be drawn.
ImagePlacement PlaceImage(const ImageFormat& image, const Matrix& matrix, const IntRect& clip);

}  // namespace qv::im
