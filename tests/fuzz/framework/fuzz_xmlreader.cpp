// libFuzzer entry for the XML reader (built with PLAYROOM_FUZZ=ON).

#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/framework/FrameworkFuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        FuzzXmlReader(data, size);
    } catch (const FrameworkFuzzFinding& finding) {
        std::fprintf(stderr, "finding: %s\n", finding.what());
        std::abort();
    }
    return 0;
}
