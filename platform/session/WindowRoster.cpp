// Publishing and reading window positions through per-process files.
#include "WindowRoster.h"

#include "ProcessIdentity.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <optional>

namespace platform {

namespace {

// ProcessIdentity::toText, then "x y".
QByteArray entryFor(const ProcessIdentity& who, QPoint at) {
    return who.toText() + '\n' + QByteArray::number(at.x()) + ' ' + QByteArray::number(at.y()) + '\n';
}

struct Entry {
    ProcessIdentity who;
    QPoint at;
};

std::optional<Entry> parse(const QByteArray& text) {
    const QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 2) return std::nullopt;
    const ProcessIdentity who = ProcessIdentity::fromText(lines[0]);
    const QList<QByteArray> pos = lines[1].split(' ');
    bool xOk = false, yOk = false;
    const QPoint at(pos.value(0).toInt(&xOk), pos.value(1).toInt(&yOk));
    if (who.pid == 0 || pos.size() != 2 || !xOk || !yOk) return std::nullopt;
    return Entry{who, at};
}

}  // namespace

WindowRoster::WindowRoster(QString folder) : folder_(std::move(folder)) {
    if (folder_.isEmpty()) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty()) folder_ = runtime + QStringLiteral("/quillmark-windows");
    }
    if (!folder_.isEmpty()) ownFile_ = folder_ + QLatin1Char('/') + QString::number(ProcessIdentity::self().pid);
}

WindowRoster::~WindowRoster() { withdraw(); }

QList<QPoint> WindowRoster::others() const {
    QList<QPoint> out;
    if (folder_.isEmpty()) return out;
    const QDir dir(folder_);
    for (const QString& name : dir.entryList(QDir::Files)) {
        const QString path = dir.filePath(name);
        if (path == ownFile_) continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const std::optional<Entry> e = parse(f.read(256));
        f.close();
        // A crashed instance leaves its file behind; a reused pid does not revive it.
        if (!e || !e->who.alive()) {
            QFile::remove(path);
            continue;
        }
        out << e->at;
    }
    return out;
}

void WindowRoster::publish(QPoint topLeft) {
    if (ownFile_.isEmpty() || !QDir().mkpath(folder_)) return;
    QSaveFile f(ownFile_);
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write(entryFor(ProcessIdentity::self(), topLeft));
    f.commit();
}

void WindowRoster::withdraw() {
    if (!ownFile_.isEmpty()) QFile::remove(ownFile_);
}

}  // namespace platform
