// The About box of Help, About: the program and its version, a line on
// what it does, the copyright, and the licence's text as it stands in
// LICENSE (built into the program), which the user can scroll and copy.
#pragma once

#include <QDialog>

#include "window_text/captions.h"

class QLabel;
class QPlainTextEdit;

namespace vorkelan {

class AboutBox : public QDialog {
    Q_OBJECT

public:
    AboutBox(const AboutTexts& texts, QWidget* parent);

    QLabel* heading;
    QLabel* body;
    QPlainTextEdit* licence;
};

// The licence as it stands in LICENSE.
QString LicenceText();

}  // namespace vorkelan
