// Arbitrary bytes through JsonFeed::Parser and JsonFeedMapper directly.
#include "fuzzformat.h"

#include "jsonfeed/parser.h"
#include "mapper/jsonfeedmapper_p.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Rivora::Fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // parseWith() drops input that the parser's accept() refuses, so parse() and the mapper run
    // just on documents this format recognises.
    return Rivora::Fuzz::parseWith<Rivora::JsonFeed::Parser, Rivora::JsonFeedMapper>(data, size);
}
