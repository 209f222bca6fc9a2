#include "pdf/content/path_populator.h"

namespace qv::pdf::content {

void PathPopulator::ParseFrom(int64_t offset, PathPoints& points) {
  if (offset < parser_.Tell().offset) return;
  // The first parse has accepted this stretch, so whatever is unknown in it lies in some BX.
  constexpr int64_t kDeeperThanAnyContent = INT64_MAX / 2;
  parser_.Seek({offset, kDeeperThanAnyContent});
  path_.emplace(points);
  constructing_ = false;
  // The first parse has passed over what made no sense, and so does this one.
  parser_.Run([] {});
}

// As in the first parse, a path that begins anew forgets what came before it unpainted.
PathBuilder& PathPopulator::BeginSubpath() {
  if (!std::exchange(constructing_, true)) path_->Discard();
  return *path_;
}

}  // namespace qv::pdf::content
