// Arbitrary bytes through the public entry point, then every accessor.
#include "fuzzsupport.h"

#include "documentsource.h"
#include "parsercollection.h"

#include <QString>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Rivora::Fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Rivora::DocumentSource source(Rivora::Fuzz::bytes(data, size), QStringLiteral("http://example.org/feed.xml"));
    Rivora::Fuzz::readFeed(Rivora::parse(source));
    return 0;
}
