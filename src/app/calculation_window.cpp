#include "app/calculation_window.h"

#include <QEvent>
#include <QKeyEvent>

#include "app/widget_helpers.h"

namespace vorkelan {

CalculationWindow::CalculationWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setFont(DesignFont());
    // Closing only hides the window; it lives as long as the main window
    // and never keeps the program running once that has closed.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, false);
}

void CalculationWindow::ComputeOnReturnIn(QWidget* box) { box->installEventFilter(this); }

bool CalculationWindow::eventFilter(QObject* watched, QEvent* e)
{
    // Return or Enter in any box computes, and the box does not see it.
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Compute();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void CalculationWindow::keyPressEvent(QKeyEvent* e)
{
    if (ClosesOnEscape(*this, *e)) return;
    QWidget::keyPressEvent(e);
}

void CalculationWindow::changeEvent(QEvent* e)
{
    // The size fixed at creation holds also against maximising.
    if (e->type() == QEvent::WindowStateChange) KeepFixedSize(*this);
    QWidget::changeEvent(e);
}

}  // namespace vorkelan
