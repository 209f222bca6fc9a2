/*
 * Opens a page's Contents, either one stream or an array of them, as a single stream.
 */
#include "pdf/document/display_lists/page_content_record.h"

#include "pdf/document/page_tree.h"
#include "pdf/store/stream_data.h"
#include "pdf/store/union_data_block_stream.h"

namespace qv::pdf::document {

PageContentRecord::PageContentRecord(const store::Dictionary& page)
    : page_(page), resources_(GetInheritedDictionary(page, "Resources")) {}

data_io::StreamRef PageContentRecord::OpenContent() const {
  const store::Object contents = page_.Get("Contents");
  if (contents.IsDictionary()) return data_io::OpenStreamData(contents);

  // The space keeps tokens apart where parts meet: `q` and `Q` would otherwise read as `qQ`.
  const auto joined =
      New<store::UnionDataBlockStream>(page_.Context(), store::UnionDataBlockStream::Separator::Space);
  // A page without Contents yields the empty joined stream.
  if (!contents.IsNull()) {
    for (const store::Object stream : contents.AsArray()) joined->Append(stream.AsDictionary());
  }
  return joined;
}

}  // namespace qv::pdf::document
