// Both windows as the program starts them, with the settings file kept in a
// temporary folder, for the window tests under the offscreen platform.
#pragma once

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>

#include "app/form_main.h"
#include "app/form_report.h"
#include "calc/calculation.h"
#include "../core/gtx_grid.h"

namespace vorkelan::test {

// The settings file named on the command line, inside dir.
inline Startup startupIn(const QTemporaryDir& dir, const QString& iniName = "vorkelan.ini")
{
    Startup s;
    s.ProgramPath = (dir.path() + "/vorkelan").toStdString();
    s.Arguments = {(dir.path() + "/" + iniName).toStdString()};
    return s;
}

inline std::string text(const QLineEdit* e) { return e->text().toStdString(); }
inline std::string text(const QLabel* l) { return l->text().toStdString(); }
inline std::string text(const QComboBox* c) { return c->currentText().toStdString(); }

// The nine result boxes in the order of CalcResults.
struct NineBoxes {
    std::string Distb, Dir12b, Dir21b, Dist, Dir12, Dir21, Distd, Dir12d, Dir21d;
    bool operator==(const NineBoxes&) const = default;
};

inline NineBoxes boxesOf(const TFormMain& f)
{
    return {text(f.EditDistb), text(f.EditDir12b), text(f.EditDir21b), text(f.EditDist), text(f.EditDir12),
            text(f.EditDir21), text(f.EditDistd), text(f.EditDir12d), text(f.EditDir21d)};
}

inline NineBoxes boxesOf(const CalcResults& r)
{
    const auto& f = r.fields;
    return {f[0].text, f[1].text, f[2].text, f[3].text, f[4].text, f[5].text, f[6].text, f[7].text, f[8].text};
}

inline QString show(const NineBoxes& b)
{
    return QString::fromStdString("[" + b.Distb + "|" + b.Dir12b + "|" + b.Dir21b + "|" + b.Dist + "|" + b.Dir12 +
                                  "|" + b.Dir21 + "|" + b.Distd + "|" + b.Dir12d + "|" + b.Dir21d + "]");
}

// What the core calculation gives for the window's current inputs and lists,
// run on a fresh state; its report lines go to report when given.
inline CalcOutput coreResultFor(const TFormMain& f, QStringList* report = nullptr)
{
    CalcInput in;
    in.stations = {text(f.EditLat1), text(f.EditLon1), text(f.EditAlt1),
                   text(f.EditLat2), text(f.EditLon2), text(f.EditAlt2)};
    in.ComboBoxDegText = text(f.ComboBoxDeg);
    in.ComboBoxUnitText = text(f.ComboBoxUnit);
    CalcState state;
    CalcOutput out = Calculate(in, state);
    if (report)
        for (const std::string& line : state.report.Lines()) report->push_back(QString::fromStdString(line));
    return out;
}

// The first text in window that does not fit where it is shown, empty when
// every one fits: a label's text within the label (but for skip, a message
// that may run on), a box's text within its frame (boxes), a button's text
// with room for its frame on either side.
inline QString overflowIn(const QWidget& window, const std::vector<const QLineEdit*>& boxes,
                          const QLabel* skip = nullptr)
{
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label != skip && label->fontMetrics().horizontalAdvance(label->text()) > label->width())
            return label->objectName() + ": " + label->text();
    for (const QLineEdit* edit : boxes)
        if (edit->fontMetrics().horizontalAdvance(edit->text()) > edit->width() - 8)
            return edit->objectName() + ": " + edit->text();
    for (const QPushButton* button : window.findChildren<QPushButton*>())
        if (button->fontMetrics().horizontalAdvance(button->text()) + 12 > button->width())
            return button->objectName() + ": " + button->text();
    return {};
}

// The lines of a text whose every line ends in CR LF.
inline QStringList crLfLines(const QString& text)
{
    QStringList lines = text.split("\r\n");
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();  // after the last CR LF
    return lines;
}

// Writes the sloped geoid grid of gtx_grid.h at path; path, or empty when it
// cannot be written.
inline QString writeSlopedGeoid(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    const std::string bytes = testing::slopedGtxGrid();
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
}

inline QStringList memoLines(const TFormReport& r)
{
    const QString all = r.Memo1->toPlainText();
    return all.isEmpty() ? QStringList{} : all.split('\n');
}

}  // namespace vorkelan::test
