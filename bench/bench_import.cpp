// SPDX-License-Identifier: MIT
// 7. Importing 100,000 generated Meal-Master recipes (about 150 MB, one and two columns) into an empty
// store with zestory-cli's import, against reading the file and durably writing as many bytes as the
// import stored; 8o the same with the zestory-cli program run as a user runs it, against `cp` of the
// file and `sync` of the copy, both timed from outside as whole processes. 8. Exporting that store as Meal-Master, against a durable write of the export's
// bytes. 9. The heap the import holds at its peak, against the size of its input.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "bench/measurements.h"
#include "bench/import_input.h"
#include "bench/memory_probe.h"
#include "bench/random.h"
#include "bench/timing.h"
#include "exchange/import_files.h"
#include "exchange/store_export.h"
#include "store/store.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using bench_import::kImportRecipes;

// Counts regular files directly in the directory, without descending into subdirectories.
std::uint64_t BytesIn(const std::string& dir) {
    std::uint64_t total = 0;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) total += e.file_size();
    return total;
}

// Discards what it reads. The loop ends on 0 at end of file or on a negative result for an error,
// and only the former counts as success.
bool ReadThrough(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::vector<char> buffer(1 << 20);
    ssize_t got = 0;
    while ((got = ::read(fd, buffer.data(), buffer.size())) > 0) {
    }
    ::close(fd);
    return got == 0;
}

// Writes exactly total bytes by repeating the buffer: 2.5 MiB from a 1 MiB buffer takes writes of
// 1, 1 and 0.5 MiB. After a short write the next one starts at the buffer's beginning again, since
// the amount matters here and not the content.
bool DurableWrite(const std::string& path, const std::vector<char>& bytes, std::uint64_t total) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = true;
    for (std::uint64_t done = 0; ok && done < total;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), total - done));
        const ssize_t put = ::write(fd, bytes.data(), n);
        ok = put > 0;
        if (ok) done += static_cast<std::uint64_t>(put);
    }
    // fsync and close stand before "&& ok" so that both run even after a failed write, and a
    // failure of either still makes the result false.
    ok = ::fsync(fd) == 0 && ok;
    return ::close(fd) == 0 && ok;
}

exchange::ImportSummary ImportInto(const std::string& dir, const std::string& input, std::size_t* peakHeap) {
    ResetStore(dir);
    if (LoadCategoryIndex(nullptr) != CategoryLoadResult::Ok) BenchFail("cannot open the import's store");
    exchange::ImportRequest request;
    request.paths = {input};
    exchange::ImportObserver observer;
    const std::size_t base = HeapInUse();
    std::size_t peak = 0;
    // The observer is attached only when a peak is wanted, so the timed imports do not pay for
    // heap sampling.
    if (peakHeap)
        observer.progress = [&](const std::string&, std::size_t, std::size_t, std::uint64_t, std::uint64_t, std::size_t) {
            // The inner min stops the unsigned subtraction from wrapping when the heap drops below
            // its starting level. From a base of 50 MB, 80 MB in use counts as 30, and 40 MB
            // counts as 0.
            peak = std::max(peak, HeapInUse() - std::min(base, HeapInUse()));
        };
    exchange::ImportSummary s = exchange::RunImport(request, observer);
    ResetStore();
    if (s.stopped || s.imported != kImportRecipes) BenchFail("the import did not bring in every recipe: " + s.error);
    if (peakHeap) *peakHeap = peak;
    return s;
}

// Runs a program to its end with its output thrown away; false unless it exits with 0.
bool RunProgram(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

void MeasureImport(const BenchContext& context, BenchTable& table) {
    const std::string input = bench_import::EnsureImportInput(context.CacheDir);
    const std::uint64_t inputBytes = fs::file_size(input);

    // Once untimed, to know how many bytes the import stores, and to keep a store to export.
    const std::string kept = context.FreshScratch("import-kept");
    std::size_t peakHeap = 0;
    ImportInto(kept, input, &peakHeap);
    const std::uint64_t stored = BytesIn(kept);
    const std::vector<char> chunk(1 << 20, 'x');

    std::string importDir, referenceDir;
    TableRow row = MakeRow("8", "import 100,000 Meal-Master recipes (" + std::to_string(inputBytes >> 20) + " MB) into an empty store",
                           "read the file + durably write as many bytes as the import stored", 2.0);
    MeasureRatio(row,
                 {[&] { ImportInto(importDir, input, nullptr); },
                  [&] {
                      if (!ReadThrough(input) || !DurableWrite(referenceDir + "/out", chunk, stored))
                          BenchFail("the reference could not read or write");
                  },
                  [&] { importDir = context.FreshScratch("import"); },
                  [&] { referenceDir = context.FreshScratch("import-reference"); }},
                 context.Runs);
    table.Add(row);

    // The same from outside: the program as a user starts it, against cp and sync of the copy.
    std::string cliDir;
    TableRow outside = MakeRow("8o", "zestory-cli import of the same file into an empty store (the process, from outside)",
                               "cp of the file + sync of the copy (the processes)", 2.0);
    MeasureRatio(outside,
                 {[&] {
                      if (!RunProgram({ZESTORY_CLI_BINARY, "-C", cliDir, "import", input}))
                          BenchFail("zestory-cli import failed");
                  },
                  [&] {
                      if (!RunProgram({"cp", input, referenceDir + "/copy.mmf"}) ||
                          !RunProgram({"sync", referenceDir + "/copy.mmf"}))
                          BenchFail("cp or sync failed");
                  },
                  [&] {
                      cliDir = context.FreshScratch("import-cli");
                      fs::create_directories(cliDir + "/recipes");
                  },
                  [&] { referenceDir = context.FreshScratch("import-reference"); }},
                 context.Runs);
    table.Add(outside);

    // The export of the store the import made.
    const std::string probe = context.FreshScratch("export-probe") + "/all.mmf";
    if (!exchange::OpenStoreReadOnly(kept)) BenchFail("cannot open the imported store");
    if (!exchange::ExportStore(probe, exchange::ExportFormat::MealMaster, {}).ok) BenchFail("the export failed");
    ResetStore();
    std::ifstream in(probe, std::ios::binary);
    const std::vector<char> exported((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string exportDir;
    TableRow exportRow = MakeRow("9", "export that store as Meal-Master (" + std::to_string(exported.size() >> 20) + " MB)",
                                 "durable write of the export's bytes", 1.5);
    MeasureRatio(exportRow,
                 {[&] {
                      if (!exchange::OpenStoreReadOnly(kept) ||
                          !exchange::ExportStore(exportDir + "/all.mmf", exchange::ExportFormat::MealMaster, {}).ok)
                          BenchFail("the export failed");
                      ResetStore();
                  },
                  [&] {
                      if (!DurableWrite(exportDir + "/copy.mmf", exported, exported.size()))
                          BenchFail("the reference could not write");
                  },
                  [&] { exportDir = context.FreshScratch("export-run"); },
                  [&] { exportDir = context.FreshScratch("export-run"); }},
                 context.Runs);
    table.Add(exportRow);

    TableRow memory = MakeRow("10", "peak heap held by the import", "size of its input", 0.25);
    memory.ratios = {static_cast<double>(peakHeap) / static_cast<double>(inputBytes)};
    memory.detail = std::to_string(peakHeap >> 20) + " MB vs " + std::to_string(inputBytes >> 20) + " MB";
    table.Add(memory);
}
