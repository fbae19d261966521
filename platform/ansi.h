// SPDX-License-Identifier: MIT
#pragma once
// The one place where text crosses between the program's Windows-1252 bytes and Qt's QString.
// Multi-line edits hold LF line breaks in the widget while the program's buffers hold CR LF.
#include <QChar>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace ansi {

// Windows-1252 bytes to QString, through Qt's "windows-1252" codec. The five bytes the code page
// leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value, so every
// byte string survives a round trip.
QString ToQString(std::string_view bytes);
// A NUL-terminated buffer (nullptr gives an empty string).
QString ToQString(const char* bytes);

// QString to Windows-1252 bytes; characters the code page cannot hold become '?'.
std::string FromQString(const QString& text);
// Copies into a fixed buffer: at most size-1 bytes and a terminating NUL; returns the bytes copied.
int CopyToBuffer(const QString& text, char* buffer, int size);

// Whether the code page can hold the character.
bool IsRepresentable(QChar c);
bool IsRepresentable(const QString& text);
// The text without the characters the code page cannot hold.
QString KeepRepresentable(const QString& text);

// Strict UTF-8: the text when the bytes are well-formed UTF-8 throughout, nothing otherwise. `cut`
// says the bytes end where reading stopped, so a character cut in two at the very end is dropped
// instead of making the bytes malformed.
std::optional<QString> DecodeUtf8(std::string_view bytes, bool cut = false);

// Line breaks: CR LF pairs to LF (for the widget) and back. A lone CR also becomes LF, since the
// widget can only show it as a line break; LF becomes CR LF.
QString CrLfToLf(const QString& text);
QString LfToCrLf(const QString& text);

}  // namespace ansi
