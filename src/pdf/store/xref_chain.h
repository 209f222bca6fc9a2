#pragma once

#include <cstdint>

#include "runtime/vector.h"

namespace qv::pdf::store {

class DocumentStore;
struct XRefEntry;

/// A long chain of cross-reference sections, told in runs of sections that claim the same object numbers.
///
/// Files that were saved again and again, or made to be slow, chain hundreds of thousands of sections, most
/// of which list an object or none. Walking them all for every object costs the square of their number, and
/// more when the sections do not stay cached. Read once into runs, the chain is passed over run by run, and
/// only the sections of a run whose numbers take in the object are read again. It keeps 24 bytes a run.
class XRefChain {
 public:
  /// Reads the sections from `newest` on, each once, until the chain ends or runs in a circle. May yield;
  /// raises what reading a section raises.
  XRefChain(DocumentStore& store, int64_t newest);

  /// What the newest section that lists the object says of it.
  XRefEntry FindEntry(int32_t number);

 private:
  /// Sections one after the other, each listing numbers within [first, end), or none when both are 0.
  struct Run {
    int64_t newest;
    int32_t first;
    int32_t end;
    int64_t sections;
  };

  DocumentStore& store_;
  Vector<Run> runs_;
};

}  // namespace qv::pdf::store
