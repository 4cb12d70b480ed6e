// The window's CSV file run, its second step: what the records hold and how
// the results are written, chosen in one small dialog once the input has
// been checked and before anything is asked about the results' file.
//
//  - The calculation, one entry for each kind of calc/calculation_kind.h in
//    the order of its column table (a kind added there appears here by
//    itself), with the columns its records hold. A header of the input that
//    names one calculation's columns chooses it, and the list is then fixed.
//  - Beneath it, a page of options for each calculation, shown in the row of
//    the coordinate system: a calculation on plane coordinates has the
//    coordinate-system list there (jp1 … jp19, then UTM; any other system may
//    be typed); the others have none, and the row does not show.
//  - For every calculation, since each reads heights: whether they are
//    ellipsoidal or above the geoid, and the geoid (EGM96, or a grid file
//    chosen once).
//  - The angle format and the length unit of the results, the main window's
//    lists' entries, and "plain numbers" (the command line's --raw: metres
//    and decimal degrees), which leaves the angle format without use.
// OK takes the choice (Job()) when the coordinate system and the geoid can be
// used and the input's header, if it has one, names the columns the
// calculation reads (x,y or easting,northing as the system writes them);
// else the dialog says why under its lists and stays. The flow goes on to
// the save dialog.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <array>

#include "batch/batch_job.h"
#include "batch/input_check.h"
#include "calc/calculation_kind.h"
#include "text/ui_language.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFileDialog;
class QFormLayout;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace vorkelan {

class CsvRunDialog : public QDialog {
    Q_OBJECT

public:
    // offered: the choice shown first (its calculation unless the header
    // names one); the fields the dialog does not show are kept as given.
    // geoidFile: the grid file chosen before, offered beside EGM96 whether
    // offered uses it or not; empty for none.
    CsvRunDialog(const QString& inputPath, const batch::InputHeader& header, const batch::BatchJob& offered,
                 const QString& geoidFile, TUiLanguage language, QWidget* parent);

    // The job as chosen.
    batch::BatchJob Job() const;
    // The grid file chosen last, here or before; empty for none.
    const QString& GeoidFile() const { return geoidFile_; }

    // The coordinate-system list of a calculation on plane coordinates; null
    // for the others.
    QComboBox* SystemList(CalculationKind kind) const { return systemLists_[static_cast<std::size_t>(kind)]; }

    // The dialog that chooses the geoid grid file (open while it shows), and
    // what its choice does: the file becomes the geoid list's second entry
    // and is chosen there.
    void ChooseGeoidFile();
    QFileDialog* GeoidFileDialog() const { return geoidFileDialog_; }
    void UseGeoidFile(const QString& path);

    QLabel *labelInput, *labelColumns, *labelHeader, *labelSystem, *labelError;
    QComboBox *comboBoxCalculation, *comboBoxHeights, *comboBoxGeoid, *comboBoxDeg, *comboBoxUnit;
    QStackedWidget* kindOptions;  // a page for each calculation, in the list's order
    QPushButton* buttonGeoidFile;
    QCheckBox* checkBoxRaw;
    QDialogButtonBox* buttons;

private:
    CalculationKind Calculation() const;
    void ShowCalculation();
    void ShowColumns();
    void ShowGeoidChoice();
    // OK: accepts, or says why the choice cannot run.
    void AcceptChoice();

    batch::BatchJob offered_;
    batch::InputHeader header_;
    QString inputPath_;
    TUiLanguage language_;
    QString geoidFile_;
    QFormLayout* form_ = nullptr;
    std::array<QComboBox*, kCalculationKindCount> systemLists_{};
    QComboBox* shownSystemList_ = nullptr;
    QPointer<QFileDialog> geoidFileDialog_;
};

}  // namespace vorkelan
