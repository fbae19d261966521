// SPDX-License-Identifier: MIT
#include "editing/recipe_text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QChar>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/ansi.h"

namespace {

constexpr std::string_view kBlankLine = "\r\n\r\n";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Characters no text in Windows-1252 turns into when read as UTF-8 by mistake is the better sign
// than any that such a reading can give: C1 controls and code points Unicode leaves unassigned.
bool LooksLikeText(const QString& text) {
    bool multiByte = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char32_t code = text[i].isHighSurrogate() && i + 1 < text.size()
                                  ? QChar::surrogateToUcs4(text[i], text[i + 1])
                                  : text[i].unicode();
        if (code >= 0x80) multiByte = true;
        if (code >= 0x80 && code <= 0x9F) return false;
        if (QChar::category(code) == QChar::Other_NotAssigned) return false;
        if (code > 0xFFFF) ++i;
    }
    return multiByte;
}

// LF alone becomes CR LF; CR LF and a lone CR stay as they are.
std::string WithCrLf(std::string_view s) {
    std::string out;
    out.reserve(s.size() + s.size() / 16);
    for (char c : s) {
        if (c == '\n' && (out.empty() || out.back() != '\r')) out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

// The text of a block starting at `at`: up to a NUL, as a C string read there would end.
std::string_view BlockText(std::string_view text, std::size_t at, std::size_t size) {
    if (at >= text.size()) return {};
    std::string_view bytes = text.substr(at, size);
    return bytes.substr(0, bytes.find('\0'));
}

}  // namespace

std::string FitWholeLines(std::string_view text, std::size_t limit, std::size_t& leftOut) {
    leftOut = 0;
    if (text.size() <= limit) return std::string(text);
    std::size_t keep = limit;
    const std::size_t lineEnd = text.substr(0, limit).rfind(kLineEnd);
    if (lineEnd != std::string_view::npos) keep = lineEnd + kLineEnd.size();
    leftOut = text.size() - keep;
    return std::string(text.substr(0, keep));
}


TextFileEncoding DetectEncoding(std::string_view raw, bool cut) {
    if (raw.substr(0, kByteOrderMark.size()) == kByteOrderMark) return TextFileEncoding::Utf8;
    const std::optional<QString> text = ansi::DecodeUtf8(raw, cut);
    return text && LooksLikeText(*text) ? TextFileEncoding::Utf8 : TextFileEncoding::Windows1252;
}

std::string ToProgramText(std::string_view raw, bool cut) {
    if (DetectEncoding(raw, cut) == TextFileEncoding::Windows1252) return WithCrLf(raw);
    if (raw.substr(0, kByteOrderMark.size()) == kByteOrderMark) raw.remove_prefix(kByteOrderMark.size());
    // A file that announced UTF-8 with a byte-order mark may still hold a stray byte: it becomes '?'.
    const std::optional<QString> strict = ansi::DecodeUtf8(raw, cut);
    return WithCrLf(ansi::FromQStringComposed(strict ? *strict : ansi::DecodeUtf8Lenient(raw)));
}

RecipeTextBlocks SplitRecipeText(std::string_view text) {
    RecipeTextBlocks blocks;
    // Where the next block starts: behind a block's blank line, or behind all the bytes it read.
    std::size_t next = 0;

    const std::string_view title = BlockText(text, next, kTitleBlockBytes);
    std::size_t blank = title.find(kBlankLine);
    if (blank != std::string_view::npos) {
        blocks.Title = std::string(title.substr(0, blank));
        next = blank + kBlankLine.size();
    } else {
        next += std::min(kTitleBlockBytes, text.size());
    }

    // The ingredients run to their blank line wherever it is, so that ingredients longer than their
    // field do not run over into the directions; the field takes their whole lines that fit.
    const std::string_view ingredients = BlockText(text, next, std::string_view::npos);
    blank = ingredients.find(kBlankLine);
    if (blank != std::string_view::npos) {
        // The ingredients keep the line end of their last line.
        const std::size_t length = blank + kLineEnd.size();
        blocks.Ingredients = FitWholeLines(ingredients.substr(0, length), kMaxIngredientsLen, blocks.IngredientsLeftOut);
        next += length + kLineEnd.size();
    } else {
        next += std::min(kIngredientsBufferSize, text.size() > next ? text.size() - next : 0);
    }

    std::string_view directions = BlockText(text, next, std::string_view::npos);
    blank = directions.find(kBlankLine);
    if (blank != std::string_view::npos) {
        if (blank > 0 && directions[blank - 1] == '\r') --blank;
        directions = directions.substr(0, blank);
    }
    blocks.Directions = FitWholeLines(directions, kMaxDirectionsLen, blocks.DirectionsLeftOut);
    return blocks;
}

int OpenTextFile(const std::string& hostPath, TextFileProblem& problem, int& error) {
    // Not blocking in the open: a FIFO without a writer would wait for one forever. What is not a
    // regular file is refused before anything is read from it.
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        problem = TextFileProblem::CannotOpen;
        error = errno;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem = TextFileProblem::NotRegular;
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool ReadTextFileBytes(int fd, std::size_t limit, std::string& out) {
    std::size_t got = out.size();
    while (got < limit) {
        // The room grows with what comes, so that a large limit costs nothing for a small file.
        if (out.size() == got) out.resize(std::min(limit, std::max<std::size_t>(2 * got, 64 * 1024)));
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            out.resize(got);
            return n == 0;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

RecipeTextFile ReadRecipeTextFile(const std::string& hostPath) {
    RecipeTextFile result;
    const int fd = OpenTextFile(hostPath, result.Problem, result.Error);
    if (fd < 0) return result;
    // One byte past the limit tells whether the file goes on, and so whether its end was read.
    std::string raw;
    const bool read = ReadTextFileBytes(fd, kTextFileReadLimit + 1, raw);
    result.Error = read ? 0 : errno;
    ::close(fd);
    if (!read) {
        result.Problem = TextFileProblem::CannotRead;
        return result;
    }
    const bool more = raw.size() > kTextFileReadLimit;
    if (more) raw.resize(kTextFileReadLimit);
    result.Blocks = SplitRecipeText(ToProgramText(raw, more));
    return result;
}
