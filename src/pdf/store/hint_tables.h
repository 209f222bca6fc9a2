#pragma once

#include <optional>

#include "data_io/buffered_stream.h"
#include "runtime/vector.h"

namespace qv::pdf::store {

/// What the hint stream of a linearized file says about where things are (ISO 32000-1, Annex F), as far as is
/// needed to find pages and ask for their bytes. Locations are as the file states them, from its header.
struct HintTables {
  /// What it takes to read the tables.
  struct Layout {
    int32_t page_count;
    /// Of the first hint stream in the file. The tables give locations as though it were not there.
    int64_t stream_location;
    int64_t stream_length;
    // Where each table starts in the hint data; 0 for one that is absent, which the first never is.
    int32_t shared_objects;
    int32_t outlines;
    int32_t named_destinations;
    int32_t information;
    int32_t structure;
  };

  struct Page {
    int64_t object_count;
    int64_t length;
    uint32_t shared_reference_count;
  };

  /// A run of objects that belong together.
  struct Generic {
    int64_t first_object;
    int64_t location;
    int64_t object_count;
    int64_t length;
  };

  /// Raises `Malformed` for tables that are cut short, out of order, or absurdly large.
  HintTables(AppContext& ctx, data_io::BufferedStream& input, const Layout& layout);

  int64_t first_page_location = 0;
  Vector<Page> pages;
  /// The indices of the groups that the pages share, page after page.
  Vector<uint32_t> shared_identifiers;

  int64_t first_shared_object = 0;
  int64_t first_shared_location = 0;
  /// So many groups, from the first on, lie with the first page; the others follow `first_shared_location`.
  uint32_t first_page_group_count = 0;
  /// For each group the lengths of all before it, and then the lengths of all.
  Vector<int64_t> group_offsets;

  std::optional<Generic> outlines;
  std::optional<Generic> named_destinations;
  std::optional<Generic> information;
  std::optional<Generic> structure;
  Vector<uint32_t> structure_identifiers;

 private:
  void ReadPageOffsets(data_io::BufferedStream& input, const Layout& layout);
  void ReadSharedObjects(data_io::BufferedStream& input, const Layout& layout);
  void ReadExtendedGeneric(data_io::BufferedStream& input, const Layout& layout);
};

}  // namespace qv::pdf::store
