// What the calculation windows beside the main window (the forward windows,
// the plane coordinates window) share: a window of its own over the main
// window, of fixed size, never modal; closing only hides it, and it never
// keeps the program running once the main window has closed. Return or
// Enter in any of its boxes computes (the box does not see the key), and
// Escape closes it, as it closes a dialog.
#pragma once

#include <QWidget>

namespace vorkelan {

class CalculationWindow : public QWidget {
    Q_OBJECT

public:
    // Computes from the window's inputs and shows the results or the error.
    virtual void Compute() = 0;

protected:
    explicit CalculationWindow(QWidget* parent = nullptr);

    // The boxes in which Return and Enter compute.
    void ComputeOnReturnIn(QWidget* box);

    bool eventFilter(QObject* watched, QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace vorkelan
