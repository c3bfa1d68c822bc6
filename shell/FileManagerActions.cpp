// Registration and removal of the per-user file-manager entries.
#include "FileManagerActions.h"

#include "ActionFormats.h"
#include "ShellExtensions.h"
#include "platform/textfile/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <exception>

namespace shell {

namespace {

using platform::FileError;

// Keeps the user's file-manager entries on disk in step with a record of verbs, programs and
// extensions. Adding and removing run inside batch(), which loads the record into record_, lets
// the body change it and rewrite the files, and ends with finish(), which updates the MIME cache
// and saves the record. Helpers use record_ without a check, so they must run within a batch.
// Files that already match are left untouched. Folders made on the way are recorded, and removed
// if empty once the last entry is gone.
const QFile::Permissions kPlain = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
const QFile::Permissions kExecutable = kPlain | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

// File names carry the verb, so that each verb's files can be found without the record.
QString slugOf(const QString& verb) {
    QString slug;
    for (const QChar c : verb.toLower()) {
        // A run of other characters becomes one "-", so "Edit with Quillmark" gives
        // quillmark-edit-with-quillmark. The ranges are ASCII: a letter such as "ä" counts as a
        // separator.
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            slug += c;
        else if (!slug.endsWith(QLatin1Char('-')))
            slug += QLatin1Char('-');
    }
    return QStringLiteral("quillmark-") + slug;
}

// The record separates fields by blanks and entries by line breaks. Percent-encoding removes both
// from verbs and paths and leaves ASCII, which survives the Latin-1 conversion.
QString encoded(const QString& s) { return QString::fromLatin1(QUrl::toPercentEncoding(s)); }
QString decoded(const QString& s) { return QUrl::fromPercentEncoding(s.toLatin1()); }

bool exists(const QString& path) {
    const QFileInfo fi(path);
    // QFileInfo::exists() follows links and is false for one whose target is gone; the second test
    // still finds that link.
    return fi.exists() || fi.isSymLink();
}

}  // namespace

FileManagerActions::FileManagerActions(QString programPath, QString dataHome, MimeUpdater updateMime)
    : programPath_(std::move(programPath)), dataHome_(std::move(dataHome)), updateMime_(std::move(updateMime)) {}

QString FileManagerActions::defaultDataHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// writeEntryFiles picks files by index, so this order must match its writes. The script bears the
// plain verb because Nautilus shows the file name as menu text.
QStringList FileManagerActions::entryFiles(const QString& verb) const {
    const QString base = slugOf(verb);
    return {
        dataHome_ + QStringLiteral("/kio/servicemenus/") + base + QStringLiteral(".desktop"),
        dataHome_ + QStringLiteral("/file-manager/actions/") + base + QStringLiteral(".desktop"),
        dataHome_ + QStringLiteral("/nemo/actions/") + base + QStringLiteral(".nemo_action"),
        dataHome_ + QStringLiteral("/nautilus/scripts/") + verb,
    };
}

QString FileManagerActions::mimeDir() const { return dataHome_ + QStringLiteral("/mime"); }
QString FileManagerActions::mimePackageFile() const { return mimeDir() + QStringLiteral("/packages/quillmark.xml"); }
QString FileManagerActions::recordFile() const { return dataHome_ + QStringLiteral("/Quillmark/file-manager-entries"); }

void FileManagerActions::RegisterShellVerbs() {
    // The outer batch joins both loops into one operation: the record is saved once and the MIME
    // cache rebuilt at most once.
    batch([&] {
        for (const QString& ext : shellExtensions()) AddShellVerb(ext, kShellVerb, programPath_);
        for (const QString& ext : shellExtensions()) RemoveShellVerb(ext, kLegacyShellVerb);
    });
}

void FileManagerActions::UnregisterShellVerbs() {
    batch([&] {
        for (const QString& ext : shellExtensions()) RemoveShellVerb(ext, kShellVerb);
    });
}

void FileManagerActions::AddShellVerb(const QString& ext, const QString& verb, const QString& programPath) {
    batch([&] {
        Entry* entry = entryOf(verb);
        if (!entry) entry = &record_->entries.emplace_back(Entry{verb, programPath, {}});
        entry->program = programPath;
        if (!entry->extensions.contains(ext.toLower())) entry->extensions << ext.toLower();
        // The package is written before the entry, and on removal after it, so that the KDE menu
        // does not name a type whose definition is not there yet.
        writeMimePackage();
        writeEntryFiles(verb);
    });
}

void FileManagerActions::RemoveShellVerb(const QString& ext, const QString& verb) {
    batch([&] {
        if (Entry* entry = entryOf(verb)) {
            entry->extensions.removeAll(ext.toLower());
            if (entry->extensions.isEmpty())
                std::erase_if(record_->entries, [&](const Entry& e) { return e.verb == verb; });
        }
        // Without an entry for the verb this deletes its files by name, so removal works even if
        // the record is lost.
        writeEntryFiles(verb);
        writeMimePackage();
    });
}

// The record is read once per outermost operation and written back at its
// end, also when a write failed half way: what was written stays known.
void FileManagerActions::batch(const std::function<void()>& body) {
    if (record_) {
        body();
        return;
    }
    record_ = readRecord();
    mimeChanged_ = false;
    // Empties record_ on return and on a throw alike, after finish() has used it. If it stayed
    // set, the next operation would pass for a nested one and its changes would not be saved.
    struct Reset {
        std::optional<Record>& r;
        ~Reset() { r.reset(); }
    } reset{record_};
    try {
        body();
    } catch (...) {
        // The first error is the one to show.
        try {
            finish();
        } catch (...) {
        }
        throw;
    }
    // Stands outside the try block, so an error from finish() itself does not run it a second
    // time.
    finish();
}

FileManagerActions::Entry* FileManagerActions::entryOf(const QString& verb) {
    for (Entry& e : record_->entries)
        if (e.verb == verb) return &e;
    return nullptr;
}

// The verbs share one MIME package: an extension taken from one verb keeps its glob while another
// verb still has it.
QStringList FileManagerActions::allExtensions() const {
    QStringList all;
    for (const Entry& e : record_->entries)
        for (const QString& ext : e.extensions)
            if (!all.contains(ext)) all << ext;
    return all;
}

void FileManagerActions::writeEntryFiles(const QString& verb) {
    const QStringList files = entryFiles(verb);
    const Entry* entry = entryOf(verb);
    if (!entry) {
        for (const QString& f : files) removeFile(f);
        return;
    }
    const ActionEntry a{verb, entry->program, entry->extensions};
    writeFile(files[0], kdeServiceMenu(a), true);
    writeFile(files[1], fileManagerAction(a), false);
    writeFile(files[2], nemoAction(a), false);
    writeFile(files[3], nautilusScript(a), true);
}

void FileManagerActions::writeMimePackage() {
    const QByteArray bytes = mimePackage(allExtensions());
    const QString path = mimePackageFile();
    if (bytes.isEmpty()) {
        if (exists(path)) {
            removeFile(path);
            mimeChanged_ = true;
        }
        return;
    }
    // writeFile would skip equal bytes too, but without telling; checking here leaves mimeChanged_
    // alone and saves a cache rebuild.
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes) return;
    writeFile(path, bytes, false);
    mimeChanged_ = true;
}

