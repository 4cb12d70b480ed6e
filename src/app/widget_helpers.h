// Small pieces the windows share: text conversion, the design font, row
// captions that grow to the left, and showing a second window over the main
// window.
#pragma once

#include <QFont>
#include <QString>

#include <string>
#include <string_view>

class QLabel;
class QWidget;

namespace vorkelan {

inline QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
inline std::string utf8(const QString& text) { return text.toStdString(); }

// A settings value is one line, but an edit box keeps the line breaks pasted
// into it (a spreadsheet cell on the clipboard ends in one). The value saved
// is the box's first line, the part a single-line box of the system would
// have taken from the paste, so the keys after it are still written.
std::string FirstLine(const QString& text);

// The windows' typeface before the settings choose one: the system's
// sans-serif face at 9 points (12 pixels at 96 dpi).
QFont designFont();

// Row captions are right-aligned and as wide as their text: the right edge
// stays at kRowCaptionRightEdge, the label grows to the left.
inline constexpr int kRowCaptionRightEdge = 89;
inline constexpr int kRowCaptionHeight = 15;
void setRowCaption(QLabel* label, const QString& text);

// Takes back a maximised or full-screen state of a window of fixed size:
// some window systems (offscreen among them) ignore the size limits when
// maximising. For the window's change event on a state change.
void keepFixedSize(QWidget& window);

// Shows window without making it modal, centred over owner when it was
// hidden, and brings it to the front.
void showOver(QWidget& window, const QWidget& owner);

}  // namespace vorkelan
