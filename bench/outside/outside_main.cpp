// SPDX-License-Identifier: MIT
// zestory_bench_outside: the real program measured as a user waits for it. It runs on an X server of
// its own (Xvfb, no window manager) and is driven by X input (XTest); a command's time runs from the
// key press to the moment the screen last changed before it stayed still. Floors are timed in the same
// run, in alternating order: a C scan of the mapped files with the same case-folded compare, SQLite
// LIKE over the same recipes, grep -c -i, and a read of an index into fresh memory.
//
//   zestory_bench_outside [--cache DIR] [--runs N] [--sizes 25000,50000,...] [--only start,search,scale,write]
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <thread>

#include "bench/bench_context.h"
#include "bench/bench_table.h"
#include "bench/import_input.h"
#include "bench/file_copy.h"
#include "bench/plain_scan.h"
#include "bench/sqlite_reference.h"
#include "bench/store_generator.h"
#include "platform/dialog_template.h"
#include "resources/ids.h"
#include "store/store.h"
#include "tests/e2e/virtual_desktop.h"
// Last: Xlib's macros (None, Status, ...) would clash with names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <X11/keysym.h>

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The screen is still when it did not change for this long; the time reported is that of its last change.
constexpr std::chrono::milliseconds kSettle{200};
constexpr std::chrono::seconds kCommandTimeout{120};

struct Options {
    std::string CacheDir = "build-bench";
    int Runs = 5;
    std::vector<std::size_t> Sizes = {25000, 50000, 100000, 200000};
    // Groups of rows to measure: start (rows S, O, Lo, L), search (G, T, I), scale (TS, IS), write (E, C),
    // collection (M, Ms).
    std::vector<std::string> Only = {"start", "search", "scale", "write", "collection"};
    bool Wants(const std::string& group) const { return std::find(Only.begin(), Only.end(), group) != Only.end(); }
};

class XScreen {
public:
    explicit XScreen(const std::string& display) {
        dpy_ = XOpenDisplay(display.c_str());
        if (!dpy_) BenchFail("cannot connect to " + display);
        root_ = DefaultRootWindow(dpy_);
        XWindowAttributes a;
        XGetWindowAttributes(dpy_, root_, &a);
        width_ = a.width;
        height_ = a.height;
        // The screen is read through shared memory: a copy over the socket at every look would keep the
        // X server busy serving it instead of drawing what the program asks.
        if (!XShmQueryExtension(dpy_)) BenchFail("the X server has no shared-memory images");
        image_ = XShmCreateImage(dpy_, DefaultVisual(dpy_, DefaultScreen(dpy_)),
                                 static_cast<unsigned>(DefaultDepth(dpy_, DefaultScreen(dpy_))), ZPixmap, nullptr,
                                 &shm_, static_cast<unsigned>(width_), static_cast<unsigned>(height_));
        shm_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) * image_->height,
                            IPC_CREAT | 0600);
        shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
        shm_.readOnly = False;
        XShmAttach(dpy_, &shm_);
        XSync(dpy_, False);
        shmctl(shm_.shmid, IPC_RMID, nullptr);
        // The screen's changes are learnt from the X server's damage reports, sent as it draws: reading
        // the screen over and over to see whether it changed would take the server's time from the
        // drawing it measures (it serves one client at a time) and date each change only to the next look.
        if (!XDamageQueryExtension(dpy_, &damageEvent_, &damageError_))
            BenchFail("the X server has no damage reports");
        damage_ = XDamageCreate(dpy_, root_, XDamageReportRawRectangles);
        XSync(dpy_, False);
    }
    ~XScreen() {
        XDamageDestroy(dpy_, damage_);
        XShmDetach(dpy_, &shm_);
        XDestroyImage(image_);
        shmdt(shm_.shmaddr);
        XCloseDisplay(dpy_);
    }

    // A hash of the whole screen; the drawing reported until now is taken as seen.
    std::uint64_t Hash() {
        if (!XShmGetImage(dpy_, root_, image_, 0, 0, AllPlanes)) BenchFail("cannot read the screen");
        std::uint64_t h = 1469598103934665603ull;
        const auto* p = reinterpret_cast<const std::uint64_t*>(image_->data);
        const std::size_t words = static_cast<std::size_t>(image_->bytes_per_line) * image_->height / 8;
        for (std::size_t i = 0; i < words; ++i) h = (h ^ p[i]) * 1099511628211ull;
        DrainDamage();
        return h;
    }

    // Seconds from `since` to the last drawing on the screen before it stayed still for `settle`; the
    // screen must then differ from `before` (drawing that left it as it was does not count as shown).
    // A command that works after its dialog is gone and draws only when done (the window it left
    // keeps the dialog's pixels meanwhile) asks for a longer `settle` than its work can take.
    double WaitSettled(Clock::time_point since, std::uint64_t before, Clock::duration settle = kSettle) {
        Clock::time_point changed{};
        for (;;) {
            const Clock::time_point now = Clock::now();
            if (changed != Clock::time_point{} && now - changed >= settle) {
                // Still: read the screen once to make sure it shows something new.
                if (Hash() != before) return Seconds(changed - since);
                changed = Clock::time_point{};
                continue;
            }
            if (now - since > kCommandTimeout) BenchFail("the screen did not change or did not settle");
            const Clock::time_point until = changed != Clock::time_point{} ? changed + settle : since + kCommandTimeout;
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count() + 1;
            if (DamageReported(static_cast<int>(std::clamp<long long>(wait, 1, 1000)))) changed = Clock::now();
        }
    }

    void Key(KeySym sym, KeySym modifier = NoSymbol) {
        if (modifier != NoSymbol) XTestFakeKeyEvent(dpy_, XKeysymToKeycode(dpy_, modifier), True, CurrentTime);
        XTestFakeKeyEvent(dpy_, XKeysymToKeycode(dpy_, sym), True, CurrentTime);
        XTestFakeKeyEvent(dpy_, XKeysymToKeycode(dpy_, sym), False, CurrentTime);
        if (modifier != NoSymbol) XTestFakeKeyEvent(dpy_, XKeysymToKeycode(dpy_, modifier), False, CurrentTime);
        XFlush(dpy_);
    }
    // A left click at (x, y) inside the window.
    void Click(const std::string& window, int x, int y) {
        int sx = 0, sy = 0;
        Window child;
        XTranslateCoordinates(dpy_, static_cast<Window>(std::stoul(window)), root_, x, y, &sx, &sy, &child);
        XTestFakeMotionEvent(dpy_, -1, sx, sy, CurrentTime);
        XTestFakeButtonEvent(dpy_, 1, True, CurrentTime);
        XTestFakeButtonEvent(dpy_, 1, False, CurrentTime);
        XFlush(dpy_);
    }
    void Focus(const std::string& window) {
        XSetInputFocus(dpy_, static_cast<Window>(std::stoul(window)), RevertToParent, CurrentTime);
        XSync(dpy_, False);
    }

