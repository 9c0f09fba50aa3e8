// Arbitrary bytes through RDF::Parser and RDFMapper directly.
#include "fuzzformat.h"

#include "rdf/parser.h"
#include "mapper/rdfmapper_p.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Rivora::Fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Refused input, invalid documents and mapped ones all end in 0, which libFuzzer takes as an
    // ordinary run.
    return Rivora::Fuzz::parseWith<Rivora::RDF::Parser, Rivora::RDFMapper>(data, size);
}
