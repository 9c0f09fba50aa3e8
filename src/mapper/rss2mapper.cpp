/*
 * Maps by a checked downcast: the new FeedRSS2Impl receives the shared document pointer, and
 * FeedPtr owns the result.
 */
#include "rss2mapper_p.h"

#include "../rss2/document.h"
#include "rss2impl_p.h"

namespace Rivora {

FeedPtr RSS2Mapper::map(SpecificDocumentPtr document) const
{
    const QSharedPointer<RSS2::Document> rss = qSharedPointerDynamicCast<RSS2::Document>(document);
    if (!rss)
        return FeedPtr();
    return FeedPtr(new FeedRSS2Impl(rss));
}

} // namespace Rivora
