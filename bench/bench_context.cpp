// SPDX-License-Identifier: MIT
#include "bench/bench_context.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

// Deletes whatever a scratch name held and recreates it empty, so an earlier path of that name
// loses its files; failed measurements exit with status 2.
std::string BenchContext::FreshScratch(const std::string& name) const {
    std::filesystem::path dir = std::filesystem::path(ScratchDir) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

void BenchFail(const std::string& what) {
    std::fprintf(stderr, "zestory_bench: %s\n", what.c_str());
    std::exit(2);
}
