// SPDX-License-Identifier: MIT
// zestory_icon DIR SIZE...: draws the program's icon as DIR/<n>x<n>/apps/zestory.png for each size and
// DIR/scalable/apps/zestory.svg, so the desktop shows the same picture as the window, drawn for each
// size rather than enlarged.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

#include "resources/desktop_icon.h"
#include "tools/tool_options.h"

int main(int argc, char** argv) {
    const ToolCommandLine line = ReadToolCommandLine(
        argc, argv, "zestory_icon", "DIRECTORY SIZE...",
        "Draws Zestory's icon as DIRECTORY/<n>x<n>/apps/zestory.png for each SIZE and as\n"
        "DIRECTORY/scalable/apps/zestory.svg.");
    if (line.ExitCode) return *line.ExitCode;
    if (line.Operands.size() < 2) {
        std::fprintf(stderr, "usage: zestory_icon DIRECTORY SIZE... (see zestory_icon --help)\n");
        return 2;
    }
    // Runs during the build, where there may be no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QString root = QString::fromLocal8Bit(line.Operands[0]);
    for (std::size_t i = 1; i < line.Operands.size(); ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(line.Operands[i]).toInt(&ok);
        if (!ok || size <= 0) {
            std::fprintf(stderr, "zestory_icon: bad size %s\n", line.Operands[i].c_str());
            return 2;
        }
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
        if (!QDir().mkpath(dir) || !DesktopIcon(size).save(dir + QStringLiteral("/zestory.png"), "PNG")) {
            std::fprintf(stderr, "zestory_icon: cannot write %s\n", qPrintable(dir));
            return 1;
        }
    }
    const QString scalable = root + QStringLiteral("/scalable/apps");
    QFile svg(scalable + QStringLiteral("/zestory.svg"));
    if (!QDir().mkpath(scalable) || !svg.open(QIODevice::WriteOnly) || svg.write(DesktopIconSvg().toUtf8()) < 0) {
        std::fprintf(stderr, "zestory_icon: cannot write %s\n", qPrintable(svg.fileName()));
        return 1;
    }
    return 0;
}
