/*
 * Small window helpers with no shared state. ShowOver places a hidden window before showing it. It
 * measures frames with FrameMarginsOf, then either hands the outer size to PlaceBeside or centres
 * it over the owner and pulls it in with KeepInside. PlaceBeside also uses KeepInside to rank its
 * four candidate sides.
 */
#include "app/widget_helpers.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace vorkelan {
namespace {

// The frame around a shown window: from its inside to its outer edges. None
// for a window that was never shown.
QMargins FrameMarginsOf(const QWidget& window)
{
    const QRect inside = window.geometry();
    const QRect outer = window.frameGeometry();
    return {inside.left() - outer.left(), inside.top() - outer.top(), outer.right() - inside.right(),
            outer.bottom() - inside.bottom()};
}

}  // namespace

std::string FirstLine(const QString& text)
{
    // The scan stops at the first CR, LF or NUL: "12.5\r\n" gives "12.5", and text that starts
    // with a line break gives an empty string.
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n' && text[end] != QChar(u'\0')) ++end;
    return Utf8(text.left(end));
}

QFont DesignFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(9);
    return font;
}

void SetRowCaption(QLabel* label, const QString& text)
{
    label->setText(text);
    // At least 3 pixels wide. The x is taken from the fixed right edge, so text 40 pixels wide
    // puts the label at x = 49.
    const int width = std::max(label->sizeHint().width(), 3);
    label->setGeometry(kRowCaptionRightEdge - width, label->y(), width, kRowCaptionHeight);
}

QPushButton* NewCommandButton(QWidget* parent, const char* name, const QRect& place, const char* text)
{
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setAutoDefault(true);
    return button;
}

void ChainTabOrder(std::span<QWidget* const> order)
{
    // Each pair is linked in turn; a span of zero or one widget changes nothing.
    for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void KeepFixedSize(QWidget& window)
{
    const Qt::WindowStates grown = Qt::WindowMaximized | Qt::WindowFullScreen;
    // Only the maximised and full-screen flags are cleared; any other state flag is kept.
    if (window.windowState() & grown) window.setWindowState(window.windowState() & ~grown);
}

bool ClosesOnEscape(QWidget& window, QKeyEvent& key)
{
    if (!key.matches(QKeySequence::Cancel)) return false;
    window.close();
    return true;
}

void ShowOver(QWidget& window, const QWidget& owner, const QWidget* beside)
{
    if (!window.isVisible()) {
        // A beside window that is null or hidden falls back to the owner.
        const QWidget& reference = beside && beside->isVisible() ? *beside : owner;
        // A window that was never shown has no frame yet; the window manager
        // will give it one like that of the window it is placed by.
        QMargins frame = FrameMarginsOf(window);
        if (frame.isNull()) frame = FrameMarginsOf(reference);
        // Placement works on the outer frame, so the frame margins are added to the inside size.
        const QSize outer = window.size().grownBy(frame);
        const QScreen* screen = reference.screen();
        // With no screen, the area is invalid: PlaceBeside then returns the right-hand side, and
        // centring is not clamped.
        const QRect area = screen ? screen->availableGeometry() : QRect();
        QPoint at;
        if (&reference == beside) {
            at = PlaceBeside(beside->frameGeometry(), outer, area);
        } else {
            const QRect ownerFrame = owner.frameGeometry();
            // For example, an owner frame 400 pixels wide at x = 100 with a window 200 pixels wide
            // gives x = 100 + 100 = 200.
            at = QPoint(ownerFrame.left() + (ownerFrame.width() - outer.width()) / 2,
                        ownerFrame.top() + (ownerFrame.height() - outer.height()) / 2);
            if (area.isValid()) at = KeepInside(QRect(at, outer), area);
        }
        window.move(at);
    }
    window.show();
    window.raise();
    window.activateWindow();
}

QPoint PlaceBeside(const QRect& first, const QSize& size, const QRect& workArea)
{
    const QPoint sides[] = {
        {first.right() + 1, first.top()},             // right
        {first.left() - size.width(), first.top()},   // left
        {first.left(), first.bottom() + 1},           // below
        {first.left(), first.top() - size.height()},  // above
    };
    if (!workArea.isValid()) return sides[0];
    QPoint best;
    qint64 leastCovered = -1;
    for (const QPoint& side : sides) {
        const QRect place(side, size);
        // The first side, in the order right, left, below, above, that fits wholly in the area
        // wins at once.
        if (workArea.contains(place)) return side;
        const QPoint moved = KeepInside(place, workArea);
        const QRect covered = QRect(moved, size).intersected(first);
        const qint64 coveredArea = covered.isEmpty() ? 0 : qint64(covered.width()) * covered.height();
        // Strictly less, so on equal cover the earlier side in the list is kept.
        if (leastCovered < 0 || coveredArea < leastCovered) {
            leastCovered = coveredArea;
            best = moved;
        }
    }
    return best;
}

QPoint KeepInside(const QRect& rect, const QRect& area)
{
    // QRect::right() is inclusive, hence the + 1. For a 300-wide rect at x = 1900 in an area from
    // 0 to 1919: min(1900, 1620) = 1620, and max with 0 gives 1620.
    const int x = std::max(std::min(rect.left(), area.right() + 1 - rect.width()), area.left());
    const int y = std::max(std::min(rect.top(), area.bottom() + 1 - rect.height()), area.top());
    return {x, y};
}

}  // namespace vorkelan
