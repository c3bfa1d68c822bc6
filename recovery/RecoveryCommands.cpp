// The start-up offers of recovered work and the keeper's wiring.
#include "RecoveryCommands.h"

#include "RecoveryTexts.h"
#include "core/InterfaceLanguage.h"
#include "platform/textfile/FileName.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>

namespace recovery {

RecoveryCommands::RecoveryCommands(RecoveryServices services, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      store_(services_.folder.isEmpty() ? RecoveryStore::defaultFolder() : services_.folder) {
    keeper_ = std::make_unique<RecoveryKeeper>(store_, *services_.source, services_.meta);
    connect(keeper_.get(), &RecoveryKeeper::writeFailed, this, [this](const QString& file, const QString& reason) {
        services_.answerer->notice(texts().writeFailed.arg(file, reason));
    });
}

RecoveryCommands::~RecoveryCommands() = default;

const RecoveryTexts& RecoveryCommands::texts() const {
    return recoveryTexts(services_.language ? services_.language->current() : core::Language::German);
}

QString RecoveryCommands::question(const Orphan& o) const {
    const RecoveryTexts& t = texts();
    const QLocale locale(t.newDocument == QLatin1String("new document") ? QLocale::English : QLocale::German);
    const QString name = o.header.meta.path.isEmpty() ? t.newDocument : platform::readableFileName(o.header.meta.path);
    const QString when = QDateTime::fromMSecsSinceEpoch(o.header.changedAtMs).toString(t.timeFormat);
    return t.askRecover.arg(name, when, t.bytes.arg(locale.toString(o.textLength)));
}

bool RecoveryCommands::restore(const QString& file, Claim claim) {
    QString why;
    const std::optional<Record> record = store_.read(file, &why);
    if (!record) {
        services_.answerer->notice(texts().unreadable.arg(file, why));
        return false;
    }
    services_.restoreHere(*record);
    keeper_->adopt(record->text, record->header.changedAtMs, file, std::move(claim));
    return true;
}

void RecoveryCommands::offerAtStart(const QString& argumentFile, bool windowFree) {
    RecoveryStore::Scan scan = store_.scan();
    if (!scan.setAside.isEmpty() || !scan.notMoved.isEmpty()) {
        QString list = scan.setAside.join(QLatin1Char('\n'));
        if (!scan.notMoved.isEmpty())
            list += QStringLiteral("\n\n") + texts().notMoved + QLatin1Char('\n') + scan.notMoved.join(QLatin1Char('\n'));
        services_.answerer->notice(texts().setAside.arg(list.trimmed()));
    }
    // The file the user asked to open is asked about first.
    std::stable_partition(scan.orphans.begin(), scan.orphans.end(), [&](const Orphan& o) {
        return !argumentFile.isEmpty() && o.header.meta.path == argumentFile;
    });
    bool hereFree = windowFree;
    bool ownTaken = false;
    for (const Orphan& o : scan.orphans) {
        Claim claim = store_.claim(o.file);
        if (!claim.held()) continue;  // another instance is asking about it
        switch (services_.answerer->askRecover(question(o), texts().laterButton)) {
        case RecoveryAnswerer::Choice::Later: continue;
        case RecoveryAnswerer::Choice::Discard: {
            const QString name =
                o.header.meta.path.isEmpty() ? texts().newDocument : platform::readableFileName(o.header.meta.path);
            if (services_.answerer->confirmDiscard(texts().confirmDiscard.arg(name))) {
                try {
                    store_.remove(o.file);
                } catch (const WriteFailed& e) {
                    services_.answerer->notice(texts().writeFailed.arg(e.file, e.reason));
                }
            }
            continue;
        }
        case RecoveryAnswerer::Choice::Recover: break;
        }
        // Two records of the argument's file (two instances had it open): the window takes one.
        const bool ownFile = !ownTaken && !argumentFile.isEmpty() && o.header.meta.path == argumentFile;
        if (hereFree || ownFile) {
            if (restore(o.file, std::move(claim))) {
                hereFree = false;
                ownTaken = ownTaken || ownFile;
            }
            continue;
        }
        claim = {};
        services_.startOther(o.file);
    }
}

void RecoveryCommands::restoreRecord(const QString& file) {
    Claim claim = store_.claim(file);
    if (!claim.held()) {
        // Held by another instance: it is being dealt with there.
        QString why;
        if (!store_.read(file, &why)) services_.answerer->notice(texts().unreadable.arg(file, why));
        return;
    }
    restore(file, std::move(claim));
}

}  // namespace recovery
