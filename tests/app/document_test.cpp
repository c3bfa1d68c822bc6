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
    }
    void clearText() override { text.clear(); }
    std::size_t maxTextBytes() const override { return limit; }
    platform::CodePage fileCodePage() const override { return platform::CodePage::Utf8; }
    void setFileCodePage(platform::CodePage) override {}
    void setCrLf(bool) override {}
    void setSavePoint() override {}
    void setTabTypesCharacter(bool) override {}
    bool atSavePoint() const override { return true; }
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
