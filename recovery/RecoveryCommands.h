// Recovery of unsaved work for the window: the record kept while editing, and the offers at start.
#pragma once

#include "RecoveryAnswerer.h"
#include "RecoveryKeeper.h"
#include "RecoveryStore.h"
#include "RecoveryTexts.h"

#include <QObject>

#include <functional>
#include <memory>

namespace core {
class InterfaceLanguage;
}

namespace recovery {

// The argument that starts an instance on one recovered record, without
// asking (the instance that asked started it).
inline constexpr char kRecoverArgument[] = "--recover-record=";

struct RecoveryServices {
    RecoveryAnswerer* answerer = nullptr;
    TextSource* source = nullptr;
    std::function<DocumentMeta()> meta;
    const core::InterfaceLanguage* language = nullptr;
    // Shows a recovered text in this window, marked as changed.
    std::function<void(const Record&)> restoreHere;
    // Starts another instance on a record.
    std::function<void(const QString& recordFile)> startOther;
    // Where the records live; empty: RecoveryStore::defaultFolder().
    QString folder;
};

class RecoveryCommands : public QObject {
    Q_OBJECT
public:
    explicit RecoveryCommands(RecoveryServices services, QObject* parent = nullptr);
    ~RecoveryCommands() override;

    // Offers every record whose process is gone, the one of argumentFile
    // first: one record, one question (Yes, No, Later); several, one
    // question listing them (recover all, choose, later). The first accepted
    // goes into this window when it is free (nothing loaded, nothing typed)
    // or it is argumentFile's; the others into instances of their own.
    void offerAtStart(const QString& argumentFile, bool windowFree);
    // An instance started on one record: shows it here without asking.
    void restoreRecord(const QString& file);

    void textChanged() { keeper_->textChanged(); }
    void documentSettled() { keeper_->documentSettled(); }
    bool flushNow() { return keeper_->flushNow(); }

    const RecoveryStore& store() const { return store_; }
    RecoveryKeeper& keeper() { return *keeper_; }

private:
    // Where recovered texts go: this window while it is free, or when it is the argument's file.
    struct Placement {
        bool hereFree = false;
        bool ownTaken = false;
        QString argumentFile;
    };
    const RecoveryTexts& texts() const;
    QString nameOf(const Orphan& o) const;
    QString whenAndSize(const Orphan& o, QString* size) const;
    QString question(const Orphan& o) const;
    QString listLine(const Orphan& o) const;
    void offerOne(const Orphan& o, Claim claim, Placement& place);
    void recoverOne(const Orphan& o, Claim claim, Placement& place);
    void discard(const Orphan& o);
    void tellFailure(const WriteFailed& e);
    // Reads the claimed record and shows it here; false (after a notice) when it cannot be read.
    bool restore(const QString& file, Claim claim);

    RecoveryServices services_;
    RecoveryStore store_;
    std::unique_ptr<RecoveryKeeper> keeper_;
    bool refusalTold_ = false;
};

}  // namespace recovery