void FileManagerActions::ensureFolder(const QString& folder) {
    QStringList missing;
    // Walks up to the first existing folder and collects the missing ones, parents first, since
    // mkdir makes one level at a time: .../nemo, then .../nemo/actions.
    for (QString f = QDir::cleanPath(folder); !QFileInfo(f).exists(); f = QFileInfo(f).path()) {
        missing.prepend(f);
        if (f == QFileInfo(f).path()) break;
    }
    for (const QString& m : missing) {
        // As the base-directory rules ask of folders made for the user's data.
        if (!QDir().mkdir(m, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) throw FileError(FileError::Kind::Create, m);
        // Noted right after its mkdir, so a later failure does not lose track of it.
        if (!record_->createdFolders.contains(m)) record_->createdFolders << m;
    }
}

void FileManagerActions::writeFile(const QString& path, const QByteArray& bytes, bool executable) {
    const QFile::Permissions permissions = executable ? kExecutable : kPlain;
    {
        QFile current(path);
        // Qt adds the "user" bits, which repeat the owner's for us.
        const QFile::Permissions user = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
        // Permissions count as well as content: a script that lost its execute bits is written
        // again.
        if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes && (current.permissions() & ~user) == permissions)
            return;
    }
    ensureFolder(QFileInfo(path).path());
    // Readers never see half a file: written beside it, then renamed over it.
    QTemporaryFile temp(path + QStringLiteral(".XXXXXX"));
    // Flushing first keeps the rename from exposing a file with data still in Qt's buffer.
    // Temporary files start out private to their owner, hence the explicit permissions.
    if (!temp.open() || temp.write(bytes) != bytes.size() || !temp.flush() || !temp.setPermissions(permissions))
        throw FileError(FileError::Kind::Create, path);
    // std::rename replaces an existing target, which QFile::rename refuses to do. Being in the
    // same folder keeps the move within one file system.
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        throw FileError(FileError::Kind::Create, path);
    temp.setAutoRemove(false);
}

