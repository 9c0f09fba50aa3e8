#ifndef RIVORA_MAPPER_RSS2MAPPER_P_H
#define RIVORA_MAPPER_RSS2MAPPER_P_H

#include "../feed.h"
#include "../mapper.h"

namespace Rivora {

// Wraps an RSS2::Document in a Feed; any other document gives a null feed.
class RSS2Mapper : public Mapper<Feed>
{
public:
    FeedPtr map(SpecificDocumentPtr document) const override;
};

} // namespace Rivora

#endif
