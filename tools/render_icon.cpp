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

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DIRECTORY SIZE...\n", argv[0]);
        return 2;
    }
    // Runs during the build, where there may be no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QString root = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size <= 0) {
            std::fprintf(stderr, "zestory_icon: bad size %s\n", argv[i]);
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
