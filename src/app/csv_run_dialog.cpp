#include "app/csv_run_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/widget_helpers.h"
#include "calc/calculation_kind.h"
#include "text/units.h"
#include "window_text/csv_file_texts.h"

namespace vorkelan {

CsvRunDialog::CsvRunDialog(const QString& inputPath, const batch::InputHeader& header,
                           const batch::BatchJob& offered, TUiLanguage language, QWidget* parent)
    : QDialog(parent), offered_(offered)
{
    setObjectName("CsvRunDialog");
    const CsvFileCaptions& c = CsvFileCaptionsFor(language);
    setWindowTitle(qs(c.title));

    labelInput = new QLabel(QFileInfo(inputPath).fileName(), this);
    labelInput->setToolTip(inputPath);

    comboBoxCalculation = new QComboBox(this);
    comboBoxCalculation->setObjectName("ComboBoxCalculation");
    kindOptions = new QStackedWidget(this);
    kindOptions->setObjectName("KindOptions");
    for (std::size_t i = 0; i < kInputColumns.size(); ++i) {
        const auto kind = static_cast<CalculationKind>(i);
        if (!CsvRunOffers(kind)) continue;
        comboBoxCalculation->addItem(qs(CsvCalculationName(kind, language)), static_cast<int>(kind));
        kindOptions->addWidget(new QWidget(kindOptions));
    }
    const CalculationKind shown = header.calculation.value_or(offered.calculation);
    comboBoxCalculation->setCurrentIndex(comboBoxCalculation->findData(static_cast<int>(shown)));
    // The file says what its records hold: the list follows it.
    comboBoxCalculation->setEnabled(!header.calculation);
    labelColumns = new QLabel(this);
    labelColumns->setObjectName("LabelColumns");
    labelHeader = new QLabel(qs(c.setByHeader), this);
    labelHeader->setObjectName("LabelHeader");
    labelHeader->setVisible(header.calculation.has_value());

    // The lists offer the entries the main window's lists do; a remembered
    // text in another letter case selects its entry, as there.
    const UnitSettlement settled = SettleUnits(offered.angleFormat, offered.unit);
    comboBoxDeg = new QComboBox(this);
    comboBoxDeg->setObjectName("ComboBoxDeg");
    for (const std::string_view format : kAngleFormatTexts) comboBoxDeg->addItem(qs(format));
    comboBoxDeg->setCurrentIndex(static_cast<int>(settled.units.AngleFormatIndex));
    comboBoxUnit = new QComboBox(this);
    comboBoxUnit->setObjectName("ComboBoxUnit");
    for (const LengthUnitInfo& unit : kLengthUnits) comboBoxUnit->addItem(qs(unit.listText));
    comboBoxUnit->setCurrentIndex(static_cast<int>(settled.units.LengthUnitIndex));
    checkBoxRaw = new QCheckBox(qs(c.raw), this);
    checkBoxRaw->setObjectName("CheckBoxRaw");
    checkBoxRaw->setChecked(offered.output == batch::OutputMode::Raw);
    // Plain numbers are written in decimal degrees whatever the format.
    comboBoxDeg->setDisabled(checkBoxRaw->isChecked());
    connect(checkBoxRaw, &QCheckBox::toggled, comboBoxDeg, &QWidget::setDisabled);

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(qs(c.input), labelInput);
    form->addRow(qs(c.calculation), comboBoxCalculation);
    form->addRow(qs(c.columns), labelColumns);
    form->addRow(QString(), labelHeader);
    form->addRow(kindOptions);
    form->addRow(qs(c.angleFormat), comboBoxDeg);
    form->addRow(qs(c.unit), comboBoxUnit);
    form->addRow(QString(), checkBoxRaw);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(comboBoxCalculation, &QComboBox::currentIndexChanged, this, &CsvRunDialog::showCalculation);
    showCalculation();
}

void CsvRunDialog::showCalculation()
{
    const auto kind = static_cast<CalculationKind>(comboBoxCalculation->currentData().toInt());
    labelColumns->setText(qs(InputColumnsText(kind)));
    kindOptions->setCurrentIndex(comboBoxCalculation->currentIndex());
    // An empty page takes no room.
    kindOptions->setVisible(!kindOptions->currentWidget()->children().isEmpty());
}

batch::BatchJob CsvRunDialog::job() const
{
    batch::BatchJob job = offered_;
    job.calculation = static_cast<CalculationKind>(comboBoxCalculation->currentData().toInt());
    job.angleFormat = utf8(comboBoxDeg->currentText());
    job.unit = utf8(comboBoxUnit->currentText());
    job.output = checkBoxRaw->isChecked() ? batch::OutputMode::Raw : batch::OutputMode::Texts;
    return job;
}

}  // namespace vorkelan
