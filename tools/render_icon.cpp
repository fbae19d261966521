// SPDX-License-Identifier: MIT
// zestory_icon DIR SIZE...: renders the program's icon as DIR/<n>x<n>/apps/zestory.png for each size,
// so the desktop shows the same picture as the window. Sizes that are multiples of the icon's own
// 32 pixels are enlarged pixel for pixel, which keeps the drawing sharp.
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <cstdio>

#include "resources/rcp_icon.h"

namespace {
constexpr int kIconSize = 32;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DIRECTORY SIZE...\n", argv[0]);
        return 2;
    }
    // Runs during the build, where there may be no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QImage icon = RcpIcon().pixmap(kIconSize, kIconSize).toImage().convertToFormat(QImage::Format_ARGB32);
    if (icon.width() != kIconSize || icon.height() != kIconSize) {
        std::fprintf(stderr, "zestory_icon: the icon is not %d pixels square\n", kIconSize);
        return 1;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size <= 0) {
            std::fprintf(stderr, "zestory_icon: bad size %s\n", argv[i]);
            return 2;
        }
        const Qt::TransformationMode mode =
            size % kIconSize == 0 ? Qt::FastTransformation : Qt::SmoothTransformation;
        const QImage scaled = icon.scaled(size, size, Qt::IgnoreAspectRatio, mode);
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
        if (!QDir().mkpath(dir) || !scaled.save(dir + QStringLiteral("/zestory.png"), "PNG")) {
            std::fprintf(stderr, "zestory_icon: cannot write %s\n", qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