private:
    // Whether the server reported drawing within `timeoutMs`; all reports that came are taken.
    bool DamageReported(int timeoutMs) {
        if (!XPending(dpy_)) {
            pollfd fd{ConnectionNumber(dpy_), POLLIN, 0};
            if (poll(&fd, 1, timeoutMs) <= 0) return false;
        }
        return DrainDamage();
    }
    bool DrainDamage() {
        bool any = false;
        while (XPending(dpy_)) {
            XEvent e;
            XNextEvent(dpy_, &e);
            if (e.type == damageEvent_ + XDamageNotify) any = true;
        }
        return any;
    }

    Display* dpy_ = nullptr;
    Window root_ = 0;
    int width_ = 0, height_ = 0;
    XImage* image_ = nullptr;
    XShmSegmentInfo shm_{};
    Damage damage_ = 0;
    int damageEvent_ = 0, damageError_ = 0;
};

// The virtual screen the program runs on, with the tools that watch and drive it.
struct ScreenRun {
    VirtualScreen server;
    std::unique_ptr<Desktop> desktop;
    std::unique_ptr<XScreen> screen;
    std::string runtime;
    std::string log;

    Environment ProgramEnvironment() const {
        return EnvironmentWith({"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM",
                                "QT_SCALE_FACTOR", "SESSION_MANAGER"},
                               {"DISPLAY=" + server.Display(), "QT_QPA_PLATFORM=xcb", "XDG_RUNTIME_DIR=" + runtime});
    }
};

// Starts the program in `startDir`; returns the seconds until its main window was shown and still.
double StartProgram(ScreenRun& s, ChildProcess& program, const std::string& startDir, std::string& mainWindow) {
    const std::uint64_t before = s.screen->Hash();
    const Clock::time_point start = Clock::now();
    if (!program.Start({ZESTORY_BINARY}, s.ProgramEnvironment(), startDir, s.log)) BenchFail("cannot start the program");
    const double shown = s.screen->WaitSettled(start, before);
    mainWindow = s.desktop->WaitForWindow("Zestory");
    if (mainWindow.empty()) BenchFail("no main window");
    return shown;
}

void StopProgram(ScreenRun& s, ChildProcess& program) {
    program.Stop();
    int code = 0;
    program.WaitForExit(std::chrono::seconds(10), code);
}

void WriteBytes(const std::string& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) BenchFail("cannot write " + path);
}

