/*
 * Builds the shared caches in the order of their declaration, since later ones take the store,
 * colour spaces or fonts set up before them.
 */
#include "pdf/viewer/document_representations.h"

#include "pdf/render/type3_renderer.h"

namespace qv::pdf::viewer {

DocumentRepresentations::DocumentRepresentations(AppContext& ctx, store::DocumentStore& document_store)
    : store(document_store),
      color_spaces(ctx),
      fonts(ctx, {render::Type3Renderer()}),
      pages(ctx, color_spaces),
      forms(ctx, color_spaces),
      unicode_maps(ctx, fonts),
      read_orders(store) {}

}  // namespace qv::pdf::viewer
