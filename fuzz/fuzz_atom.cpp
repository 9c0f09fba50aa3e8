// Arbitrary bytes through Atom::Parser and AtomMapper directly.
#include "fuzzformat.h"

#include "atom/parser.h"
#include "mapper/atommapper_p.h"

// libFuzzer calls this once before the first input, so the application object and message handler
// are in place when parsing starts.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Rivora::Fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return Rivora::Fuzz::parseWith<Rivora::Atom::Parser, Rivora::AtomMapper>(data, size);
}