// A store of `total` recipes whose titles are those of the generated large category; categories of
// up to 65,535 recipes, the first one in title order or shuffled, then a small one and, for the
// selection, a large shuffled one.
std::string MakeStore(const std::string& root, const std::vector<char>& titles, std::size_t total, bool firstShuffled) {
    const std::string dir = root + "/recipes";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(dir);
    const std::size_t per = titles.size() / sizeof(RecipeRec);
    std::vector<char> category(2);
    auto add = [&](const std::string& name, std::size_t n, bool shuffled, int number) {
        std::vector<std::size_t> order(n);
        for (std::size_t i = 0; i < n; ++i) order[i] = (i * per) / std::max<std::size_t>(n, 1);
        if (shuffled) std::shuffle(order.begin(), order.end(), std::mt19937(7 + number));
        std::vector<char> index;
        index.reserve(n * sizeof(RecipeRec));
        for (std::size_t i : order) {
            RecipeRec rec;
            std::memcpy(&rec, titles.data() + i * sizeof(RecipeRec), sizeof rec);
            rec.TextOffset = 0;
            rec.IngredientsLen = rec.DirectionsLen = 0;
            const char* p = reinterpret_cast<const char*>(&rec);
            index.insert(index.end(), p, p + sizeof rec);
        }
        CategoryRec c{};
        SetField(c.Name, name);
        SetField(c.IndexFile, "C" + std::to_string(number) + ".idx");
        SetField(c.DataFile, "C" + std::to_string(number) + ".rcp");
        c.RecipeCount = static_cast<std::uint16_t>(n);
        const char* p = reinterpret_cast<const char*>(&c);
        category.insert(category.end(), p, p + sizeof c);
        WriteBytes(dir + "/" + FieldText(c.IndexFile), index.data(), index.size());
        WriteBytes(dir + "/" + FieldText(c.DataFile), nullptr, 0);
    };
    std::size_t left = total;
    int number = 0;
    const std::size_t first = std::min<std::size_t>(left, kMaxRecipesPerCategory);
    add("A first", first, firstShuffled, number++);
    left -= first;
    add("B small", 1, false, number++);
    while (left > 0) {
        const std::size_t n = std::min<std::size_t>(left, kMaxRecipesPerCategory);
        add("C more " + std::to_string(number), n, true, number);
        ++number;
        left -= n;
    }
    const auto count = static_cast<std::uint16_t>((category.size() - 2) / sizeof(CategoryRec));
    std::memcpy(category.data(), &count, sizeof count);
    WriteBytes(dir + "/category.idx", category.data(), category.size());
    return root;
}

