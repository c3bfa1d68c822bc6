// The per-user file-manager entries: registration and removal behind ShellIntegration.
#pragma once

#include "ShellIntegration.h"
#include "core/TranslatableError.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace shell {

// A helper tool that ran and failed (update-mime-database).
class ShellError : public core::TranslatableError {
public:
    // detail: the tool that failed, its folder and what it said.
    explicit ShellError(QString detail)
        : core::TranslatableError(detail.toStdString()), detail_(std::move(detail)) {}
    QString message(core::Language language) const override;

private:
    QString detail_;
};

// Writes, below the user's data folder, the entry of each file manager in its
// own format: a KDE service menu, a FileManager-Actions file, a Nemo action, a
// Nautilus script, and a shared-mime-info package for the extensions the
// desktop has no MIME type for. What it wrote and which folders it had to
// make is kept in a small record there, so that removal takes all of it away.
// Nothing here changes a default application.
class FileManagerActions : public ShellIntegration {
public:
    // Rebuilds the MIME cache of the given folder.
    using MimeUpdater = std::function<void(const QString& mimeDir)>;

    // programPath: what the entries start (see stableProgramPath).
    explicit FileManagerActions(QString programPath, QString dataHome = defaultDataHome(),
                                MimeUpdater updateMime = runUpdateMimeDatabase);

    void RegisterShellVerbs() override;
    void UnregisterShellVerbs() override;

    // Offers verb for files with this extension, starting programPath.
    // A write the system refuses throws platform::FileError(Create) naming the file.
    void AddShellVerb(const QString& ext, const QString& verb, const QString& programPath);
    // Takes the extension out of the verb's entry; an entry left without any
    // goes with its files. Missing entries are skipped.
    void RemoveShellVerb(const QString& ext, const QString& verb);

    const QString& programPath() const { return programPath_; }
    const QString& dataHome() const { return dataHome_; }
    // The files of one verb, in the order they are written.
    QStringList entryFiles(const QString& verb) const;
    QString mimePackageFile() const;
    QString mimeDir() const;
    QString recordFile() const;

    // $XDG_DATA_HOME, else ~/.local/share.
    static QString defaultDataHome();
    // Runs update-mime-database on the folder when it is installed; throws
    // ShellError when it fails.
    static void runUpdateMimeDatabase(const QString& mimeDir);

private:
    struct Entry {
        QString verb;
        QString program;
        QStringList extensions;
    };
    struct Record {
        std::vector<Entry> entries;
        // Folders we made, parents before children.
        QStringList createdFolders;
    };

    void batch(const std::function<void()>& body);
    void step(const std::function<void()>& body);
    void finish();
    Record readRecord() const;
    void writeRecord();
    Entry* entryOf(const QString& verb);
    QStringList allExtensions() const;
    void writeEntryFiles(const QString& verb);
    void writeMimePackage();
    void ensureFolder(const QString& folder);
    void writeFile(const QString& path, const QByteArray& bytes, bool executable);
    void removeFile(const QString& path);
    void removeCreatedFolders();

    QString programPath_;
    QString dataHome_;
    MimeUpdater updateMime_;
    // Loaded for the length of one public operation.
    std::optional<Record> record_;
    bool mimeChanged_ = false;
};

}  // namespace shell
