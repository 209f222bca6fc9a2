/*
 * Backs the two constant planes with one byte each, repeated by zero strides.
 */
#include "im/plane.h"

namespace qv::im {
namespace {

constinit uint8_t full_sample = kFullSample;
constinit uint8_t empty_sample = 0;

}  // namespace

constinit const PlaneDescriptor kFullPlane{&full_sample};
constinit const PlaneDescriptor kEmptyPlane{&empty_sample};

}  // namespace qv::im
