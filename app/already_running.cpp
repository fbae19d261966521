// SPDX-License-Identifier: MIT
#include "app/already_running.h"

#include <QFileInfo>

namespace {

// The same directory however it was reached (a link, "..", a closing slash).
bool SameDirectory(const QByteArray& a, const std::string& b) {
    const QString canonicalA = QFileInfo(QString::fromLocal8Bit(a)).canonicalFilePath();
    const QString canonicalB = QFileInfo(QString::fromLocal8Bit(b)).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, and two such paths would compare
    // equal, so the raw bytes decide instead.
    if (canonicalA.isEmpty() || canonicalB.isEmpty()) return a == QByteArray::fromStdString(b);
    return canonicalA == canonicalB;
}

}  // namespace

std::string ShownOnTerminal(const QByteArray& name) {
    QString text = QString::fromLocal8Bit(name);
    for (QChar& c : text) {
        const QChar::Category kind = c.category();
        // Replaced one for one, so a name "a", line break, "b" comes out as "a?b" and cannot split
        // the message.
        if (kind == QChar::Other_Control || kind == QChar::Other_Format) c = QLatin1Char('?');
    }
    return text.toStdString();
}

std::string AlreadyRunningElsewhere(const RunningCopy& running) {
    return running.Answered && !running.Where.isEmpty()
               ? "Zestory is already running on " + ShownOnTerminal(running.Where.toUtf8()) + "."
               : std::string("Zestory is already running.");
}

std::string AlreadyRunningNotice(const RunningCopy& running, const std::string& here) {
    // Only an answering copy that named its directory counts as having told; the collection is
    // mentioned below only then.
    const bool told = running.Answered && !running.Opened.isEmpty();
    const std::string collection = told ? ShownOnTerminal(running.Opened) : std::string();
    std::string text;
    // Without an answer on this same display, the text must not claim that a window came to the
    // front here.
    if (!running.Answered || !running.SameDisplay) {
        text = AlreadyRunningElsewhere(running);
        if (told) text += " It has the collection in " + collection + " open.";
    } else if (told) {
        text = "Zestory is already running with the collection in " + collection +
               "; its window has been brought to the front.";
    } else {
        text = "Zestory is already running; its window has been brought to the front.";
    }
    text += '\n';
    // A start in the directory that is already open needs no second line, as nothing was refused;
    // an empty `here` leaves it out too.
    if (told && !here.empty() && !SameDirectory(running.Opened, here))
        text += "Only one copy runs at a time, so the collection in " +
                ShownOnTerminal(QByteArray::fromStdString(here)) +
                " was not opened: end the running copy first to work on it.\n";
    return text;
}
