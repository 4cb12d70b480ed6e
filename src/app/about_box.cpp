/*
 * Builds the About dialog: a bold heading, a body label, a read-only, unwrapped, fixed-font view
 * of the licence text, and an OK button, stacked top to bottom. The licence view's minimum size
 * comes from its own text, so its widest line fits beside the vertical scroll bar and kLicenceRows
 * lines show at once.
 */
#include "app/about_box.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

#include "app/widget_helpers.h"

namespace vorkelan {
namespace {

// The box shows about a dozen of the licence's lines at once.
constexpr int kLicenceRows = 12;

}  // namespace

QString LicenceText()
{
    QFile file(QStringLiteral(":/LICENSE"));
    // A resource that cannot be opened gives an empty text, and the box then shows no licence.
    // Text mode turns line ends into '\n', which the constructor splits on.
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
}

AboutBox::AboutBox(const AboutTexts& texts, QWidget* parent) : QDialog(parent)
{
    setObjectName("AboutBox");
    setWindowTitle(Qs(texts.title));

    heading = new QLabel(Qs(texts.heading), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    body = new QLabel(Qs(texts.body), this);
    licence = new QPlainTextEdit(LicenceText(), this);
    licence->setReadOnly(true);
    licence->setLineWrapMode(QPlainTextEdit::NoWrap);
    licence->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Wide enough for the longest line beside the scroll bar.
    const QFontMetrics fm(licence->font());
    int widest = 0;
    for (const QString& line : licence->toPlainText().split(u'\n')) widest = std::max(widest, fm.horizontalAdvance(line));
    // The frame and the document margin count on both sides, plus one pixel on each side.
    const int margins = 2 * (licence->frameWidth() + static_cast<int>(licence->document()->documentMargin()) + 1);
    licence->setMinimumSize(widest + margins + licence->verticalScrollBar()->sizeHint().width(),
                            fm.lineSpacing() * kLicenceRows);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // OK accepts the dialog, which closes it.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(body);
    layout->addWidget(licence);
    layout->addWidget(buttons);
}

}  // namespace vorkelan
