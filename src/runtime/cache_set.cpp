/*
 * Ties a cache set to its context's common entry list and host clock.
 */
#include "runtime/cache_set.h"

#include "runtime/app_context.h"

namespace qv {

CacheSetBase::CacheSetBase(AppContext& ctx) : ctx_(ctx), list_(ctx.Caches()) {}

std::chrono::nanoseconds CacheSetBase::Now() const { return ctx_.Traits().Now(); }

}  // namespace qv
