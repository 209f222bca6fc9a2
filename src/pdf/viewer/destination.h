// Destinations, the places that links, outlines and actions name, as their arrays give them.
#pragma once

#include <array>
#include <optional>

#include "pdf/store/object.h"
#include "runtime/byte_string.h"

namespace qv::pdf::viewer {

/// How a destination shows its page. The kinds that fit the content's box or the height are read as their
/// nearest relatives here.
enum class FitType { Unknown, XYZ, Fit, FitH, FitR };

/// A place on a page, as a destination array gives it.
struct ExplicitDestination {
  static constexpr size_t kParameterCount = 4;

  int32_t page = 0;
  FitType fit = FitType::Unknown;
  /// In the page's own space, which may lie far beyond 16.16; XYZ's zoom among them.
  std::array<std::optional<WideFixed>, kParameterCount> parameters;
  /// What the view showed of the page it came from, for the absent parameters, in the space of the viewer's
  /// page (`GeometryRecord::origin`).
  FixedRect default_anchor;
};

/// A destination that outlives the document that named it, to be shown in another.
struct Destination {
  enum class Kind { None, Name, String, Explicit };

  /// Leads nowhere: a view that is given it starts on the first page, whatever the document asks for.
  explicit Destination(AppContext& ctx) : name(ctx) {}

  Kind kind = Kind::None;
  ByteString name;            ///< For `Name` and `String`.
  ExplicitDestination place;  ///< For `Explicit`.
};

/// Reads all of a destination array but its page. Raises `Malformed`.
ExplicitDestination ReadFitAndParameters(const store::Array& array);

/// The array of the destination that the catalog's Dests, or its name tree of destinations, has for a key.
/// Both raise `Malformed` when there is none.
store::Array FindDestinationByName(store::DocumentStore& store, std::string_view name);
store::Array FindDestinationByString(store::DocumentStore& store, std::string_view text);

}  // namespace qv::pdf::viewer
