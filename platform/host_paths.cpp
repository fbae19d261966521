// SPDX-License-Identifier: MIT
#include "platform/host_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>
#include <pwd.h>
#include <unistd.h>

#include "platform/ansi.h"

namespace {

// /dev/null is not a directory, so nothing below it can exist or be made.
constexpr const char* kNoMedium = "/dev/null/no-removable-medium";

// While this is non-empty RemovableMediumRoot looks only here, so a directory without
// subdirectories means no medium, even with real volumes mounted.
QString MediaDirForTesting;

// The effective user's account name comes first, the environment only when there is no entry. If
// both fail, the per-user roots end in a slash and match no volume, leaving just /media.
QString UserName() {
    if (const passwd* entry = getpwuid(geteuid()); entry != nullptr && entry->pw_name != nullptr)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

bool IsSeparator(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }

bool IsFloppyDrive(QChar c) {
    const char16_t u = c.toUpper().unicode();
    return u == u'A' || u == u'B';
}

// Takes its own copy to sort. The order is by character code, so "USB10" comes before "USB2"; an
// empty list gives an empty string.
QString FirstByName(QStringList paths) {
    std::sort(paths.begin(), paths.end());
    return paths.isEmpty() ? QString() : paths.first();
}

}  // namespace

bool EndsWithSeparator(std::string_view typed) {
    return !typed.empty() && (typed.back() == '/' || typed.back() == '\\');
}

void SetRemovableMediaDirForTesting(const QString& dir) { MediaDirForTesting = dir; }

QString NoMediumPath() { return QString::fromLatin1(kNoMedium); }

QString RemovableMediumRoot() {
    if (!MediaDirForTesting.isEmpty()) {
        const QDir dir(MediaDirForTesting);
        QStringList found;
        for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            found << dir.filePath(name);
        return FirstByName(found);
    }
    const QString user = UserName();
    const QStringList roots = {QStringLiteral("/media/") + user, QStringLiteral("/run/media/") + user,
                               QStringLiteral("/media")};
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    // The first root with a ready volume directly below it wins, so name order decides only among
    // volumes of the same root.
    for (const QString& root : roots) {
        QStringList found;
        for (const QStorageInfo& volume : volumes)
            if (volume.isValid() && volume.isReady() && QFileInfo(volume.rootPath()).absolutePath() == root)
                found << volume.rootPath();
        if (!found.isEmpty())
            return FirstByName(found);
    }
    return {};
}

QString MapTypedPathQ(const QString& typed) {
    QString path = typed;
    // Done first, so the tests and joins below need to handle only '/'.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.startsWith(QLatin1Char('~')) && (path.size() == 1 || IsSeparator(path[1])))
        return QDir::homePath() + path.mid(1);
    if (path.size() >= 2 && IsFloppyDrive(path[0]) && path[1] == QLatin1Char(':')) {
        QString root = RemovableMediumRoot();
        // Left empty, the root would turn "A:\x" into "/x", a real place on the host.
        if (root.isEmpty())
            root = NoMediumPath();
        QString rest = path.mid(2);
        if (rest.isEmpty())
            return root;
        // "A:name" meant name in the drive's current directory, which for us is its root.
        if (!rest.startsWith(QLatin1Char('/')))
            rest.prepend(QLatin1Char('/'));
        return root + rest;
    }
    return path;
}

QString ResolveTypedPathQ(const QString& typed, const QString& baseDir) {
    const QString path = MapTypedPathQ(typed);
    // A drive, home or absolute path ignores baseDir. An empty typed path gives baseDir with a
    // closing slash.
    if (path.startsWith(QLatin1Char('/')) || baseDir.isEmpty())
        return path;
    return baseDir.endsWith(QLatin1Char('/')) ? baseDir + path : baseDir + QLatin1Char('/') + path;
}

// Counts in the typed text, not the mapped path: "A:\docs\rep" gives 8, "A:rep" gives 2.
int TypedFolderLength(const QString& typed) {
    for (qsizetype i = typed.size(); i > 0; --i)
        if (IsSeparator(typed[i - 1]))
            return static_cast<int>(i);
    return typed.size() >= 2 && IsFloppyDrive(typed[0]) && typed[1] == QLatin1Char(':') ? 2 : 0;
}

QString TypedPathFor(const QString& hostPath, int maxChars) {
    const QString path = QDir::cleanPath(QDir(hostPath).absolutePath());
    // The added slash keeps "/media/ann/USB2" from counting as below "/media/ann/USB". An empty
    // root is refused because every absolute path would match it.
    auto below = [&path](const QString& root) {
        return !root.isEmpty() && root != QLatin1String("/") && (path == root || path.startsWith(root + QLatin1Char('/')));
    };
    QString typed;
    const QString medium = RemovableMediumRoot();
    // With the medium at "/media/ann/USB", "/media/ann/USB/a/b" becomes "A:\a\b" and the mount
    // directory itself "A:\".
    if (below(medium)) {
        // The medium's own form: what the user has always typed for it.
        typed = QStringLiteral("A:\\") + path.mid(medium.size() + 1);
        typed.replace(QLatin1Char('/'), QLatin1Char('\\'));
    } else {
        typed = path;
        const QString home = QDir::cleanPath(QDir::homePath());
        if (typed.size() > maxChars && below(home))
            typed = QLatin1Char('~') + path.mid(home.size());
    }
    // A path on the medium has no shorter form to fall back on, so one that is too long gives an
    // empty string.
    return typed.size() <= maxChars ? typed : QString();
}

std::string MapTypedPath(std::string_view typed) {
    // Mapping works on decoded characters, so a one-byte accented letter may come out as several
    // bytes.
    return QFile::encodeName(MapTypedPathQ(ansi::ToQString(typed))).toStdString();
}
