// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <cstring>

#ifndef ZESTORY_VERSION
#error "the build gives the program's version"
#endif

namespace {

// Options QApplication takes for itself (with the ones that take a value marked); the program never
// sees them, so they must not count as unknown.
bool IsQtOption(const QString& name) {
    static const QStringList kQtOptions = {
        QStringLiteral("platform"), QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"), QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowtitle"),
        QStringLiteral("qwindowicon"), QStringLiteral("reverse"), QStringLiteral("session"),
        QStringLiteral("style"), QStringLiteral("stylesheet"), QStringLiteral("widgetcount"),
        QStringLiteral("display"), QStringLiteral("geometry"), QStringLiteral("title"),
        QStringLiteral("name"), QStringLiteral("visual"), QStringLiteral("nograb"), QStringLiteral("dograb"),
        QStringLiteral("sync"), QStringLiteral("qmljsdebugger")};
    return kQtOptions.contains(name);
}

}  // namespace

std::optional<InformationRequest> InformationOptions(int argc, const char* const* argv) {
    QCoreApplication::setApplicationName(QStringLiteral("zestory"));
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    // Qt's options are single-dash words (-platform, -style).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Zestory keeps cooking recipes in named categories. It works on the folder \"recipes\"\n"
        "beneath the directory it is started in. The desktop's menu entry (zestory-launch) starts\n"
        "it in $XDG_DATA_HOME/zestory, by default ~/.local/share/zestory.\n"
        "\n"
        "zestory-cli imports, exports, lists and checks the same collection from a terminal\n"
        "(see zestory-cli --help and man zestory-cli)."));
    // Our own pair rather than Qt's: no application object exists yet to name the program or list
    // Qt's options (--help-all).
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Show the version and exit."));
    // The launcher's own word to the program; not for people, so not in the help.
    QCommandLineOption newCollection(QString::fromLatin1(kNewCollectionOption + 2));
    newCollection.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(newCollection);
    parser.parse(arguments);

    if (parser.isSet(help)) {
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), QStringLiteral("zestory"));
        return InformationRequest{text.toStdString(), 0};
    }
    if (parser.isSet(version))
        return InformationRequest{"zestory " + std::string(ZESTORY_VERSION) + "\n", 0};
    for (const QString& name : parser.unknownOptionNames()) {
        if (IsQtOption(name)) continue;
        return InformationRequest{"zestory: unknown option '" + name.toStdString() + "'\n" +
                                      "Try 'zestory --help' for more information.\n",
                                  2};
    }
    return std::nullopt;
}

bool NewCollectionOption(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], kNewCollectionOption) == 0) return true;
    return false;
}
