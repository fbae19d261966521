// SPDX-License-Identifier: MIT
// zestory_sample DIR: puts the sample collection into the data directory DIR, unless a store is there.
#include <cstdio>
#include <string>

#include "tools/sample_recipes.h"
#include "tools/sample_store.h"
#include "tools/tool_options.h"

// Hands the single operand to WriteSampleStore as the data directory and turns the outcome into an
// exit status: 0 for both Written and AlreadyThere, 1 for Failed, 2 for a missing or extra
// operand.
int main(int argc, char** argv) {
    const ToolCommandLine line = ReadToolCommandLine(
        argc, argv, "zestory_sample", "DATA-DIRECTORY",
        "Puts Zestory's sample collection into DATA-DIRECTORY (the \"recipes\" folder of a working\n"
        "directory), making it when needed, unless it already holds a store.");
    // Presence is tested, not the value: --help sets 0, which must end the program too.
    if (line.ExitCode) return *line.ExitCode;
    if (line.Operands.size() != 1) {
        std::fprintf(stderr, "usage: zestory_sample DATA-DIRECTORY (see zestory_sample --help)\n");
        return 2;
    }
    const std::string dir = line.Operands[0];
    std::string error;
    switch (WriteSampleStore(dir, SampleCollection(), &error)) {
    case SampleStoreResult::Written:
        std::printf("Sample recipes written to %s\n", dir.c_str());
        return 0;
    // Ends with 0 as well, but prints nothing because nothing was written.
    case SampleStoreResult::AlreadyThere:
        return 0;
    case SampleStoreResult::Failed:
        break;
    }
    std::fprintf(stderr, "zestory_sample: %s\n", error.c_str());
    return 1;
}
