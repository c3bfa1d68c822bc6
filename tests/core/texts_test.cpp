// Every feature's text table has a text for each entry in each language, and stored language codes map by one rule.
#include "app/MainMenu.h"
#include "app/WindowTexts.h"
#include "core/CommandLine.h"
#include "core/ErrorTexts.h"
#include "document/DocumentTexts.h"
#include "execute/ExecuteTexts.h"
#include "export/ExportTexts.h"
#include "plugins/PluginTexts.h"
#include "print/PrintError.h"
#include "print/PrintTexts.h"
#include "recovery/RecoveryTexts.h"
#include "search/SearchTexts.h"
#include "settings/SettingsTexts.h"
#include "shell/ShellTexts.h"
#include "tools/ToolTexts.h"

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

namespace {

using core::Language;

// The tests in this file loop over this array instead of naming languages one by one, so a new
// language is checked everywhere once it is added here.
const Language kLanguages[] = {Language::German, Language::English};
static_assert(std::size(kLanguages) == core::kLanguageCount, "a language without a row here goes untested");

// A table's entries read as the QStrings they are: tables hold nothing else,
// so a new entry is checked without being listed here.
template <typename Texts>
QList<QString> entries(const Texts& texts) {
    // Standard layout puts the first member at the address of the table itself, and a size that
    // QString's size divides gives a whole number of entries. The cast and the range below need
    // both.
    static_assert(std::is_standard_layout_v<Texts> && sizeof(Texts) % sizeof(QString) == 0,
                  "a text table holds QStrings only");
    const auto* first = reinterpret_cast<const QString*>(&texts);
    // A table of five QStrings has five times the size of one, so the range runs from first to
    // first + 5. The list holds its own QStrings and keeps no pointer into the table.
    return QList<QString>(first, first + sizeof(Texts) / sizeof(QString));
}

// Each feature's accessor returns a struct type of its own. Wrapping it hides that type behind one
// function signature, which lets kTables hold the accessors in a single array.
template <typename Texts>
std::function<QList<QString>(Language)> table(const Texts& (*texts)(Language)) {
    return [texts](Language language) { return entries(texts(language)); };
}

// A new entry in a listed table is checked at once, but a new feature's table goes unchecked until
// it gets a row here. The name serves only the failure message.
const struct {
    const char* name;
    std::function<QList<QString>(Language)> texts;
} kTables[] = {
    {"core errors", table(core::errorTexts)},
    {"command line", table(core::commandLineTexts)},
    {"document", table(document::documentTexts)},
    {"search dialogs", table(search::searchDialogTexts)},
    {"search confirmation", table(search::confirmTexts)},
    {"search runs", table(search::runTexts)},
    {"print", table(printing::printTexts)},
    {"export", table(exporter::exportTexts)},
    {"recovery", table(recovery::recoveryTexts)},
    {"execute", table(execute::executeTexts)},
    {"plug-ins", table(plugins::pluginTexts)},
    {"tools", table(tools::toolTexts)},
    {"settings", table(settings::settingsTexts)},
    {"shell", table(shell::shellTexts)},
    {"window", table(app::windowTexts)},
};

TEST(TextTables, EveryEntryHasATextInEveryLanguage) {
    for (const auto& t : kTables)
        for (const Language language : kLanguages) {
            const QList<QString> texts = t.texts(language);
            // The index follows the order of the struct's members from zero, so "entry 3" in a
            // failure is the fourth QString declared.
            for (qsizetype i = 0; i < texts.size(); ++i)
                EXPECT_FALSE(texts[i].isEmpty()) << t.name << ", entry " << i << ", language " << int(language);
        }
}

// Menu captions come as pairs of item and caption, not as a struct of QStrings, so entries()
// cannot read them and they get a test of their own.
TEST(TextTables, MenuCaptionsNameTheSameItemsInEveryLanguage) {
    QStringList german;
    for (const auto& [item, caption] : app::menuCaptions(Language::German)) german << item;
    for (const Language language : kLanguages) {
        QStringList items;
        for (const auto& [item, caption] : app::menuCaptions(language)) {
            items << item;
            EXPECT_FALSE(caption.isEmpty()) << item.toStdString();
        }
        // The lists compare in order: an item that is missing, extra or in another place than in
        // the German menu fails.
        EXPECT_EQ(items, german);
    }
}

// Typed errors are worded only where they are shown, in the language of that moment.
TEST(TextTables, TypedErrorsAreWordedAtTheBoundary) {
    // The same object is worded in both languages below, so it must carry the printer's name and
    // not a finished sentence.
    const printing::PrintError printer(QStringLiteral("lp0"));
    EXPECT_EQ(core::errorText(printer, Language::German), QStringLiteral("Auf dem Drucker \"lp0\" kann nicht gedruckt werden."));
    EXPECT_EQ(core::errorText(printer, Language::English), QStringLiteral("Cannot print on the printer \"lp0\"."));
    const plugins::ConvertError width(plugins::ConvertError::Kind::ButtonWidth, QStringLiteral("0"));
    EXPECT_EQ(core::errorText(width, Language::English), QStringLiteral("'0' is not a valid button width: 1 to 4096 pixels"));
    EXPECT_EQ(core::errorText(width, Language::German), QStringLiteral("'0' ist keine gültige Knopfbreite: 1 bis 4096 Pixel"));
}

// The one rule for a stored "Language": "US" is English, everything else
// German (the designs' language), compared exactly.
TEST(Language, StoredCodesMapByOneRule) {
    const struct {
        const char* code;
        Language language;
    } cases[] = {{"DE", Language::German}, {"US", Language::English}, {"us", Language::German},
                 {"de", Language::German}, {"", Language::German},    {"FR", Language::German}};
    for (const auto& c : cases) EXPECT_EQ(core::languageOfCode(QLatin1String(c.code)), c.language) << c.code;
    // The way back must hold too: the code written for a language has to read as that language
    // again.
    for (const Language language : kLanguages) EXPECT_EQ(core::languageOfCode(core::codeOf(language)), language);
}

}  // namespace
