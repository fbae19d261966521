// SPDX-License-Identifier: MIT
#include "tests/e2e/virtual_desktop.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <string_view>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
// Bounds the whole wait for the display number, however many reads it takes.
constexpr std::chrono::milliseconds kServerStartTimeout{20000};
// Given to each xdotool run. The waiting loops look at their own deadline only between runs, so a
// slow run can carry them past it.
constexpr std::chrono::milliseconds kCommandTimeout{10000};
// How often the screen is looked at while waiting for a window to come or go.
constexpr std::chrono::milliseconds kPollInterval{50};
// The program's main window at 100 % fits with room for its dialogs.
constexpr const char* kScreenGeometry = "1024x768x24";
// A key held down by a starved input tool must not repeat into the typed text.
constexpr const char* kAutoRepeatDelayMs = "30000";

// Splits a tool's output into lines and drops the empty ones: "12\n\n34\n" gives {"12", "34"}.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// The caption as a whole-name pattern for xdotool's regular expressions.
std::string ExactPattern(const std::string& caption) {
    // The anchors make the match cover the whole caption. Without them a search for "Save
    // Category" would also find "Save Category To".
    std::string pattern = "^";
    for (char c : caption) {
        // Characters with a meaning in a regular expression are taken literally: "Browse..."
        // becomes "^Browse\.\.\.$".
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) pattern += '\\';
        pattern += c;
    }
    return pattern + "$";
}

}  // namespace

bool VirtualScreen::Start(const std::string& logFile, std::string& error) {
    int ready[2];
    // Close-on-exec keeps the pipe out of other programs started meanwhile. The write end's number
    // goes both to Xvfb's arguments and to server_.Start, as Xvfb has to find it open under that
    // number.
    if (pipe2(ready, O_CLOEXEC) != 0) {
        error = "no pipe for the display number";
        return false;
    }
    const std::vector<std::string> argv = {"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0",
                                           kScreenGeometry, "-nolisten", "tcp", "-noreset", "-ardelay",
                                           kAutoRepeatDelayMs};
    const bool started = server_.Start(argv, EnvironmentWith({}, {}), "", logFile, ready[1]);
    // This process gives up its copy of the write end. While it stayed open, read() could not
    // report end of file when Xvfb dies, and the loop below would sit out its timeout.
    close(ready[1]);
    if (!started) {
        close(ready[0]);
        error = "Xvfb could not be started";
        return false;
    }
    // Xvfb writes the display number once it accepts connections.
    std::string number;
    const Clock::time_point deadline = Clock::now() + kServerStartTimeout;
    // The number may arrive in pieces, say "1" and then "2\n"; only the newline tells that it is
    // complete.
    while (number.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p{ready[0], POLLIN, 0};
        // The time left is checked before poll() because a negative timeout would make it wait
        // without limit.
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char c[16];
        const ssize_t n = read(ready[0], c, sizeof c);
        // Zero means that the write end was closed, so nothing more can come.
        if (n <= 0) break;
        number.append(c, static_cast<std::size_t>(n));
    }
    close(ready[0]);
    number.erase(std::remove(number.begin(), number.end(), '\n'), number.end());
    if (number.empty()) {
        server_.Stop();
        error = "Xvfb did not report a display (see its log " + logFile + ")";
        return false;
    }
    display_ = ":" + number;
    return true;
}

// Replaces an inherited DISPLAY, so that keys and clicks go to the virtual screen and not to the
// one the tests were started from.
Desktop::Desktop(const std::string& display) : env_(EnvironmentWith({"DISPLAY"}, {"DISPLAY=" + display})) {}

// Each call is a process of its own. What carries over from one call to the next, such as the
// focus and the pointer's position, is kept by the X server.
CommandResult Desktop::Xdotool(const std::vector<std::string>& args) const {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunCommand(argv, env_, kCommandTimeout);
}

std::vector<std::string> Desktop::Find(const std::string& caption) const {
    const CommandResult r = Xdotool({"search", "--onlyvisible", "--name", ExactPattern(caption)});
    // xdotool's search exits with an error when nothing matches, so no window, a failed run and an
    // unfinished one all give an empty list, and the caller simply looks again.
    return r.finished && r.exitCode == 0 ? Lines(r.output) : std::vector<std::string>{};
}

