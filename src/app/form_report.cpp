#include "app/form_report.h"

#include <QFont>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "app/widget_helpers.h"

namespace vorkelan {

TFormReport::TFormReport(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("FormReport");
    setWindowTitle("Report");
    // Closing only hides the window; it lives as long as the main window.
    // It never keeps the program running once the main window has closed.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, false);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The design face is a Japanese fixed-pitch face at 12 pixels; the
    // settings replace it with the main window's face and the stored size.
    QFont font(QStringLiteral(u"ＭＳ ゴシック"));
    font.setPixelSize(12);
    setFont(font);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1);
    resize(425, 358);
}

void TFormReport::ShowOver(const QWidget& owner) { vorkelan::ShowOver(*this, owner); }

void TFormReport::keyPressEvent(QKeyEvent* e)
{
    if (ClosesOnEscape(*this, *e)) return;
    QWidget::keyPressEvent(e);
}

}  // namespace vorkelan
