// The caches of a document's display lists.
#pragma once

#include "pdf/content/display_list.h"
#include "pdf/document/display_lists/page_content_record.h"
#include "pdf/store/representation_cache.h"
#include "runtime/new.h"

namespace qv::pdf::document {

class PageDisplayList final : public content::DisplayList {
 public:
  PageDisplayList(AppContext& ctx, const store::Dictionary& page, content::ColorSpaceResolver& color_spaces)
      : DisplayList(ctx, New<PageContentRecord>(ctx, page), color_spaces) {}
};

/// The list of a form by itself, which sees no resources but its own.
class FormDisplayList final : public content::DisplayList {
 public:
  FormDisplayList(AppContext& ctx, const store::Dictionary& form, content::ColorSpaceResolver& color_spaces)
      : DisplayList(ctx, New<content::FormXObjectContentRecord>(ctx, content::Resources(), form),
                    color_spaces) {}
};

/// Keeps a document's `PageDisplayList`s or `FormDisplayList`s. `Lookup` makes a list empty, and the cache is
/// charged for it as it grows.
template <class List>
class DLRepresentationCache final : public store::RepresentationCache<List> {
 public:
  /// The resolver outlives the cache and its lists.
  DLRepresentationCache(AppContext& ctx, content::ColorSpaceResolver& color_spaces)
      : store::RepresentationCache<List>(ctx), color_spaces_(color_spaces) {}

 private:
  SharedRef<List> Build(const store::Object& object) override {
    return New<List>(object.Context(), object.AsDictionary(), color_spaces_);
  }

  content::ColorSpaceResolver& color_spaces_;
};

}  // namespace qv::pdf::document
