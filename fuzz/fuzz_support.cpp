// Every target's start-up: libFuzzer (or the plain driver) calls this
// before it reads its options.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::AbsolutePaths(argc, argv);
    return 0;
}
