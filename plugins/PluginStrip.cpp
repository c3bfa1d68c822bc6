// Building the strip's tabs, scrollers, tool bars and buttons from what the files say.
#include "PluginStrip.h"

#include "GlyphImage.h"
#include "PageScroller.h"

#include <QPixmap>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace plugins {

namespace {

QToolButton* makeButton(const PluginButton& b, int k, QWidget* toolBar) {
    auto* button = new QToolButton(toolBar);
    button->setObjectName(QStringLiteral("plugin") + QString::number(k));
    button->setAutoRaise(true);
    // Clicking a snippet leaves the caret in the editor.
    button->setFocusPolicy(Qt::NoFocus);
    // Captions show as written: "&amp;" is no accelerator.
    button->setText(QString(b.caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
    // Shown as written, even when it looks like markup ("inserts <br>").
    if (!b.hint.isEmpty()) button->setToolTip(Qt::convertFromPlainText(b.hint, Qt::WhiteSpaceNormal));
    if (b.glyph) {
        button->setIcon(QPixmap::fromImage(glyphImage(*b.glyph)));
        button->setIconSize(QSize(b.glyph->Width, b.glyph->Height));
    }
    button->setToolButtonStyle(!b.glyph                ? Qt::ToolButtonTextOnly
                               : b.caption.isEmpty()   ? Qt::ToolButtonIconOnly
                                                       : Qt::ToolButtonTextBesideIcon);
    button->setGeometry(b.left, PluginStrip::kButtonTop, b.width, PluginStrip::kButtonHeight);
    return button;
}

}  // namespace

PluginStrip::PluginStrip(const PluginBuild& build, int screenWidth, QWidget* parent) : QTabWidget(parent) {
    setObjectName(QStringLiteral("PluginpagCtrl"));
    setFixedHeight(kHeight);
    int k = 0;
    for (std::size_t i = 0; i < build.tabs.size(); ++i) {
        const PluginTab& tab = build.tabs[i];
        const QString n = QString::number(i + 1);
        auto* sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("PluginTab") + n);
        auto* layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* scroller = new PageScroller(sheet);
        scroller->setObjectName(QStringLiteral("PluginPag") + n);
        layout->addWidget(scroller);
        auto* toolBar = new QWidget;
        toolBar->setObjectName(QStringLiteral("PluginTool") + n);
        toolBar->resize(tab.toolBarWidth.value_or(3 * screenWidth), kToolBarHeight);
        for (const PluginButton& b : tab.buttons) buttons_ << makeButton(b, ++k, toolBar);
        scroller->setControl(toolBar);
        // The caption as written: "&" marks no accelerator here either.
        addTab(sheet, QString(tab.caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
    }
}

}  // namespace plugins
