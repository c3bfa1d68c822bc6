// The document's load against an editor that holds little: what the editor cannot hold never replaces the text.
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "document/Document.h"
#include "document/DocumentEditor.h"
#include "core/Paths.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegFileStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

// An editor whose text is a byte array and whose limit a test sets.
struct SmallEditor : document::DocumentEditor {
    std::size_t limit = 0;
    QByteArray text = "before";
    void loadText(const std::function<platform::CodePage(platform::TextSink&)>& read) override {
        struct Sink : platform::TextSink {
            QByteArray got;
            void begin(std::size_t) override { got.clear(); }
            void append(const char* data, std::size_t len) override { got.append(data, qsizetype(len)); }
        } sink;
        read(sink);
        text = sink.got;
        place = {};  // a load puts the caret at the start
    }
    void clearText() override { text.clear(); }
    std::size_t maxTextBytes() const override { return limit; }
    platform::CodePage fileCodePage() const override { return platform::CodePage::Utf8; }
    void setFileCodePage(platform::CodePage) override {}
    void setCrLf(bool) override {}
    void setTabTypesCharacter(bool) override {}
    document::ViewPlace place;
    document::ViewPlace viewPlace() const override { return place; }
    void setViewPlace(const document::ViewPlace& p) override { place = p; }
    void flushPendingChange() override {}
    void prepareSave() override {}
    const char* characterPointer() override { return text.constData(); }
    qsizetype textLength() override { return text.size(); }
};

// A Windows-1252 file within the limit that grows beyond it as UTF-8 (each
// é takes two bytes) is refused on the way, and the text stays.
TEST(Document, TextGrowingBeyondTheEditorIsRefused) {
    TempDir dir;
    platform::RegFileStore store(dir.path("cfg/registry.reg"));
    ScriptedPrompter prompter;
    SmallEditor editor;
    core::InterfaceLanguage english;
    english.set(core::Language::English);
    document::Document document(editor, prompter, store, english, {});
    document.setSettingsKey("Software\\Quillmark");
    const QString file = dir.write("latin1.txt", QByteArray(60, '\xe9'));
    editor.limit = 100;
    try {
        document.openPath(file);
        ADD_FAILURE() << "loaded beyond the limit";
    } catch (const platform::FileTooLarge& e) {
        EXPECT_EQ(e.limit(), 100u);
    }
    EXPECT_EQ(editor.text, QByteArray("before"));
    EXPECT_TRUE(document.fileName.isEmpty());

    editor.limit = 120;
    document.openPath(file);
    EXPECT_EQ(editor.text, QString(60, QChar(0xe9)).toUtf8());
    EXPECT_EQ(document.fileName, file);

    editor.limit = 59;
    EXPECT_THROW(document.openPath(file), platform::FileTooLarge) << "refused by its size";
}

}  // namespace

// The scratch page "Quelltext anzeigen" opens in a new instance enters
// neither the recent files nor the open dialog's folder.
TEST(Document, TheSourcePageIsNotRecorded) {
    TempDir dir;
    qputenv("XDG_CACHE_HOME", dir.path("cache").toLocal8Bit());
    platform::RegFileStore store(dir.path("cfg/registry.reg"));
    ScriptedPrompter prompter;
    SmallEditor editor;
    editor.limit = 1000;
    core::InterfaceLanguage language;
    QStringList recorded;
    document::Document document(editor, prompter, store, language, {{}, [&](const QString& p) { recorded << p; }, {}});
    document.setSettingsKey("Software\\Quillmark");
    const QString page = core::sourceTmpPath();
    QDir().mkpath(QFileInfo(page).path());
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("<p>x</p>") > 0);
    f.close();
    document.openPath(page);
    EXPECT_EQ(document.fileName, page);
    const QString other = dir.write("other.txt", "x\n");
    QFile::remove(page);  // gone or not, it is not the other file
    document.openPath(other);
    EXPECT_EQ(recorded, QStringList{other});
    platform::Registry reg(store);
    ASSERT_TRUE(reg.openKey("Software\\Quillmark", false));
    EXPECT_EQ(reg.readString("LastWorkDir"), dir.path());
}

namespace {

// A document over a small editor, English texts, with one file loaded.
struct LoadedDocument {
    TempDir dir;
    platform::RegFileStore store{dir.path("cfg/registry.reg")};
    ScriptedPrompter prompter;
    SmallEditor editor;
    core::InterfaceLanguage english;
    std::unique_ptr<document::Document> document;
    QString file;

    LoadedDocument() {
        editor.limit = 1000;
        english.set(core::Language::English);
        document = std::make_unique<document::Document>(editor, prompter, store, english, document::Document::Hooks{});
        document->setSettingsKey("Software\\Quillmark");
        file = dir.write("a.txt", "one\n");
        document->openPath(file);
    }
    void appendOutside(const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(bytes);
    }
};

}  // namespace

// Whatever was answered to the reload offer, a save over another program's
// change asks first, with No as the default, and No keeps the other lines.
TEST(Document, ADeclinedReloadStillAsksBeforeTheSave) {
    using Answer = core::Prompter::Answer;
    LoadedDocument d;
    d.appendOutside("two\n");
    d.prompter.answers = {Answer::No};
    d.document->reloadIfChangedOnDisk();
    ASSERT_EQ(d.prompter.kinds(), QStringList{"yesno"}) << "the reload offer";
    d.document->reloadIfChangedOnDisk();
    EXPECT_EQ(d.prompter.shown.size(), 1u) << "declined: not offered again for the same change";

    d.editor.text = "one typed\n";
    d.document->markChanged();
    d.prompter.answers = {Answer::No};
    EXPECT_FALSE(d.document->saveFile());
    ASSERT_EQ(d.prompter.shown.size(), 2u) << "the save asks";
    EXPECT_TRUE(d.prompter.shown.back().defaultNo);
    EXPECT_TRUE(d.prompter.shown.back().text.contains("Overwrite it anyway")) << d.prompter.shown.back().text.toStdString();
    EXPECT_EQ(d.dir.read(d.file), QByteArray("one\ntwo\n")) << "No writes nothing";
    EXPECT_TRUE(d.document->modified);

    d.prompter.answers = {Answer::Yes};
    EXPECT_TRUE(d.document->saveFile());
    EXPECT_EQ(d.dir.read(d.file), QByteArray("one typed\n"));
    EXPECT_TRUE(d.document->saveFile()) << "our own save is no outside change";
    EXPECT_EQ(d.prompter.shown.size(), 3u);
}

// A reload gives the caret and the scroll position back to the editor.
TEST(Document, AReloadKeepsTheViewPlace) {
    LoadedDocument d;
    d.editor.place = {3, 7, 2, 40};
    d.appendOutside("two\n");
    d.prompter.answers = {core::Prompter::Answer::Yes};
    d.document->reloadIfChangedOnDisk();
    EXPECT_EQ(d.editor.text, QByteArray("one\ntwo\n")) << "reloaded";
    EXPECT_EQ(d.editor.place.caretLine, 3);
    EXPECT_EQ(d.editor.place.caretColumn, 7);
    EXPECT_EQ(d.editor.place.topLine, 2);
    EXPECT_EQ(d.editor.place.xOffset, 40);
}
