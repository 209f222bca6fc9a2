/*
 * Playing the entry hands its arena-held text to the consumer unchanged.
 */
#include "pdf/content/actual_text_entry.h"

#include "pdf/content/dl_consumer.h"

namespace qv::pdf::content {

void ActualTextDLEntry::Play(AppContext&, DLConsumer& consumer) { consumer.BeginActualText(text_); }

}  // namespace qv::pdf::content
