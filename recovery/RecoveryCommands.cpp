// The start-up offers of recovered work and the keeper's wiring.
#include "RecoveryCommands.h"

#include "RecoveryTexts.h"
#include "core/InterfaceLanguage.h"
#include "platform/textfile/FileName.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <vector>

namespace recovery {

// Drives recovery at start-up: finds records left in the store, claims them, asks the user through
// the answerer, and restores, discards or leaves them. offerAtStart and restoreRecord are the ways
// in, and a record shown in this window goes through restore, which hands it to the keeper. The
// Claim is moved along from step to step, so the record stays held while the user decides.
// Failures of the scan, of a removal and of the keeper's writes meet in tellFailure. The answerer,
// the source and the callbacks in services_ are used without a null check and must be set.
RecoveryCommands::RecoveryCommands(RecoveryServices services, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      store_(services_.folder.isEmpty() ? RecoveryStore::defaultFolder() : services_.folder) {
    // The keeper keeps a reference to store_, which is declared before keeper_ in the class and so
    // is destroyed after it.
    keeper_ = std::make_unique<RecoveryKeeper>(store_, *services_.source, services_.meta);
    connect(keeper_.get(), &RecoveryKeeper::writeFailed, this,
            [this](const QString& file, const QString& reason, int failure) {
                tellFailure(WriteFailed(file, reason, Failure(failure)));
            });
}

void RecoveryCommands::tellFailure(const WriteFailed& e) {
    const RecoveryTexts& t = texts();
    // The first two cases speak on every call and return; the folder refusals leave the switch and
    // share the notice below.
    switch (e.failure) {
    case Failure::System: services_.answerer->notice(t.writeFailed.arg(e.file, e.reason)); return;
    case Failure::OutOfMemory: services_.answerer->notice(t.writeFailed.arg(e.file, t.outOfMemory)); return;
    case Failure::FolderNotOurs:
    case Failure::FolderOpen:
    case Failure::FolderLink: break;
    }
    // A refused folder is told once a run, whoever met it first.
    if (refusalTold_) return;
    // Set before the notice opens: a modal box runs an event loop, in which a queued failure from
    // the keeper could arrive and open a second one.
    refusalTold_ = true;
    // A reason of "uid 1000" becomes "1000"; one without the prefix goes into the text whole.
    const QString detail = e.reason.startsWith(QLatin1String("uid ")) ? e.reason.mid(4) : e.reason;
    const QString why = e.failure == Failure::FolderNotOurs ? t.folderNotOurs.arg(detail)
                        : e.failure == Failure::FolderOpen  ? t.folderOpen.arg(detail)
                                                            : t.folderLink;
    services_.answerer->notice(t.folderRefused.arg(store_.folder(), why));
}

RecoveryCommands::~RecoveryCommands() = default;

const RecoveryTexts& RecoveryCommands::texts() const {
    return recoveryTexts(services_.language ? services_.language->current() : core::Language::German);
}

QString RecoveryCommands::nameOf(const Orphan& o) const {
    return o.header.meta.path.isEmpty() ? texts().newDocument : platform::readableFileName(o.header.meta.path);
}

QString RecoveryCommands::whenAndSize(const Orphan& o, QString* size) const {
    const RecoveryTexts& t = texts();
    // The language is recognised by this exact string of the text table, so the two must be
    // changed together. A length of 1234567 reads 1,234,567 in English and 1.234.567 in German.
    const QLocale locale(t.newDocument == QLatin1String("new document") ? QLocale::English : QLocale::German);
    *size = t.bytes.arg(locale.toString(o.textLength));
    return QDateTime::fromMSecsSinceEpoch(o.header.changedAtMs).toString(t.timeFormat);
}

QString RecoveryCommands::question(const Orphan& o) const {
    QString size;
    const QString when = whenAndSize(o, &size);
    return texts().askRecover.arg(nameOf(o), when, size);
}

QString RecoveryCommands::listLine(const Orphan& o) const {
    QString size;
    const QString when = whenAndSize(o, &size);
    return texts().listLine.arg(nameOf(o), when, size);
}

// An unreadable record is reported before anything is touched, so the window and the keeper stay
// as they were.
bool RecoveryCommands::restore(const QString& file, Claim claim) {
    QString why;
    const std::optional<Record> record = store_.read(file, &why);
    if (!record) {
        services_.answerer->notice(texts().unreadable.arg(file, why));
        return false;
    }
    // The text is shown first because adopt then clears whatever change state showing it caused,
    // and registers it with the time of the old record.
    services_.restoreHere(*record);
    keeper_->adopt(record->text, record->header.changedAtMs, file, std::move(claim));
    return true;
}

void RecoveryCommands::offerAtStart(const QString& argumentFile, bool windowFree) {
    RecoveryStore::Scan scan = store_.scan();
    if (scan.refused) {
        tellFailure(*scan.refused);
        return;
    }
    if (!scan.setAside.isEmpty() || !scan.notMoved.isEmpty()) {
        QString list = scan.setAside.join(QLatin1Char('\n'));
        if (!scan.notMoved.isEmpty())
            list += QStringLiteral("\n\n") + texts().notMoved + QLatin1Char('\n') + scan.notMoved.join(QLatin1Char('\n'));
        // With nothing set aside, list begins with two line breaks, which trimmed() takes off.
        services_.answerer->notice(texts().setAside.arg(list.trimmed()));
    }
    // The file the user asked to open is asked about first.
    std::stable_partition(scan.orphans.begin(), scan.orphans.end(), [&](const Orphan& o) {
        // Without the isEmpty() test, an empty argument would match the records of documents that
        // have no path. The partition is stable, so the scan's order holds within both groups.
        return !argumentFile.isEmpty() && o.header.meta.path == argumentFile;
    });
    // Those another instance is asking about are passed by.
    std::vector<std::pair<Orphan, Claim>> held;
    for (const Orphan& o : scan.orphans) {
        // The claims wait in held while the questions are open and end with it on an early return.
        Claim claim = store_.claim(o.file);
        if (claim.held()) held.emplace_back(o, std::move(claim));
    }
    Placement place{windowFree, false, argumentFile};
    if (held.size() == 1) {
        offerOne(held.front().first, std::move(held.front().second), place);
        return;
    }
    if (held.empty()) return;

    const RecoveryTexts& t = texts();
    const RecoveryAnswerer::ManyCaptions captions{t.recoverAllButton, t.chooseButton, t.laterButton,
                                                  t.recoverCheckedButton, t.discardCheckedButton};
    QStringList lines;
    // lines and held share their indexes, which lets the positions returned by chooseRecords
    // select records.
    for (const auto& [o, claim] : held) lines << listLine(o);
    // The question lists a screenful; the list to choose from has them all.
    constexpr int kListed = 12;
    QStringList shown = lines.mid(0, kListed);
    // With 15 records, 12 lines are shown and this one gives the remaining 3.
    if (lines.size() > kListed) shown << t.andMore.arg(lines.size() - kListed);
    std::vector<bool> recover(held.size(), false);
    // The count is filled in before the names: a file name containing "%1" would otherwise be
    // taken as the place for the next arg().
    switch (services_.answerer->askRecoverMany(t.askRecoverMany.arg(held.size()).arg(shown.join(QLatin1Char('\n'))),
                                               captions)) {
    case RecoveryAnswerer::ManyChoice::Later: return;
    case RecoveryAnswerer::ManyChoice::RecoverAll: recover.assign(held.size(), true); break;
    case RecoveryAnswerer::ManyChoice::Choose: {
        const RecoveryAnswerer::Picked picked = services_.answerer->chooseRecords(t.chooseText, lines, captions);
        QList<int> checked;
        // Out-of-range and repeated indexes are dropped: with three records, 2, 2, 9 leaves just
        // 2. So the count in the discard question is right and no record is removed twice.
        for (int i : picked.checked)
            if (i >= 0 && i < int(held.size()) && !checked.contains(i)) checked << i;
        if (picked.action == RecoveryAnswerer::Picked::Action::Later || checked.isEmpty()) return;
        if (picked.action == RecoveryAnswerer::Picked::Action::Discard) {
            if (!services_.answerer->confirmDiscard(t.confirmDiscardMany.arg(checked.size()))) return;
            for (int i : checked) discard(held[std::size_t(i)].first);
            return;
        }
        for (int i : checked) recover[std::size_t(i)] = true;
        break;
    }
    }
    // Goes in held's order, so a record of the argument's file, moved to the front above, is
    // placed before the others.
    for (std::size_t i = 0; i < held.size(); ++i)
        if (recover[i]) recoverOne(held[i].first, std::move(held[i].second), place);
}

void RecoveryCommands::offerOne(const Orphan& o, Claim claim, Placement& place) {
    switch (services_.answerer->askRecover(question(o), texts().laterButton)) {
    case RecoveryAnswerer::Choice::Later: return;
    case RecoveryAnswerer::Choice::Discard:
        // Declining this second question leaves the record where it is, as Later does.
        if (services_.answerer->confirmDiscard(texts().confirmDiscard.arg(nameOf(o)))) discard(o);
        return;
    case RecoveryAnswerer::Choice::Recover: recoverOne(o, std::move(claim), place); return;
    }
}

void RecoveryCommands::discard(const Orphan& o) {
    // A failed removal is caught here, so the loop in offerAtStart goes on to the next checked
    // record.
    try {
        store_.remove(o.file);
    } catch (const WriteFailed& e) {
        tellFailure(e);
    }
}

void RecoveryCommands::recoverOne(const Orphan& o, Claim claim, Placement& place) {
    // Two records of the argument's file (two instances had it open): the window takes one.
    const bool ownFile = !place.ownTaken && !place.argumentFile.isEmpty() && o.header.meta.path == place.argumentFile;
    if (place.hereFree || ownFile) {
        // The window counts as taken only after a successful restore; after an unreadable record,
        // the next accepted one may still use it. With two records of the argument's file and a
        // window that is not free, the first goes here and the second to another instance.
        if (restore(o.file, std::move(claim))) {
            place.hereFree = false;
            place.ownTaken = place.ownTaken || ownFile;
        }
        return;
    }
    // Let go before the other instance starts: it claims the record itself in restoreRecord, and
    // if it found it still held it would return without showing it.
    claim = {};
    services_.startOther(o.file);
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
