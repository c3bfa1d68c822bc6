// The execute-settings dialog.
#pragma once

#include "app/Texts.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>

namespace execute {

// The execute-settings dialog; created at start-up and kept for the run.
class TForm4 : public QDialog {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr) : QDialog(parent) {
        setObjectName(QStringLiteral("Form4"));
        Label1 = named(new QLabel(this), "Label1");
        Label2 = named(new QLabel(this), "Label2");
        CheckBox1 = named(new QCheckBox(this), "CheckBox1");
        CheckBox2 = named(new QCheckBox(QStringLiteral("Nach dem ausführen Dosausgabe anzeigen"), this), "CheckBox2");
    }

    // The captions of the interface language; the second box keeps its designed one.
    void applyTexts(const app::LanguageTexts& t) {
        Label1->setText(t.commandLabel);
        Label2->setText(t.constantsLabel);
        CheckBox1->setText(t.saveBeforeExecuting);
    }

    QLabel* Label1;
    QLabel* Label2;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;

private:
    template <typename W>
    static W* named(W* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    }
};

}  // namespace execute
