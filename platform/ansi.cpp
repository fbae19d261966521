// SPDX-License-Identifier: MIT
#include "platform/ansi.h"

#include <QByteArray>
#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>
#include <array>
#include <cstring>

namespace {

// Converts between Windows-1252 bytes and Qt's UTF-16 strings, and prepares text for byte buffers
// and for either line-end style. The byte conversions and the representability tests share one
// lookup table, built on first use and constant afterwards. DecodeUtf8 stands apart: it uses Qt's
// decoder and reports malformed input instead of replacing it.
constexpr const char* kCodePage = "windows-1252";
constexpr char kReplacement = '?';

// The code page as Qt's codec gives it, taken once: each byte's character, and back. Every call then
// is a table look-up instead of a converter run per string.
struct CodePage {
    std::array<char16_t, 256> Characters{};
    QHash<char16_t, unsigned char> Bytes;

    CodePage() {
        QByteArray all(256, '\0');
        for (int b = 0; b < 256; ++b) all[b] = static_cast<char>(b);
        QStringDecoder decoder(kCodePage, QStringConverter::Flag::Stateless);
        const QString decoded = decoder.isValid() ? decoder.decode(all) : QString();
        // Without the codec (a Qt built without ICU) Latin-1 is the nearest: the program still runs.
        const bool whole = decoded.size() == 256 && !decoder.hasError();
        for (int b = 0; b < 256; ++b) {
            // With the codec, byte 0x80 becomes U+20AC; in the Latin-1 fallback it becomes U+0080,
            // so the euro sign then has no byte.
            Characters[b] = whole ? decoded[b].unicode() : static_cast<char16_t>(b);
            Bytes.insert(Characters[b], static_cast<unsigned char>(b));
        }
    }
};

const CodePage& Table() {
    static const CodePage table;
    return table;
}

// Gives the byte for a UTF-16 unit, or -1 when there is none; -1 cannot collide with a byte, as
// those are 0 to 255. ASCII skips the hash look-up.
int ByteOf(char16_t u) {
    if (u < 0x80) return u;
    const auto& bytes = Table().Bytes;
    const auto found = bytes.constFind(u);
    return found == bytes.cend() ? -1 : *found;
}

}  // namespace

namespace ansi {

QString ToQString(std::string_view bytes) {
    const auto& characters = Table().Characters;
    // Each byte yields exactly one QChar, so the loop below fills the whole uninitialized string,
    // NULs included.
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* to = out.data();
    for (char ch : bytes) *to++ = QChar(characters[static_cast<unsigned char>(ch)]);
    return out;
}

// Null gives a null QString. The text ends at the first NUL, unlike in the string_view overload.
QString ToQString(const char* bytes) {
    return bytes == nullptr ? QString() : ToQString(std::string_view(bytes, std::strlen(bytes)));
}

std::string FromQString(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = ByteOf(text[i].unicode());
        // U+1F600 is D83D DE00: the first unit writes '?' and the second is skipped, giving one
        // '?' rather than two.
        out.push_back(b < 0 ? kReplacement : static_cast<char>(b));
        // A character beyond the 16-bit range is one character, written as two code units.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    }
    return out;
}

std::optional<QString> DecodeUtf8(std::string_view bytes, bool cut) {
    if (cut) {
        // Drop a sequence that the end of the read cut short: up to three bytes behind its lead.
        std::size_t lead = bytes.size();
        for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
            const auto b = static_cast<unsigned char>(bytes[bytes.size() - back]);
            if ((b & 0xC0) == 0x80) continue;
            if (b >= 0xC0) {
                const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
                // A tail of E2 82 reaches E2 at back = 2 with length 3, so both bytes go; a
                // complete E2 82 AC has back = 3 and stays.
                if (length > back) lead = bytes.size() - back;
            }
            break;
        }
        bytes = bytes.substr(0, lead);
    }
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (decoder.hasError()) return std::nullopt;
    return text;
}

int CopyToBuffer(const QString& text, char* buffer, int size) {
    if (buffer == nullptr || size <= 0)
        return 0;
    // FromQString writes at most one byte per UTF-16 unit, so size - 1 units always leave room for
    // the terminator. With size 1 only the NUL is written.
    const std::string bytes = FromQString(text.left(size - 1));
    std::memcpy(buffer, bytes.data(), bytes.size());
    buffer[bytes.size()] = '\0';
    return static_cast<int>(bytes.size());
}

bool IsRepresentable(QChar c) { return ByteOf(c.unicode()) >= 0; }

bool IsRepresentable(const QString& text) {
    for (QChar c : text)
        if (!IsRepresentable(c))
            return false;
    return true;
}

// Unrepresentable characters vanish here, whereas FromQString turns them into '?'.
QString KeepRepresentable(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (IsRepresentable(c))
            out.append(c);
    return out;
}

QString CrLfToLf(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\r')) {
            // A lone CR also counts as a line end: "a\rb\r\n" becomes "a\nb\n".
            out.append(QLatin1Char('\n'));
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else {
            out.append(text[i]);
        }
    }
    return out;
}

// Expects LF-only text: a CR already before an LF is kept, so "\r\n" would come out as "\r\r\n".
QString LfToCrLf(const QString& text) {
    QString out;
    out.reserve(text.size() + text.count(QLatin1Char('\n')));
    for (QChar c : text) {
        if (c == QLatin1Char('\n'))
            out.append(QLatin1Char('\r'));
        out.append(c);
    }
    return out;
}

}  // namespace ansi
