/*
 * Replays a BDC by handing its kept operand, wrapped as an object, to the consumer.
 */
#include "pdf/content/marked_content_entry.h"

#include "pdf/content/dl_consumer.h"

namespace qv::pdf::content {

void MarkedContentDLEntry::Play(AppContext& ctx, DLConsumer& consumer) {
  consumer.BeginMarkedContentWith(store::Object(ctx, properties_));
}

}  // namespace qv::pdf::content
