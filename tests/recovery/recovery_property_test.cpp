// Random edit sequences through the recovery keeper: the text rebuilt from disk is the editor's, byte for byte.
#include "FakeText.h"
#include "CoreApp.h"
#include "recovery/RecoveryKeeper.h"
#include "recovery/RecoveryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>
#include <sstream>

using namespace recovery;

namespace {

// A fixed seed, so a failure can be run again; QUILLMARK_RECOVERY_SEED tries another.
unsigned seedToUse() {
    bool ok = false;
    const unsigned s = qEnvironmentVariable("QUILLMARK_RECOVERY_SEED").toUInt(&ok);
    return ok ? s : 20261218u;
}

// Texts as the editor holds them: empty, CR LF lines, characters that came from Windows-1252.
const QByteArray kStarts[] = {
    "",
    "eins",
    "eins\r\nzwei drei\r\n",
    "caf\xc3\xa9 \xe2\x82\xac\r\nGr\xc3\xbc\xc3\x9f" "e\r\n",
};
const QByteArray kPieces[] = {"a", "\r\n", "zwei drei", "\xc3\xa9", "\xe2\x82\xac", "\r", "\n", "x\r\ny"};

struct EditRun {
    std::mt19937 random;
    std::ostringstream log;  // the edits of the sequence, shown on a failure
    int pick(int n) { return int(random() % unsigned(n)); }
};

// Where a change goes: the start, the very end, anywhere, or at the edge of
// what a big text has handed over so far.
qint64 place(EditRun& r, const QByteArray& text, bool big) {
    switch (r.pick(big ? 4 : 3)) {
    case 0: return 0;
    case 1: return text.size();
    case 2: return text.isEmpty() ? 0 : r.pick(int(text.size()) + 1);
    default: return std::min<qint64>(RecoveryKeeper::kPiece, text.size());
    }
}

void randomEdit(EditRun& r, FakeText& text, bool big) {
    const qint64 pos = place(r, text.text, big);
    const qint64 removed = r.pick(2) ? 0 : std::min<qint64>(r.pick(6), text.text.size() - pos);
    QByteArray inserted;
    for (int n = r.pick(removed > 0 ? 3 : 2) + (removed > 0 ? 0 : 1); n > 0; --n) inserted += kPieces[r.pick(8)];
    if (removed == 0 && inserted.isEmpty()) inserted = "a";
    text.edit(pos, removed, inserted);
    r.log << " edit(" << pos << "," << removed << ",\"" << inserted.toPercentEncoding().toStdString() << "\")";
}

}  // namespace

// Inserts, deletions and replacements at the start, in the middle and at the
// very end, on empty, CR LF and Windows-1252 texts and on a text still handed
// over in pieces; changes between snapshots (a Save As rewrites the record);
// a change torn by a crash; after every flush the record on disk gives back
// exactly the editor's text.
TEST(RecoveryProperty, TheTextReadBackIsTheEditorsAfterEveryFlush) {
    coreApp();
    const unsigned seed = seedToUse();
    EditRun r{std::mt19937(seed), {}};
    // Syncs cost next to nothing in memory: thousands of sequences in seconds.
    QTemporaryDir fast((QFileInfo("/dev/shm").isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath()) +
                       "/quillmark-recovery-XXXXXX");
    ASSERT_TRUE(fast.isValid());
    RecoveryStore store(fast.path() + "/recovery");

    constexpr int kSequences = 2000;
    int flushes = 0;
    for (int sequence = 0; sequence < kSequences; ++sequence) {
        r.log.str({});
        FakeText text;
        // Now and then a text bigger than one piece, so changes meet a copy held only in part.
        const bool big = sequence % 250 == 7;
        text.text = big ? QByteArray(RecoveryKeeper::kPiece * 2 + 17, 'b') + kStarts[r.pick(4)] : kStarts[r.pick(4)];
        r.log << "start " << text.text.size() << " bytes";
        DocumentMeta meta{"/doc.txt", platform::CodePage::Utf8, true, "HTML", {}};
        RecoveryKeeper keeper(store, text, [&] { return meta; });
        bool dirty = false;
        const auto failed = [&](const char* what) {
            return std::string(what) + " (seed " + std::to_string(seed) + ", sequence " + std::to_string(sequence) +
                   "; run again with QUILLMARK_RECOVERY_SEED=" + std::to_string(seed) + "):" + r.log.str();
        };
        for (int step = 0, steps = 3 + r.pick(10); step < steps; ++step) {
            for (int n = 1 + r.pick(3); n > 0; --n) {
                randomEdit(r, text, big);
                keeper.textChanged();
                dirty = true;
                if (r.pick(4) == 0) {
                    QCoreApplication::processEvents();  // a piece of a big text goes over
                    r.log << " turn";
                }
            }
            if (r.pick(8) == 0) {
                // A Save As or another code page: the next write is a snapshot.
                meta.path = QStringLiteral("/doc%1.txt").arg(step);
                meta.codePage = r.pick(2) ? platform::CodePage::Windows1252 : platform::CodePage::Utf8;
                r.log << " header";
            }
            ASSERT_TRUE(keeper.flushNow()) << failed("the writer did not finish");
            ++flushes;
            r.log << " flush";
            const std::optional<Record> back = store.read(keeper.file());
            if (!back) {
                ASSERT_FALSE(dirty) << failed("no record");
                continue;
            }
            ASSERT_TRUE(back->text == text.text) << failed("the text read back differs");
            if (r.pick(12) == 0) {
                // Saved: the record goes, editing starts from the saved text.
                keeper.documentSettled();
                ASSERT_TRUE(keeper.writer().waitIdle(5000));
                ASSERT_FALSE(QFile::exists(keeper.file())) << failed("the record stayed after a save");
                dirty = false;
                r.log << " settled";
            }
        }
        if (dirty && r.pick(4) == 0) {
            // A crash while a change was appended: the reader keeps the state before it.
            const QByteArray torn = encodeDelta({0, 0, text.text.size() + 3, "new"}, 1);
            QFile f(keeper.file());
            ASSERT_TRUE(f.open(QIODevice::Append));
            f.write(torn.left(1 + r.pick(int(torn.size()) - 1)));
            f.close();
            const std::optional<Record> back = store.read(keeper.file());
            ASSERT_TRUE(back && back->text == text.text) << failed("a torn change spoiled the record");
        }
        QFile::remove(keeper.file());
    }
    EXPECT_GT(flushes, kSequences * 3);
}
