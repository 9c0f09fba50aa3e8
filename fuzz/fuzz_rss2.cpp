// Arbitrary bytes through RSS2::Parser and RSS2Mapper directly.
#include "fuzzformat.h"

#include "rss2/parser.h"
#include "mapper/rss2mapper_p.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Rivora::Fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The parser and mapper are statics of this parseWith() instantiation, built at the first
    // accepted call and reused for later inputs.
    return Rivora::Fuzz::parseWith<Rivora::RSS2::Parser, Rivora::RSS2Mapper>(data, size);
}