std::string Desktop::WaitForWindow(const std::string& caption, std::chrono::milliseconds timeout) const {
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        const std::vector<std::string> found = Find(caption);
        // The search comes before the deadline check, so even a zero timeout looks once. Of
        // several windows with the caption the first one listed is taken.
        if (!found.empty()) return found.front();
        if (Clock::now() >= deadline) return {};
        std::this_thread::sleep_for(kPollInterval);
    }
}

bool Desktop::WaitUntilGone(const std::string& window, std::chrono::milliseconds timeout) const {
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        // The pattern "." matches any caption that is not empty. The window is looked up by its
        // id, so another one with the same caption does not count as still open.
        const CommandResult r = Xdotool({"search", "--onlyvisible", "--name", "."});
        const std::vector<std::string> visible = Lines(r.output);
        // The exit code is left out on purpose: a search that finds no window at all fails, and
        // then this window is gone too. An unfinished run proves nothing, as its list may be cut
        // short.
        if (r.finished && std::find(visible.begin(), visible.end(), window) == visible.end()) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}

std::string Desktop::VisibleCaptions() const {
    // "%@" hands all windows found by the search on to getwindowname in the same run.
    const CommandResult r = Xdotool({"search", "--onlyvisible", "--name", ".", "getwindowname", "%@"});
    std::string out;
    for (const std::string& name : Lines(r.output)) out += (out.empty() ? "\"" : ", \"") + name + "\"";
    return out.empty() ? "none" : out;
}

bool Desktop::Focus(const std::string& window) const {
    const CommandResult r = Xdotool({"windowfocus", "--sync", window});
    return r.finished && r.exitCode == 0;
}

bool Desktop::Keys(const std::vector<std::string>& keys) const {
    std::vector<std::string> args = {"key"};
    // All keys go into one run, which presses them in the order given.
    args.insert(args.end(), keys.begin(), keys.end());
    const CommandResult r = Xdotool(args);
    return r.finished && r.exitCode == 0;
}

bool Desktop::Type(const std::string& text) const {
    // "--" ends the options, so a text that begins with a dash is typed and not read as an option.
    const CommandResult r = Xdotool({"type", "--", text});
    return r.finished && r.exitCode == 0;
}

bool Desktop::Click(const std::string& window, int x, int y, int count) const {
    // Moving and clicking are chained in one run. With --window the coordinates count from the
    // window's top left corner; a count of 2 makes a double click.
    const CommandResult r = Xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y), "click",
                                     "--repeat", std::to_string(count), "1"});
    return r.finished && r.exitCode == 0;
}

bool Desktop::Drag(const std::string& from, int x, int y, const std::string& to, int tx, int ty) const {
    auto ok = [](const CommandResult& r) { return r.finished && r.exitCode == 0; };
    if (!ok(Xdotool({"mousemove", "--sync", "--window", from, std::to_string(x), std::to_string(y), "mousedown", "1"})))
        return false;
    // A drag starts once the pointer has moved far enough, and each move is a step of the drop protocol.
    for (int step = 1; step <= 8; ++step) {
        // The last eight pixels are walked one at a time: for tx = 100 the pointer goes to 93, 94
        // and so on up to 100, so the button is released exactly at the target.
        if (!ok(Xdotool({"mousemove", "--window", to, std::to_string(tx - 8 + step), std::to_string(ty)}))) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    return ok(Xdotool({"mouseup", "1"}));
}

WindowSize Desktop::Size(const std::string& window) const {
    // Stays 0 x 0 when the window cannot be queried; --shell prints lines such as "WIDTH=400", of
    // which the part after "=" is the number.
    WindowSize size;
    const CommandResult r = Xdotool({"getwindowgeometry", "--shell", window});
    for (const std::string& line : Lines(r.output)) {
        if (line.rfind("WIDTH=", 0) == 0) size.width = std::stoi(line.substr(6));
        if (line.rfind("HEIGHT=", 0) == 0) size.height = std::stoi(line.substr(7));
    }
    return size;
}
