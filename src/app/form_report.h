// The report window: one multi-line text box showing the report text of the
// latest calculation (Earth-centred coordinates, the inverse solutions, the
// local-frame differences and the iteration counts). It has no behaviour of
// its own; the main window fills it and shows it.
#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace vorkelan {

class TFormReport : public QWidget {
    Q_OBJECT

public:
    explicit TFormReport(QWidget* parent = nullptr);

    // Shows the window without making it modal, centred over owner when it
    // was hidden, and brings it to the front.
    void ShowOver(const QWidget& owner);

    QPlainTextEdit* Memo1;

protected:
    // Escape closes the window, as it closes a dialog.
    void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace vorkelan
