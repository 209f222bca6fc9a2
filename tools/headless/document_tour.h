#pragma once

#include <chrono>

#include "headless/headless_host.h"

namespace headless {

/// Does with the host's document what a restless reader would, in a new, small view: looks at its pages,
/// zoomed and turned, follows a link, selects text, and searches for "e" in both directions.
///
/// The reader waits for each step no longer than `patience` on the context's clock, and then moves on, which
/// cancels what is no longer wanted. A step that fails does not end the tour.
///
/// Returns the first error that was raised or reported.
std::optional<qv::ErrorRecord> TourDocument(HeadlessHost& host, std::chrono::milliseconds patience);

}  // namespace headless
