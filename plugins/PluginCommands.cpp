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

PluginCommands::PluginCommands(PluginServices services) : s_(std::move(services)) {}

PluginCommands::~PluginCommands() = default;

void PluginCommands::LoadPlugins() {
    // A second build replaces the first instead of stacking a second strip.
    KillPlugins();
    const QStringList paths = registeredPlugins(*s_.store, s_.settingsKey());
    if (paths.isEmpty()) return;

    const PluginBuild build = buildPlugins(paths);
    if (!build.tabs.empty()) {
        const QScreen* screen = s_.host ? s_.host->screen() : nullptr;
        strip_ = new PluginStrip(build, screen ? screen->geometry().width() : 1024, s_.host);
        if (s_.placeStrip) s_.placeStrip(strip_);
        for (const PluginTab& tab : build.tabs)
            for (const PluginButton& b : tab.buttons) snippets_ << b.text;
        for (QToolButton* button : strip_->buttons())
            QObject::connect(button, &QToolButton::clicked, strip_, [this, button] {
                if (s_.klick) s_.klick(button);
                else Klick(button);
            });
    }

    // One message for everything that went wrong, a line each.
    const QString language = s_.languageCode ? s_.languageCode() : QString();
    QStringList problems;
    for (const UnreadablePlugin& file : build.unreadable) problems << unreadablePluginText(file, language);
    if (build.error) problems << convertErrorText(build.error->kind(), build.error->text(), language);
    if (!problems.isEmpty()) throw std::runtime_error(problems.join(QLatin1Char('\n')).toStdString());
}

void PluginCommands::KillPlugins() {
    delete strip_;
    snippets_.clear();
}

void PluginCommands::Klick(QObject* Sender) {
    if (!Sender) return;
    bool ok = false;
    const qsizetype k = Sender->objectName().mid(6).toLongLong(&ok);
    if (!ok || k < 1 || k > snippets_.size()) return;
    const QString lineBreak = !s_.crlf || s_.crlf() ? QStringLiteral("\r\n") : QStringLiteral("\n");
    s_.editor->replaceSelectionAsTyped(snippetText(snippets_[k - 1], lineBreak));
}

}  // namespace plugins
