// SPDX-License-Identifier: MIT
#include "platform/ansi.h"

#include <array>
#include <cstring>

namespace {

// 0x80..0x9F of Windows-1252; the unassigned bytes keep their C1 value so they round-trip.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr int kNotRepresentable = -1;
constexpr unsigned char kReplacement = '?';

int ByteOf(char16_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == u)
            return static_cast<int>(0x80 + i);
    return kNotRepresentable;
}

}  // namespace

namespace ansi {

QString ToQString(std::string_view bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        out.append(QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b)));
    }
    return out;
}

QString ToQString(const char* bytes) {
    return bytes == nullptr ? QString() : ToQString(std::string_view(bytes, std::strlen(bytes)));
}

std::string FromQString(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        const int b = ByteOf(c.unicode());
        out.push_back(static_cast<char>(b == kNotRepresentable ? kReplacement : b));
    }
    return out;
}

int CopyToBuffer(const QString& text, char* buffer, int size) {
    if (buffer == nullptr || size <= 0)
        return 0;
    const std::string bytes = FromQString(text.left(size - 1));
    std::memcpy(buffer, bytes.data(), bytes.size());
    buffer[bytes.size()] = '\0';
    return static_cast<int>(bytes.size());
}

bool IsRepresentable(QChar c) { return ByteOf(c.unicode()) != kNotRepresentable; }

bool IsRepresentable(const QString& text) {
    for (QChar c : text)
        if (!IsRepresentable(c))
            return false;
    return true;
}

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
            out.append(QLatin1Char('\n'));
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else {
            out.append(text[i]);
        }
    }
    return out;
}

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