void FileManagerActions::removeFile(const QString& path) {
    if (exists(path) && !QFile::remove(path)) throw FileError(FileError::Kind::Create, path);
}

FileManagerActions::Record FileManagerActions::readRecord() const {
    Record r;
    QFile f(recordFile());
    if (!f.open(QIODevice::ReadOnly)) return r;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QStringList parts = QString::fromLatin1(raw).split(QLatin1Char(' '));
        if (parts.size() == 2 && parts[0] == QLatin1String("folder")) {
            r.createdFolders << decoded(parts[1]);
        } else if (parts.size() == 4 && parts[0] == QLatin1String("entry")) {
            Entry e{decoded(parts[1]), decoded(parts[2]), parts[3].split(QLatin1Char(';'), Qt::SkipEmptyParts)};
            if (!e.extensions.isEmpty()) r.entries.push_back(e);
        }
    }
    return r;
}

void FileManagerActions::writeRecord() {
    // Must come before the text is built: making the record's own folder adds it to
    // createdFolders, which is written out below.
    ensureFolder(QFileInfo(recordFile()).path());
    QByteArray out = "# Written by Quillmark: its file-manager entries and the folders it made for them.\n";
    for (const QString& folder : std::as_const(record_->createdFolders))
        out += "folder " + encoded(folder).toLatin1() + '\n';
    for (const Entry& e : record_->entries)
        out += "entry " + encoded(e.verb).toLatin1() + ' ' + encoded(e.program).toLatin1() + ' ' +
               e.extensions.join(QLatin1Char(';')).toLatin1() + '\n';
    writeFile(recordFile(), out, false);
}

void FileManagerActions::finish() {
    std::exception_ptr error;
    if (mimeChanged_) {
        mimeChanged_ = false;
        const QString packages = mimeDir() + QStringLiteral("/packages");
        // While our package or another program's lies in the folder, the cache is rebuilt instead.
        // Hidden files count as content too.
        const bool oursAlone = record_->createdFolders.contains(mimeDir()) &&
                               QDir(packages).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty();
        if (oursAlone) {
            // We made the user's MIME database and nothing but our package was
            // in it: what remains is only its cache.
            QDir(mimeDir()).removeRecursively();
            // Forgets mime and mime/packages, which are now gone. The "/" keeps a neighbour such
            // as .../mimeapps from matching.
            record_->createdFolders.removeIf([&](const QString& f) {
                return f == mimeDir() || f.startsWith(mimeDir() + QLatin1Char('/'));
            });
        } else {
            try {
                updateMime_(mimeDir());
            } catch (...) {
                error = std::current_exception();
            }
        }
    }
    // Written also when the cache could not be rebuilt: the record must know
    // every file and folder made.
    if (record_->entries.empty()) {
        // The record goes first, because its own folder can be removed only when empty.
        removeFile(recordFile());
        removeCreatedFolders();
    } else {
        writeRecord();
    }
    if (error) std::rethrow_exception(error);
}

void FileManagerActions::removeCreatedFolders() {
    QStringList folders = record_->createdFolders;
    // Children first; a folder someone has put something into stays.
    std::sort(folders.begin(), folders.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    // rmdir refuses a folder with content, so no check is needed. A child's path is longer than
    // its parent's, so sorting by length puts it first.
    for (const QString& f : folders) QDir().rmdir(f);
    record_->createdFolders.clear();
}

void FileManagerActions::runUpdateMimeDatabase(const QString& mimeDir) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (tool.isEmpty()) return;
    QProcess p;
    p.start(tool, {mimeDir});
    // The wait also fails when the tool cannot start or runs longer than 60 seconds; kill() ends
    // one still running.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        p.kill();
        const QString detail = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        // The two-argument arg() fills both places in one pass, so a "%2" in the folder name stays
        // text.
        throw ShellError(
            QStringLiteral("update-mime-database %1: %2").arg(mimeDir, detail.isEmpty() ? p.errorString() : detail));
    }
}

}  // namespace shell