// Runs a and b in turn `runs` times (alternating which goes first) and records the per-run ratios.
void Alternate(TableRow& row, int runs, const std::function<double()>& a, const std::function<double()>& b,
               std::vector<double>* aTimes = nullptr) {
    std::vector<double> ta, tb;
    for (int r = 0; r < runs; ++r) {
        double x, y;
        if (r % 2 == 0) {
            x = a();
            y = b();
        } else {
            y = b();
            x = a();
        }
        ta.push_back(x);
        tb.push_back(y);
        row.ratios.push_back(x / y);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    char detail[96];
    std::snprintf(detail, sizeof detail, "%.1f ms vs %.1f ms", 1000 * median(ta), 1000 * median(tb));
    row.detail = detail;
    if (aTimes) *aTimes = ta;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double TimeIt(const std::function<void()>& body) {
    const Clock::time_point start = Clock::now();
    body();
    return Seconds(Clock::now() - start);
}

// The C floor of a title search: every index mapped, each title tested with the same folded compare.
std::size_t MappedTitleScan(const std::vector<ScanCategory>& categories, const std::string& pattern) {
    std::size_t hits = 0;
    for (const ScanCategory& c : categories) {
        const int fd = ::open(c.IndexPath.c_str(), O_RDONLY);
        struct stat st;
        if (fd < 0 || ::fstat(fd, &st) != 0) BenchFail("cannot open " + c.IndexPath);
        if (st.st_size > 0) {
            void* map = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            const auto* recs = static_cast<const RecipeRec*>(map);
            for (std::size_t i = 0; i < static_cast<std::size_t>(st.st_size) / sizeof(RecipeRec); ++i)
                hits += FoldedContains(recs[i].Title, strnlen(recs[i].Title, sizeof recs[i].Title), pattern);
            ::munmap(map, static_cast<std::size_t>(st.st_size));
        }
        ::close(fd);
    }
    return hits;
}

// The same for the ingredients: the index and the data file mapped.
std::size_t MappedIngredientScan(const std::vector<ScanCategory>& categories, const std::string& pattern) {
    std::size_t hits = 0;
    for (const ScanCategory& c : categories) {
        std::vector<char> index;
        if (!ReadWholeFile(c.IndexPath, index)) BenchFail("cannot read " + c.IndexPath);
        const int fd = ::open(c.DataPath.c_str(), O_RDONLY);
        struct stat st;
        if (fd < 0 || ::fstat(fd, &st) != 0) BenchFail("cannot open " + c.DataPath);
        if (st.st_size > 0) {
            void* map = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            const char* data = static_cast<const char*>(map);
            for (std::size_t at = 0; at + sizeof(RecipeRec) <= index.size(); at += sizeof(RecipeRec)) {
                RecipeRec rec;
                std::memcpy(&rec, index.data() + at, sizeof rec);
                const std::size_t length = std::min<std::size_t>(rec.IngredientsLen, kMaxIngredientsLen);
                if (rec.TextOffset + length <= static_cast<std::size_t>(st.st_size))
                    hits += FoldedContains(data + rec.TextOffset, length, pattern);
            }
            ::munmap(map, static_cast<std::size_t>(st.st_size));
        }
        ::close(fd);
    }
    return hits;
}

double Grep(const std::vector<ScanCategory>& categories, const std::string& pattern, bool data) {
    std::vector<std::string> argv = {"grep", "-a", "-c", "-i", "--", pattern};
    for (const ScanCategory& c : categories) argv.push_back(data ? c.DataPath : c.IndexPath);
    const Clock::time_point start = Clock::now();
    const CommandResult r = RunCommand(argv, EnvironmentWith({}, {}), std::chrono::seconds(60));
    if (!r.finished) BenchFail("grep did not finish");
    return Seconds(Clock::now() - start);
}

// Growth exponent of t over n between the smallest and the largest size: 1 is linear.
double Exponent(const std::vector<std::size_t>& sizes, const std::vector<double>& times) {
    return std::log(times.back() / times.front()) /
           std::log(static_cast<double>(sizes.back()) / static_cast<double>(sizes.front()));
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i], value = argv[i + 1];
        if (arg == "--cache") o.CacheDir = value;
        else if (arg == "--runs") o.Runs = std::max(1, std::atoi(value.c_str()));
        else if (arg == "--sizes") {
            o.Sizes.clear();
            std::stringstream list(value);
            for (std::string item; std::getline(list, item, ',');) o.Sizes.push_back(std::stoul(item));
        } else if (arg == "--only") {
            o.Only.clear();
            std::stringstream list(value);
            for (std::string item; std::getline(list, item, ',');) o.Only.push_back(item);
        } else BenchFail("unknown option " + arg + " (use --cache DIR, --runs N, --sizes A,B,..., --only GROUPS)");
    }
    if (FindInPath("Xvfb").empty()) BenchFail("needs Xvfb (scripts/install-deps.sh --bench installs it)");
    const std::string cache = std::filesystem::absolute(o.CacheDir).string();
    const BenchStore big = EnsureBenchStore(cache + "/store", kDefaultSeed);
    const std::vector<ScanCategory> categories = ReadScanCategories(big.DataDir);
    const ScanCategory* large = nullptr;
    for (const ScanCategory& c : categories)
        if (c.Name == kLargeCategoryName) large = &c;
    if (!large) BenchFail("the generated store has no large category");
    std::vector<char> titles;
    if (!ReadWholeFile(large->IndexPath, titles)) BenchFail("cannot read the large index");

    ScreenRun s;
    const std::string work = cache + "/outside";
    std::filesystem::create_directories(work);
    s.runtime = work + "/runtime";
    std::filesystem::create_directories(s.runtime);
    ::chmod(s.runtime.c_str(), S_IRWXU);
    s.log = work + "/zestory.log";
    std::string error;
    if (!s.server.Start(work + "/xvfb.log", error)) BenchFail(error);
    s.desktop = std::make_unique<Desktop>(s.server.Display());
    s.screen = std::make_unique<XScreen>(s.server.Display());

    BenchTable table;
    ChildProcess program;
    std::string mainWindow;
    auto startUp = [&](const std::string& dir) {
        const double t = StartProgram(s, program, dir, mainWindow);
        StopProgram(s, program);
        return t;
    };
    const std::string empty = MakeStore(work + "/empty", titles, 0, false);
    std::filesystem::remove_all(empty + "/recipes");
    std::filesystem::create_directories(empty + "/recipes");

    std::vector<double> startTimes, shuffledStartTimes, selectTimes;
    for (std::size_t n : o.Wants("start") ? o.Sizes : std::vector<std::size_t>{}) {
        const std::string inOrder = MakeStore(work + "/ordered", titles, n, false);
        const std::string shuffled = MakeStore(work + "/shuffled", titles, n, true);
        const std::string label = std::to_string(n);
        const bool last = n == o.Sizes.back();
        TableRow a = MakeRow("S" + label, "start-up, " + label + " recipes, first category of " +
                                              std::to_string(std::min<std::size_t>(n, 65535)) + " in title order",
                             "start-up over an empty store", last ? 1.1 : 0);
        std::vector<double> times;
        Alternate(a, o.Runs, [&] { return startUp(inOrder); }, [&] { return startUp(empty); }, &times);
        startTimes.push_back(Median(times));
        table.Add(a);
        TableRow b = MakeRow("O" + label, "start-up, " + label + " recipes, first category not in title order",
                             "the same store in title order", last ? 1.5 : 0);
        Alternate(b, o.Runs, [&] { return startUp(shuffled); }, [&] { return startUp(inOrder); }, &times);
        shuffledStartTimes.push_back(Median(times));
        table.Add(b);

        // Selection by key of the first category from the second (small), in title order and shuffled.
        auto press = [&](KeySym key) {
            const std::uint64_t before = s.screen->Hash();
            const Clock::time_point at = Clock::now();
            s.screen->Key(key);
            return s.screen->WaitSettled(at, before);
        };
        // One row: the program started over `root`, the first category selected from the second and
        // back, against a read of the first category's index.
        auto selectRow = [&](const std::string& root, const std::string& id, const char* order, double target) {
            StartProgram(s, program, root, mainWindow);
            s.screen->Focus(mainWindow);
            s.screen->Key(XK_Tab);  // from Exit to the category list
            press(XK_Down);         // A -> B
            const std::string firstIndex = root + "/recipes/C0.idx";
            TableRow row = MakeRow(id + label, "select the first category (" + std::to_string(std::min<std::size_t>(n, 65535)) +
                                                   " recipes, " + order + ") by key, list shown",
                                   "read its index into fresh memory", target);
            Alternate(row, o.Runs,
                      [&] {
                          const double t = press(XK_Up);  // B -> A
                          press(XK_Down);                 // back to B
                          return t;
                      },
                      [&] {
                          return TimeIt([&] {
                              std::vector<char> fresh;
                              if (!ReadWholeFile(firstIndex, fresh)) BenchFail("cannot read " + firstIndex);
                          });
                      },
                      &times);
            table.Add(row);
            StopProgram(s, program);
        };
        selectRow(inOrder, "Lo", "in title order", last ? 3.0 : 0);
        selectRow(shuffled, "L", "not in title order", 0);
        selectTimes.push_back(Median(times));
    }
    if (o.Wants("start") && o.Sizes.size() >= 2) {
        for (auto [name, times] : {std::pair{"start-up over the store", &startTimes},
                                   std::pair{"start-up, first category not in title order", &shuffledStartTimes},
                                   std::pair{"select the first category", &selectTimes}}) {
            TableRow v = MakeRow("V", std::string("scaling of ") + name + ", " + std::to_string(o.Sizes.front()) +
                                          " to " + std::to_string(o.Sizes.back()) + " recipes: growth exponent",
                                 "1 = linear", 1.25);
            v.ratios = {Exponent(o.Sizes, *times)};
            v.detail = v.ratios[0] <= 1.25 ? "linear" : "not linear";
            table.Add(v);
        }
    }

    // A search as the user makes it: the menu, the text typed, Select All, then OK, timed from the click
    // on OK to the results shown; the results are closed again.
    auto search = [&](KeySym menuItem, const char* caption, const std::string& text) {
        s.screen->Focus(mainWindow);
        s.screen->Key(XK_s, XK_Alt_L);
        s.screen->Key(menuItem);
        const std::string dialog = s.desktop->WaitForWindow(caption);
        if (dialog.empty()) BenchFail(std::string("no ") + caption);
        s.desktop->Focus(dialog);
        s.desktop->Type(text);
        // "Select All", then OK, clicked where the dialog draws them.
        const DialogTemplate* form = FindDialogTemplate("SEARCH_D");
        const WindowSize size = s.desktop->Size(dialog);
        auto centre = [&](int id, int& x, int& y) {
            for (const ControlTemplate& c : form->Controls)
                if (c.Id == id) {
                    x = (2 * c.X + c.Cx) * size.width / (2 * form->Cx);
                    y = (2 * c.Y + c.Cy) * size.height / (2 * form->Cy);
                }
        };
        int x = 0, y = 0;
        centre(IDC_SEARCH_SELECT_ALL, x, y);
        s.screen->Click(dialog, x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        centre(IDOK, x, y);
        const std::uint64_t before = s.screen->Hash();
        const Clock::time_point at = Clock::now();
        s.screen->Click(dialog, x, y);
        const double t = s.screen->WaitSettled(at, before);
        const std::string results = s.desktop->WaitForWindow(std::string("Search Results of Recipe ") +
                                                             (menuItem == XK_t ? "Title" : "Ingredients"));
        if (results.empty()) BenchFail("no results dialog; visible: " + s.desktop->VisibleCaptions());
        s.desktop->Focus(results);
        s.screen->Key(XK_Return);
        s.desktop->WaitUntilGone(results);
        return t;
    };

    // Start-up over the generated store (its first category one of the ordinary ones).
    if (o.Wants("search")) {
        TableRow row = MakeRow("G", "start-up over the generated store (165,535 recipes in 201 categories)",
                               "start-up over an empty store", 1.1);
        Alternate(row, o.Runs, [&] { return startUp(big.Root); }, [&] { return startUp(empty); });
        table.Add(row);
    }

    // The searches over the generated store, OK pressed to the results shown.
    if (o.Wants("search")) {
        SqliteRecipes sqlite(cache + "/recipes.sqlite", categories);
        StartProgram(s, program, big.Root, mainWindow);
        struct SearchRow {
            const char* item;
            KeySym key;
            const char* caption;
            const char* text;
            bool data;
            double target;
        };
        for (const SearchRow& r : {SearchRow{"T", XK_t, "Search Recipe Title", "chicken", false, 1.5},
                                   SearchRow{"I", XK_i, "Search Recipe Ingredients", "garlic", true, 1.2}}) {
            const std::string what = std::string(r.data ? "ingredient" : "title") + " search \"" + r.text + "\"";
            TableRow m = MakeRow(std::string(r.item), what + ", OK to the results shown",
                                 "C scan of the mapped files, same folded compare", r.target);
            auto scan = [&] {
                return TimeIt([&] {
                    r.data ? MappedIngredientScan(categories, r.text) : MappedTitleScan(categories, r.text);
                });
            };
            Alternate(m, o.Runs, [&] { return search(r.key, r.caption, r.text); }, scan);
            table.Add(m);
            TableRow q = MakeRow(std::string(r.item) + "s", what + ", OK to the results shown",
                                 "SQLite LIKE over the same recipes", 0);
            Alternate(q, o.Runs, [&] { return search(r.key, r.caption, r.text); }, [&] {
                return TimeIt([&] { r.data ? sqlite.SearchIngredients(r.text) : sqlite.SearchTitles(r.text); });
            });
            table.Add(q);
            TableRow g = MakeRow(std::string(r.item) + "g", what + ", OK to the results shown",
                                 std::string("grep -c -i over the ") + (r.data ? "data" : "index") + " files", 0);
            Alternate(g, o.Runs, [&] { return search(r.key, r.caption, r.text); },
                      [&] { return Grep(categories, r.text, r.data); });
            table.Add(g);
        }
        StopProgram(s, program);
    }

    // The searches over stores of each size, made of the generated store's ordinary categories (their
    // files linked under new names, over again where the size needs more), against the C scan of the
    // same files.
    if (o.Wants("scale") && o.Sizes.size() >= 2) {
        std::vector<double> titleTimes, ingredientTimes;
        std::vector<std::size_t> totals;
        for (std::size_t n : o.Sizes) {
            const std::string root = work + "/search";
            const std::string dir = root + "/recipes";
            std::filesystem::remove_all(root);
            std::filesystem::create_directories(dir);
            std::vector<char> index(2);
            std::vector<ScanCategory> chosen;
            std::size_t total = 0;
            // The ordinary categories only (100 to 800 recipes), so that each size is met closely.
            std::vector<const ScanCategory*> ordinary;
            for (const ScanCategory& c : categories)
                if (c.Recipes < kMediumCategoryRecipes) ordinary.push_back(&c);
            for (std::size_t k = 0; total < n; ++k) {
                const ScanCategory& from = *ordinary[k % ordinary.size()];
                ScanCategory c = from;
                const std::string stem = "S" + std::to_string(k);
                c.Name = from.Name + " " + std::to_string(k / ordinary.size());
                c.IndexPath = dir + "/" + stem + ".idx";
                c.DataPath = dir + "/" + stem + ".rcp";
                std::filesystem::create_hard_link(from.IndexPath, c.IndexPath);
                std::filesystem::create_hard_link(from.DataPath, c.DataPath);
                CategoryRec rec{};
                SetField(rec.Name, c.Name);
                SetField(rec.IndexFile, stem + ".idx");
                SetField(rec.DataFile, stem + ".rcp");
                rec.RecipeCount = static_cast<std::uint16_t>(c.Recipes);
                const char* p = reinterpret_cast<const char*>(&rec);
                index.insert(index.end(), p, p + sizeof rec);
                total += c.Recipes;
                chosen.push_back(c);
            }
            const auto count = static_cast<std::uint16_t>(chosen.size());
            std::memcpy(index.data(), &count, sizeof count);
            WriteBytes(dir + "/category.idx", index.data(), index.size());
            totals.push_back(total);
            StartProgram(s, program, root, mainWindow);
            for (bool data : {false, true}) {
                const char* text = data ? "garlic" : "chicken";
                TableRow row = MakeRow(std::string(data ? "IS" : "TS") + std::to_string(total),
                                       std::string(data ? "ingredient" : "title") + " search, " +
                                           std::to_string(total) + " recipes",
                                       "C scan of the mapped files", 0);
                std::vector<double> times;
                Alternate(row, o.Runs,
                          [&] {
                              return search(data ? XK_i : XK_t,
                                            data ? "Search Recipe Ingredients" : "Search Recipe Title", text);
                          },
                          [&] {
                              return TimeIt([&] {
                                  data ? MappedIngredientScan(chosen, text) : MappedTitleScan(chosen, text);
                              });
                          },
                          &times);
                (data ? ingredientTimes : titleTimes).push_back(Median(times));
                table.Add(row);
            }
            StopProgram(s, program);
        }
        for (auto [name, times] : {std::pair{"the title search", &titleTimes},
                                   std::pair{"the ingredient search", &ingredientTimes}}) {
            TableRow v = MakeRow("V", std::string("scaling of ") + name + ", " + std::to_string(totals.front()) +
                                          " to " + std::to_string(totals.back()) + " recipes: growth exponent",
                                 "1 = linear", 1.25);
            v.ratios = {Exponent(totals, *times)};
            v.detail = v.ratios[0] <= 1.25 ? "linear" : "not linear";
            table.Add(v);
        }
    }

    // The writes of the 65,535 category: a recipe edited (its data file compacted, the new texts
    // appended, the index replaced) and the category saved to another directory, against durable
    // copies of the same files. The category's files are copied first: the program rewrites them.
    if (o.Wants("write")) {
        const std::string root = work + "/write";
        const std::string dir = root + "/recipes";
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(dir);
        if (!PlainCopy(large->IndexPath, dir + "/W0.idx") || !PlainCopy(large->DataPath, dir + "/W0.rcp"))
            BenchFail("cannot copy the large category");
        {
            std::vector<char> index(2);
            CategoryRec rec{};
            SetField(rec.Name, large->Name);
            SetField(rec.IndexFile, "W0.idx");
            SetField(rec.DataFile, "W0.rcp");
            rec.RecipeCount = static_cast<std::uint16_t>(large->Recipes);
            const char* p = reinterpret_cast<const char*>(&rec);
            index.insert(index.end(), p, p + sizeof rec);
            const std::uint16_t count = 1;
            std::memcpy(index.data(), &count, sizeof count);
            WriteBytes(dir + "/category.idx", index.data(), index.size());
        }
        StartProgram(s, program, root, mainWindow);
        // Where a dialog draws the control `id` of its template `form`.
        auto centre = [&](const char* form, const std::string& dialog, int id, int& x, int& y) {
            const DialogTemplate* t = FindDialogTemplate(form);
            const WindowSize size = s.desktop->Size(dialog);
            for (const ControlTemplate& c : t->Controls)
                if (c.Id == id) {
                    x = (2 * c.X + c.Cx) * size.width / (2 * t->Cx);
                    y = (2 * c.Y + c.Cy) * size.height / (2 * t->Cy);
                }
        };
        // The first recipe's ingredients get one more letter at their end; OK clicked.
        auto edit = [&] {
            s.screen->Focus(mainWindow);
            s.screen->Key(XK_t, XK_Alt_L);
            const std::string dialog = s.desktop->WaitForWindow("Edit Recipe");
            if (dialog.empty()) BenchFail("no Edit Recipe dialog; visible: " + s.desktop->VisibleCaptions());
            s.desktop->Focus(dialog);
            s.desktop->Keys({"Tab", "ctrl+End"});
            s.desktop->Type("x");
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            int x = 0, y = 0;
            centre("EDITRECIPE_D", dialog, IDOK, x, y);
            const std::uint64_t before = s.screen->Hash();
            const Clock::time_point at = Clock::now();
            s.screen->Click(dialog, x, y);
            const double t = s.screen->WaitSettled(at, before, std::chrono::seconds(2));
            if (!s.desktop->WaitUntilGone(dialog)) BenchFail("the Edit Recipe dialog stayed");
            return t;
        };
        const std::string copy = work + "/copy";
        std::filesystem::create_directories(copy);
        TableRow e = MakeRow("E", "edit a recipe of the 65,535 category (data file compacted, texts appended), OK to "
                                  "the list shown",
                             "durable copy of its data file (copy, fsync)", 1.3);
        Alternate(e, o.Runs, edit, [&] {
            return TimeIt([&] {
                if (!PlainCopy(dir + "/W0.rcp", copy + "/W0.rcp")) BenchFail("cannot copy the data file");
            });
        });
        table.Add(e);

        // Save Category into a new directory each time: the path typed, Select All, OK, timed from the
        // click on OK to the message that the categories are saved.
        int saved = 0;
        auto save = [&] {
            const std::string into = work + "/saved" + std::to_string(saved++);
            std::filesystem::remove_all(into);
            std::filesystem::create_directories(into);
            s.screen->Focus(mainWindow);
            s.screen->Key(XK_f, XK_Alt_L);
            s.screen->Key(XK_s);
            const std::string dialog = s.desktop->WaitForWindow("Save Category");
            if (dialog.empty()) BenchFail("no Save Category dialog; visible: " + s.desktop->VisibleCaptions());
            s.desktop->Focus(dialog);
            s.desktop->Type(into + "/");
            int x = 0, y = 0;
            centre("SAVECAT_D", dialog, IDC_SAVECAT_SELECT_ALL, x, y);
            s.screen->Click(dialog, x, y);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            centre("SAVECAT_D", dialog, IDOK, x, y);
            const std::uint64_t before = s.screen->Hash();
            const Clock::time_point at = Clock::now();
            s.screen->Click(dialog, x, y);
            const double t = s.screen->WaitSettled(at, before, std::chrono::seconds(2));
            const std::string done = s.desktop->WaitForWindow("Information");
            if (done.empty()) BenchFail("no message after Save Category; visible: " + s.desktop->VisibleCaptions());
            s.desktop->Focus(done);
            s.screen->Key(XK_Return);
            s.desktop->WaitUntilGone(done);
            std::filesystem::remove_all(into);
            return t;
        };
        TableRow c = MakeRow("C", "Save Category of the 65,535 category into an empty directory, OK to the message",
                             "durable copies of its two files", 1.1);
        Alternate(c, o.Runs, save, [&] {
            return TimeIt([&] {
                if (!PlainCopy(dir + "/W0.idx", copy + "/W0.idx") || !PlainCopy(dir + "/W0.rcp", copy + "/W0.rcp"))
                    BenchFail("cannot copy the category");
            });
        });
        table.Add(c);
        StopProgram(s, program);
        std::filesystem::remove_all(copy);
    }
    if (o.Wants("collection")) {
        // The same import of the 100,000 generated Meal-Master recipes, from the windows and by
        // zestory-cli, each into an empty store, both timed from outside.
        const std::string input = bench_import::EnsureImportInput(cache);
        const std::string root = work + "/collection";
        auto emptyStore = [&] {
            std::filesystem::remove_all(root);
            std::filesystem::create_directories(root + "/recipes");
        };
        std::vector<double> scans;
        // Started over an empty store (untimed), File > Import Recipes..., the file's path typed into the
        // desktop's file dialog: its Return to the found files dialog shown is the scan; the found files
        // dialog's OK to the report shown, the progress window's work included, is the import.
        auto fromWindows = [&] {
            emptyStore();
            StartProgram(s, program, root, mainWindow);
            s.screen->Focus(mainWindow);
            s.screen->Key(XK_f, XK_Alt_L);
            s.screen->Key(XK_i);
            const std::string files = s.desktop->WaitForWindow("Choose Recipe Files");
            if (files.empty()) BenchFail("no file dialog; visible: " + s.desktop->VisibleCaptions());
            s.desktop->Focus(files);
            s.desktop->Type(input);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            std::uint64_t before = s.screen->Hash();
            Clock::time_point at = Clock::now();
            s.screen->Key(XK_Return);
            scans.push_back(s.screen->WaitSettled(at, before, std::chrono::seconds(1)));
            const std::string found = s.desktop->WaitForWindow("Import Recipes");
            if (found.empty()) BenchFail("no found files dialog; visible: " + s.desktop->VisibleCaptions());
            s.desktop->Focus(found);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            before = s.screen->Hash();
            at = Clock::now();
            s.screen->Key(XK_Return);
            // The commit's syncs may keep the gauge still for a while: only a long stillness is the end.
            const double t = s.screen->WaitSettled(at, before, std::chrono::seconds(3));
            const std::string report = s.desktop->WaitForWindow("Import Report");
            if (report.empty()) BenchFail("no import report; visible: " + s.desktop->VisibleCaptions());
            StopProgram(s, program);
            return t;
        };
        auto byCli = [&] {
            emptyStore();
            ChildProcess cli;
            const Clock::time_point at = Clock::now();
            if (!cli.Start({ZESTORY_CLI_BINARY, "-C", root, "import", input}, s.ProgramEnvironment(), root,
                           work + "/cli.log"))
                BenchFail("cannot start zestory-cli");
            int code = -1;
            if (!cli.WaitForExit(kCommandTimeout, code) || code != 0) BenchFail("zestory-cli import failed");
            return Seconds(Clock::now() - at);
        };
        TableRow m = MakeRow("M", "import 100,000 Meal-Master recipes from the windows: OK of the found files dialog "
                                  "to the report shown, progress window included",
                             "zestory-cli import of the same file into an empty store (start to exit)", 1.2);
        std::vector<double> cliTimes;
        Alternate(m, o.Runs, fromWindows, [&] {
            const double t = byCli();
            cliTimes.push_back(t);
            return t;
        });
        table.Add(m);
        TableRow ms = MakeRow("Ms", "the reading before it: the file dialog's Return to the found files dialog shown",
                              "zestory-cli import of the same file (start to exit)", 0);
        for (std::size_t i = 0; i < scans.size() && i < cliTimes.size(); ++i) ms.ratios.push_back(scans[i] / cliTimes[i]);
        char detail[96];
        std::snprintf(detail, sizeof detail, "%.1f ms vs %.1f ms", 1000 * Median(scans), 1000 * Median(cliTimes));
        ms.detail = detail;
        table.Add(ms);
        std::filesystem::remove_all(root);
    }
    s.screen.reset();
    s.server.Stop();
    std::cout << "Measured from outside: the real program on its own Xvfb, driven by XTest; each ratio is the "
                 "command's time over its floor's, timed in turn; median, min and max of "
              << o.Runs << " runs.\n\n";
    table.Print(std::cout);
    return 0;
}
