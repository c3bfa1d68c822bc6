// A scratch folder for a test, removed afterwards.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>

#include <dirent.h>
#include <ftw.h>
#include <stdio.h>

// A scratch folder with helpers to put and read whole files.
class TempDir {
public:
    QString path(const QString& name = QString()) const {
        return name.isEmpty() ? dir_.path() : dir_.path() + QLatin1Char('/') + name;
    }
    QString write(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path(name);
    }
    // The names in the folder as the bytes they are (Qt skips names that are not UTF-8).
    QList<QByteArray> rawNames() const {
        QList<QByteArray> out;
        if (DIR* d = ::opendir(QFile::encodeName(path()).constData())) {
            while (const dirent* e = ::readdir(d))
                if (qstrcmp(e->d_name, ".") != 0 && qstrcmp(e->d_name, "..") != 0) out << QByteArray(e->d_name);
            ::closedir(d);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // Removes what Qt cannot (names that are not UTF-8) before the folder goes.
    ~TempDir() {
        ::nftw(
            QFile::encodeName(path()).constData(),
            [](const char* p, const struct stat*, int, FTW* at) { return at->level > 0 ? ::remove(p) : 0; }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
    TempDir() = default;
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    QByteArray read(const QString& name) const {
        QFile f(name.startsWith(QLatin1Char('/')) ? name : path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

private:
    QTemporaryDir dir_;
};
