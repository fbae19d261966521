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

}  // namespace

TextFileEncoding DetectEncoding(std::string_view raw, bool cut) {
    if (raw.substr(0, kByteOrderMark.size()) == kByteOrderMark) return TextFileEncoding::Utf8;
    const std::optional<QString> text = ansi::DecodeUtf8(raw, cut);
    return text && LooksLikeText(*text) ? TextFileEncoding::Utf8 : TextFileEncoding::Windows1252;
}

std::string ToProgramText(std::string_view raw, bool cut) {
    if (DetectEncoding(raw, cut) == TextFileEncoding::Windows1252) return exchange::WithCrLf(raw);
    if (raw.substr(0, kByteOrderMark.size()) == kByteOrderMark) raw.remove_prefix(kByteOrderMark.size());
    // A file that announced UTF-8 with a byte-order mark may still hold a stray byte: it becomes '?'.
    return exchange::Utf8RecipeTextAsProgramText(raw, cut);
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
