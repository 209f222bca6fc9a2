/*
 * Draws a display list by playing it through a consumer that forwards the area of each mark to the
 * caller's callback.
 */
#include "pdf/render/draw_page.h"

#include "pdf/content/replay.h"
#include "pdf/render/render_consumer.h"

namespace qv::pdf::render {
namespace {

class DrawPageDLConsumer final : public RenderConsumer {
 public:
  DrawPageDLConsumer(const content::DisplayList& list, const RenderTarget& target, PaintedCallback on_painted)
      : RenderConsumer(list.Context(), target, list.Record()), on_painted_(on_painted) {}

  void NotifyPainted(const IntRect& dirty) override { on_painted_(dirty); }

 private:
  PaintedCallback on_painted_;
};

}  // namespace

void DrawPage(content::DisplayList& list, const RenderTarget& target, PaintedCallback on_painted) {
  // Declared before the consumer, so it is destroyed after it: arena memory that the consumer
  // refers to stays valid until the consumer is gone.
  const TransientHeap::Frame frame(list.Context().Arena());
  DrawPageDLConsumer consumer(list, target, on_painted);
  PlayDisplayList(list, consumer);
}

}  // namespace qv::pdf::render
