/*
 * Keeps a form's dictionary beside its own and its parent's resources, so that the form's stream
 * can be opened anew for each reading.
 */
#include "pdf/content/content_record.h"

#include "pdf/store/stream_data.h"

namespace qv::pdf::content {

FormXObjectContentRecord::FormXObjectContentRecord(const Resources& parent_resources,
                                                   const store::Dictionary& form)
    : form_(form), resources_(form.GetOptionalDictionary("Resources")), parent_resources_(parent_resources) {}

data_io::StreamRef FormXObjectContentRecord::OpenContent() const {
  return data_io::OpenRecurringStreamData(form_);
}

}  // namespace qv::pdf::content
