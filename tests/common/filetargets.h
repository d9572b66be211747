// Save targets that a save must refuse or write through, made in a test's folder.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sys/stat.h>

struct FileTargets
{
    // Makes `kind` at `path`: "new" (nothing), "regular", "read-only", "link to regular",
    // "FIFO", "link to FIFO", "folder", "link to folder", "dangling link". A regular file
    // holds `content`; a link points into the same folder.
    static void make(const QString &kind, const QString &path, const QByteArray &content)
    {
        const QString aside = path + QStringLiteral(".target");
        const auto regular = [&content](const QString &at) {
            QFile file(at);
            if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
                qFatal("cannot write %s", qPrintable(at));
        };
        const bool link = kind.startsWith(QLatin1String("link to ")) || kind == QLatin1String("dangling link");
        const QString made = link ? aside : path;
        if (kind == QLatin1String("regular") || kind == QLatin1String("link to regular")
            || kind == QLatin1String("read-only"))
            regular(made);
        if (kind == QLatin1String("read-only"))
            QFile::setPermissions(made, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        if (kind.endsWith(QLatin1String("FIFO")) && ::mkfifo(made.toLocal8Bit().constData(), 0600) != 0)
            qFatal("cannot make a FIFO");
        if (kind.endsWith(QLatin1String("folder")))
            QDir().mkdir(made);
        if (link && !QFile::link(QFileInfo(aside).fileName(), path))
            qFatal("cannot make a link");
    }

    // What stands at the path now, in the words of make().
    static QString kindAt(const QString &path)
    {
        struct stat status
        {
        };
        if (::lstat(path.toLocal8Bit().constData(), &status) != 0)
            return QStringLiteral("new");
        const auto of = [](const struct stat &s) {
            if (S_ISFIFO(s.st_mode))
                return QStringLiteral("FIFO");
            if (S_ISDIR(s.st_mode))
                return QStringLiteral("folder");
            if ((s.st_mode & 0222) == 0)
                return QStringLiteral("read-only");
            return QStringLiteral("regular");
        };
        if (!S_ISLNK(status.st_mode))
            return of(status);
        struct stat target
        {
        };
        if (::stat(path.toLocal8Bit().constData(), &target) != 0)
            return QStringLiteral("dangling link");
        return QStringLiteral("link to ") + of(target);
    }
};
