// The real message boxes and file dialogs behind Prompter.
#pragma once

#include "Prompter.h"

class QWidget;

namespace core {

// The real message boxes and file dialogs.
class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    Answer askYesNoCancel(const QString& text) override;
    Answer askYesNo(const QString& text) override;
    Answer askYesNoDefaultNo(const QString& text) override;
    void showError(const QString& text) override;
    void showPlain(const QString& text) override;
    std::optional<QString> chooseOpenFile(const QString& startDir, const QList<FileFilter>& filters) override;
    std::optional<QString> chooseSaveFile(const QString& startDir, const QString& presetName) override;

private:
    QString title() const;

    QWidget* parent_;
};

}  // namespace core
