// Small pieces the windows share: text conversion, the design font, row
// captions that grow to the left, and showing a second window over the main
// window or beside another.
#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <span>
#include <string>
#include <string_view>

class QKeyEvent;
class QLabel;
class QPushButton;
class QWidget;

namespace vorkelan {

inline QString Qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
inline std::string Utf8(const QString& text) { return text.toStdString(); }

// A settings value is one line, but an edit box keeps the line breaks pasted
// into it (a spreadsheet cell on the clipboard ends in one). The value saved
// is the box's first line, the part a single-line box of the system would
// have taken from the paste, so the keys after it are still written.
std::string FirstLine(const QString& text);

// The windows' typeface before the settings choose one: the system's
// sans-serif face at 9 points (12 pixels at 96 dpi).
QFont DesignFont();

// Row captions are right-aligned and as wide as their text: the right edge
// stays at kRowCaptionRightEdge, the label grows to the left.
inline constexpr int kRowCaptionRightEdge = 89;
inline constexpr int kRowCaptionHeight = 15;
void SetRowCaption(QLabel* label, const QString& text);

// A command button of the windows, with its English text (the buttons keep
// it in both languages). Return and Enter press it when it has the focus,
// as Space does; outside a dialog no button becomes the default, so Return
// in an input box still reaches the box's own handler.
QPushButton* NewCommandButton(QWidget* parent, const char* name, const QRect& place, const char* text);

// The tab order: each widget after the one before it.
void ChainTabOrder(std::span<QWidget* const> order);

// Takes back a maximised or full-screen state of a window of fixed size:
// some window systems (offscreen among them) ignore the size limits when
// maximising. For the window's change event on a state change.
void KeepFixedSize(QWidget& window);

// Escape (the key that cancels a dialog) closes window: true when key was
// Escape and the window closed, for the window's key handler.
bool ClosesOnEscape(QWidget& window, QKeyEvent& key);

// Shows window without making it modal and brings it to the front. A
// window that was hidden is placed first: beside the window beside when
// that one shows (PlaceBeside), else centred over owner, and within the work
// area of the screen of the window it is placed by.
void ShowOver(QWidget& window, const QWidget& owner, const QWidget* beside = nullptr);

// Where a window of outer size goes beside first (outer frames, in screen
// pixels), within workArea: right of first with their tops level, else left
// of it, else below it with their left edges level, else above it, the first
// of these that lies wholly in the work area. Where none does, the one of
// them that, moved into the work area, covers the least of first.
QPoint PlaceBeside(const QRect& first, const QSize& size, const QRect& workArea);

// The top-left corner that puts rect within area, moved as little as it
// can; a rect larger than the area keeps its top-left corner in it.
QPoint KeepInside(const QRect& rect, const QRect& area);

}  // namespace vorkelan
