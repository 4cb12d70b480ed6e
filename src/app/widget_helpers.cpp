#include "app/widget_helpers.h"

#include <QFontDatabase>
#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace vorkelan {

std::string FirstLine(const QString& text)
{
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n' && text[end] != QChar(u'\0')) ++end;
    return utf8(text.left(end));
}

QFont designFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(9);
    return font;
}

void setRowCaption(QLabel* label, const QString& text)
{
    label->setText(text);
    const int width = std::max(label->sizeHint().width(), 3);
    label->setGeometry(kRowCaptionRightEdge - width, label->y(), width, kRowCaptionHeight);
}

void keepFixedSize(QWidget& window)
{
    const Qt::WindowStates grown = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (window.windowState() & grown) window.setWindowState(window.windowState() & ~grown);
}

void showOver(QWidget& window, const QWidget& owner)
{
    if (!window.isVisible()) {
        const QRect ownerFrame = owner.frameGeometry();
        const QSize frame = window.frameGeometry().size();
        window.move(ownerFrame.left() + (ownerFrame.width() - frame.width()) / 2,
                    ownerFrame.top() + (ownerFrame.height() - frame.height()) / 2);
    }
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace vorkelan
