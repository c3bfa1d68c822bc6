// The plug-in strip's build, teardown and click.
#include "PluginCommands.h"

#include "PluginBuild.h"
#include "PluginRegistry.h"
#include "PluginStrip.h"
#include "PluginTexts.h"
#include "SnippetText.h"
#include "platform/editor/CodeEditor.h"

#include <QScreen>
#include <QToolButton>

#include <stdexcept>

namespace plugins {

// Ties the registered plug-in files to the window. loadPlugins removes the old strip, builds the
// data, creates the strip and copies the button texts to snippets_. A click finds its snippet by
// the number in the button's object name, so the strip's numbering and the order of snippets_ must
// agree. Problems are thrown last, when the new strip already works, and reported_ outlives
// rebuilds to keep known ones quiet.
PluginCommands::PluginCommands(PluginServices services) : s_(std::move(services)) {}

PluginProblems::PluginProblems(std::vector<UnreadablePlugin> unreadable, std::optional<ConvertError> error)
    : core::TranslatableError("plug-ins could not be built"), unreadable_(std::move(unreadable)), error_(std::move(error)) {}

QString PluginProblems::message(core::Language language) const {
    QStringList lines;
    for (const UnreadablePlugin& file : unreadable_) lines << unreadablePluginText(file, language);
    if (error_) lines << error_->message(language);
    return lines.join(QLatin1Char('\n'));
}

PluginCommands::~PluginCommands() = default;

void PluginCommands::loadPlugins() {
    // A second build replaces the first instead of stacking a second strip.
    removePlugins();
    // store and settingsKey must be set, as they are used untested; host, placeStrip,
    // buttonClicked and crlf may be empty.
    const QStringList paths = registeredPlugins(*s_.store, s_.settingsKey());
    if (paths.isEmpty()) return;

    const PluginBuild build = buildPlugins(paths);
    if (!build.tabs.empty()) {
        const QScreen* screen = s_.host ? s_.host->screen() : nullptr;
        strip_ = new PluginStrip(build, screen ? screen->geometry().width() : 1024, s_.host);
        if (s_.placeStrip) s_.placeStrip(strip_);
        // One flat list over all tabs: after a first tab with two buttons, the second tab's first
        // text has index 2 and belongs to number 3.
        for (const PluginTab& tab : build.tabs)
            for (const PluginButton& b : tab.buttons) snippets_ << b.text;
        // strip_ is the context object of these connections, so they end when it is deleted.
        for (QToolButton* button : strip_->buttons())
            QObject::connect(button, &QToolButton::clicked, strip_, [this, button] {
                if (s_.buttonClicked) s_.buttonClicked(button);
                else pluginButtonClicked(button);
            });
    }

    // One message for everything new that went wrong, a line each. The
    // problems are told apart by their English text, which names file and cause.
    std::vector<UnreadablePlugin> unreadable;
    // firstReport also records the problem, so asking twice would make a new one look known.
    for (const UnreadablePlugin& file : build.unreadable)
        if (firstReport(file.path, unreadablePluginText(file, core::Language::English))) unreadable.push_back(file);
    std::optional<ConvertError> error;
    if (build.error) {
        const ConvertError& e = *build.error;
        // The limits over files carry their file as text.
        const QString& path = e.place() ? e.place()->file : e.text();
        if (firstReport(path, e.message(core::Language::English))) error = e;
    }
    if (!unreadable.empty() || error) throw PluginProblems(std::move(unreadable), std::move(error));
}

bool PluginCommands::firstReport(const QString& path, const QString& problem) {
    const platform::FileStamp now = platform::fileStamp(path);
    Reported& known = reported_[path];
    // A path seen for the first time has an empty list, so its problem counts as new whatever its
    // stamp.
    if (known.stamp != now) known = {now, {}};
    if (known.problems.contains(problem)) return false;
    known.problems << problem;
    return true;
}

void PluginCommands::removePlugins() {
    // The QPointer is null when there is no strip or its parent has already destroyed it, and
    // deleting null does nothing; after the delete it reads as null.
    delete strip_;
    snippets_.clear();
}

void PluginCommands::pluginButtonClicked(QObject* Sender) {
    if (!Sender) return;
    bool ok = false;
    // Skips the six letters of "plugin": "plugin3" gives 3 and so snippets_[2]. A name without a
    // number, or with one out of range, does nothing.
    const qsizetype k = Sender->objectName().mid(6).toLongLong(&ok);
    if (!ok || k < 1 || k > snippets_.size()) return;
    // CR LF is also the choice when no crlf function was given.
    const QString lineBreak = !s_.crlf || s_.crlf() ? QStringLiteral("\r\n") : QStringLiteral("\n");
    s_.editor->replaceSelectionAsTyped(snippetText(snippets_[k - 1], lineBreak));
}

}  // namespace plugins
