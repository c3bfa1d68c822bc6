// The search commands' dialogs, boxes, beep and progress on the screen.
#pragma once

#include "SearchAnswerer.h"
#include "ConfirmReplaceDialog.h"

#include <QPointer>

class QProgressDialog;
class QWidget;

namespace search {

class QtSearchAnswerer : public SearchAnswerer {
public:
    // window: the main window, above which boxes and progress stand.
    explicit QtSearchAnswerer(QWidget* window);
    ~QtSearchAnswerer() override;

    int execSearchDialog(SearchDialog& dialog) override;
    ConfirmAnswer confirmReplace(const ConfirmRequest& request) override;
    void endRun() override;
    void showNotFound(const QString& text) override;
    void beep() override;
    bool progress(const QString& label, const QString& cancelText, qint64 done, qint64 total) override;
    std::optional<int> askLineNumber(const QString& title, const QString& label, int current, int last) override;

    // The live confirmation dialog of a run, or null.
    QPointer<ConfirmReplaceDialog> confirmDialog_;

private:
    void closeProgress();

    QWidget* window_;
    QPointer<QProgressDialog> progress_;
};

}  // namespace search
