// SPDX-License-Identifier: MIT
// zestory_sample DIR: puts the sample collection into the data directory DIR, unless a store is there.
#include <cstdio>
#include <string>

#include "tools/sample_recipes.h"
#include "tools/sample_store.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATA-DIRECTORY\n", argc > 0 ? argv[0] : "zestory_sample");
        return 2;
    }
    const std::string dir = argv[1];
    std::string error;
    switch (WriteSampleStore(dir, SampleCollection(), &error)) {
    case SampleStoreResult::Written:
        std::printf("Sample recipes written to %s\n", dir.c_str());
        return 0;
    case SampleStoreResult::AlreadyThere:
        return 0;
    case SampleStoreResult::Failed:
        break;
    }
    std::fprintf(stderr, "zestory_sample: %s\n", error.c_str());
    return 1;
}
