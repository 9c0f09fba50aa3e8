// A main for a fuzz target in builds without libFuzzer: runs the entry point
// once on each file named, as libFuzzer does with files for arguments, so
// that the test suite replays every finding with any compiler.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    for (int i = 1; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        // One byte more, so that an empty input still has an address.
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const size_t size = bytes.size();
        bytes.push_back(0);
        std::printf("Running: %s (%zu bytes)\n", argv[i], size);
        // LeakSanitizer looks at exit, when a stale copy of a pointer that
        // the last run left in memory still in use can hide that run's leak:
        // the runs before it have none.
        for (int run = 0; run < 3; ++run) {
            LLVMFuzzerTestOneInput(bytes.data(), size);
        }
    }
    return 0;
}
