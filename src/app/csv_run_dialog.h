// The window's CSV file run, its second step: what the records hold and how
// the results are written, chosen in one small dialog once the input has
// been checked and before anything is asked about the results' file.
//
//  - The calculation, one entry for each kind of calc/calculation_kind.h in
//    the order of its column table (a kind added there appears here by
//    itself), with the columns its records hold. A header of the input that
//    names one calculation's columns chooses it, and the list is then fixed.
//  - Beneath it, a page of options for each calculation (none of today's
//    has any): a calculation that needs a coordinate system or a height
//    kind puts its controls on its own page, and writes them into the job.
//  - The angle format and the length unit of the results, the main window's
//    lists' entries, and "plain numbers" (the command line's --raw: metres
//    and decimal degrees), which leaves the angle format without use.
// OK takes the choice (job()); the flow goes on to the save dialog.
#pragma once

#include <QDialog>

#include "batch/batch_job.h"
#include "batch/input_check.h"
#include "text/ui_language.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QStackedWidget;

namespace vorkelan {

// The calculations the dialog offers: those on latitudes and longitudes (the
// others need a coordinate system, which it does not ask for yet).
constexpr bool CsvRunOffers(CalculationKind kind) { return !UsesPlaneSystem(kind); }

class CsvRunDialog : public QDialog {
    Q_OBJECT

public:
    // offered: the choice shown first (its calculation unless the header
    // names one); the fields the dialog does not show are kept as given.
    CsvRunDialog(const QString& inputPath, const batch::InputHeader& header, const batch::BatchJob& offered,
                 TUiLanguage language, QWidget* parent);

    // The job as chosen.
    batch::BatchJob job() const;

    QLabel *labelInput, *labelColumns, *labelHeader;
    QComboBox *comboBoxCalculation, *comboBoxDeg, *comboBoxUnit;
    QStackedWidget* kindOptions;  // a page for each calculation, in the list's order
    QCheckBox* checkBoxRaw;
    QDialogButtonBox* buttons;

private:
    void showCalculation();

    batch::BatchJob offered_;
};

}  // namespace vorkelan
