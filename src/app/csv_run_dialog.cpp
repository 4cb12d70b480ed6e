/*
 * Builds a dialog from an input path, the header found in that input, an offered job and a
 * remembered grid file, and fills each widget from the offered job. Choosing a calculation runs
 * ShowCalculation, which turns the stacked page, carries the typed coordinate system from one
 * plane-coordinate list to another, hides the system row where there is no list, and renews the
 * column text through ShowColumns. The heights list turns the geoid widgets on or off, and the
 * file button opens a dialog whose choice reaches UseGeoidFile. OK runs AcceptChoice, which reads
 * Job() and checks the system, then the geoid, then the header, stopping at the first failure.
 */
#include "app/csv_run_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/entry_list.h"
#include "app/station_choice.h"
#include "app/widget_helpers.h"
#include "batch/csv_output.h"
#include "batch/station_setup.h"
#include "projection/geoid.h"
#include "projection/plane_system.h"
#include "projection/projection_error.h"
#include "text/units.h"
#include "window_text/csv_file_texts.h"
#include "window_text/plane_texts.h"

namespace vorkelan {
namespace {

using projection::HeightKind;

// A row caption of the dialog: the word and a colon, as its other rows have.
QString RowCaption(std::string_view word) { return Qs(word) + ':'; }

}  // namespace

CsvRunDialog::CsvRunDialog(const QString& inputPath, const batch::InputHeader& header,
                           const batch::BatchJob& offered, const QString& geoidFile, TUiLanguage language,
                           QWidget* parent)
    : QDialog(parent),
      offered_(offered),
      header_(header),
      inputPath_(inputPath),
      language_(language),
      geoidFile_(geoidFile)
{
    setObjectName("CsvRunDialog");
    const CsvFileCaptions& c = CsvFileCaptionsFor(language);
    const StationChoiceWords& words = StationChoiceWordsFor(language);
    setWindowTitle(Qs(c.title));

    labelInput = new QLabel(QFileInfo(inputPath).fileName(), this);
    labelInput->setToolTip(inputPath);

    // Each calculation's page: the coordinate-system list of one on plane
    // coordinates, which offers the system chosen last, else nothing.
    const std::string system = offered.planeSystem.empty() ? std::string(kDefaultPlaneSystem) : offered.planeSystem;
    comboBoxCalculation = new QComboBox(this);
    comboBoxCalculation->setObjectName("ComboBoxCalculation");
    kindOptions = new QStackedWidget(this);
    kindOptions->setObjectName("KindOptions");
    // Item i and page i are added in the same order, so the list's current index is also the index
    // of its page; the item's data keeps the kind itself for Calculation().
    for (std::size_t i = 0; i < kInputColumns.size(); ++i) {
        const auto kind = static_cast<CalculationKind>(i);
        comboBoxCalculation->addItem(Qs(CsvCalculationName(kind, language)), static_cast<int>(kind));
        if (!UsesPlaneSystem(kind)) {
            kindOptions->addWidget(new QWidget(kindOptions));
            continue;
        }
        // The list gets no geometry of its own because the stacked widget lays it out; its
        // callback renews the columns only when the user's text takes effect.
        QComboBox* list = MakeEntryList(kindOptions, "ComboBoxSystem", QRect(), PlaneSystemEntries(),
                                        kDefaultPlaneSystem, [this] { ShowColumns(); });
        SetEntryListText(list, system);
        systemLists_[i] = list;
        kindOptions->addWidget(list);
    }
    // A calculation named by the header wins over the offered one.
    const CalculationKind shown = header.calculation.value_or(offered.calculation);
    // This runs before the list's signal is connected, so no page or column text changes yet.
    comboBoxCalculation->setCurrentIndex(comboBoxCalculation->findData(static_cast<int>(shown)));
    // The file says what its records hold: the list follows it.
    comboBoxCalculation->setEnabled(!header.calculation);
    labelColumns = new QLabel(this);
    labelColumns->setObjectName("LabelColumns");
    labelHeader = new QLabel(Qs(c.setByHeader), this);
    labelHeader->setObjectName("LabelHeader");
    labelHeader->setVisible(header.calculation.has_value());
    labelSystem = new QLabel(RowCaption(words.system), this);

    // Heights, and the geoid they are above.
    comboBoxHeights = new QComboBox(this);
    comboBoxHeights->setObjectName("ComboBoxHeights");
    for (const std::string_view kind : words.heightKinds) comboBoxHeights->addItem(Qs(kind));
    // Entry 1 is heights above the geoid and entry 0 is ellipsoidal heights, the same mapping that
    // ShowGeoidChoice and Job() read back.
    comboBoxHeights->setCurrentIndex(offered.heights == HeightKind::AboveGeoid ? 1 : 0);
    comboBoxGeoid = new QComboBox(this);
    comboBoxGeoid->setObjectName("ComboBoxGeoid");
    comboBoxGeoid->addItem(Qs(words.defaultGeoid));
    ShowGeoidFileEntry(comboBoxGeoid, geoidFile_);
    // The grid entry is chosen only when the offered job used a grid and a file is known; an
    // offered grid with no remembered file falls back to entry 0.
    comboBoxGeoid->setCurrentIndex(!offered.geoidFile.empty() && !geoidFile_.isEmpty() ? 1 : 0);
    // Buttons keep their English texts in both languages, as the windows' do.
    buttonGeoidFile = new QPushButton(QStringLiteral("Geoid file…"), this);
    buttonGeoidFile->setObjectName("ButtonGeoidFile");
    buttonGeoidFile->setAutoDefault(false);
    connect(comboBoxHeights, &QComboBox::currentIndexChanged, this, &CsvRunDialog::ShowGeoidChoice);
    connect(buttonGeoidFile, &QPushButton::clicked, this, &CsvRunDialog::ChooseGeoidFile);

    // The lists offer the entries the main window's lists do; a remembered
    // text in another letter case selects its entry, as there.
    const UnitSettlement settled = SettleUnits(offered.angleFormat, offered.unit);
    comboBoxDeg = new QComboBox(this);
    comboBoxDeg->setObjectName("ComboBoxDeg");
    for (const std::string_view format : kAngleFormatTexts) comboBoxDeg->addItem(Qs(format));
    // The index comes from the settlement of the offered texts, not from matching those texts
    // against the entries.
    comboBoxDeg->setCurrentIndex(static_cast<int>(settled.units.AngleFormatIndex));
    comboBoxUnit = new QComboBox(this);
    comboBoxUnit->setObjectName("ComboBoxUnit");
    for (const LengthUnitInfo& unit : kLengthUnits) comboBoxUnit->addItem(Qs(unit.listText));
    comboBoxUnit->setCurrentIndex(static_cast<int>(settled.units.LengthUnitIndex));
    checkBoxRaw = new QCheckBox(Qs(c.raw), this);
    checkBoxRaw->setObjectName("CheckBoxRaw");
    checkBoxRaw->setChecked(offered.output == batch::OutputMode::Raw);
    // Plain numbers are written in decimal degrees whatever the format.
    comboBoxDeg->setDisabled(checkBoxRaw->isChecked());
    // Ticking plain numbers greys out the angle format, and unticking it brings the format back.
    connect(checkBoxRaw, &QCheckBox::toggled, comboBoxDeg, &QWidget::setDisabled);

    // Why OK did not take the choice, in red under the lists.
    labelError = new QLabel(this);
    labelError->setObjectName("LabelError");
    labelError->setWordWrap(true);
    labelError->setTextFormat(Qt::PlainText);
    // The label's own palette is changed, so only this label's text turns red.
    QPalette errorColours = labelError->palette();
    errorColours.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x00));
    labelError->setPalette(errorColours);
    labelError->hide();

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CsvRunDialog::AcceptChoice);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* geoidRow = new QHBoxLayout;
    geoidRow->addWidget(comboBoxGeoid, 1);
    geoidRow->addWidget(buttonGeoidFile);
    // The form is kept so that ShowCalculation can hide the system row.
    auto* form = form_ = new QFormLayout;
    form->addRow(Qs(c.input), labelInput);
    form->addRow(Qs(c.calculation), comboBoxCalculation);
    form->addRow(Qs(c.columns), labelColumns);
    form->addRow(QString(), labelHeader);
    form->addRow(labelSystem, kindOptions);
    form->addRow(RowCaption(words.heightKind), comboBoxHeights);
    form->addRow(RowCaption(words.geoid), geoidRow);
    form->addRow(Qs(c.angleFormat), comboBoxDeg);
    form->addRow(Qs(c.unit), comboBoxUnit);
    form->addRow(QString(), checkBoxRaw);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(labelError);
    layout->addWidget(buttons);
    // The dialog keeps the layout's size, so it shrinks when a row is hidden or the error text
    // goes and grows when they show.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(comboBoxCalculation, &QComboBox::currentIndexChanged, this, &CsvRunDialog::ShowCalculation);
    // The lists were filled before their signals were connected, so the first page, column text
    // and geoid state are set here explicitly.
    ShowCalculation();
    ShowGeoidChoice();
}

CalculationKind CsvRunDialog::Calculation() const
{
    return static_cast<CalculationKind>(comboBoxCalculation->currentData().toInt());
}

void CsvRunDialog::ShowCalculation()
{
    kindOptions->setCurrentIndex(comboBoxCalculation->currentIndex());
    // The system chosen on one calculation's page stays chosen on another's.
    QComboBox* list = SystemList(Calculation());
    // Only a plane-coordinate list updates shownSystemList_. For example, from plane calculation A
    // to one without a list and then to plane calculation B, B's list still takes the text typed
    // in A. SetEntryListText does not run the list's callback, so ShowColumns below renews the
    // columns.
    if (list && shownSystemList_ && list != shownSystemList_) SetEntryListText(list, Utf8(shownSystemList_->currentText()));
    if (list) shownSystemList_ = list;
    // The row shows only for a calculation with options.
    form_->setRowVisible(kindOptions, list != nullptr);
    ShowColumns();
}

void CsvRunDialog::ShowColumns()
{
    // Plane coordinates are named in the order the system writes them; a
    // text that names no system yet leaves the first order.
    projection::AxisOrder axes = projection::AxisOrder::NorthEast;
    if (const QComboBox* list = SystemList(Calculation())) {
        try {
            // A text that names no system, such as one half typed, throws and keeps the north-east
            // order.
            axes = projection::FindPlaneSystem(Utf8(list->currentText())).axisOrder;
        } catch (const projection::SetupError&) {
        }
    }
    labelColumns->setText(Qs(InputColumnsText(Calculation(), axes)));
}

void CsvRunDialog::ShowGeoidChoice()
{
    // The geoid matters only for heights above it.
    const bool aboveGeoid = comboBoxHeights->currentIndex() == 1;
    comboBoxGeoid->setEnabled(aboveGeoid);
    buttonGeoidFile->setEnabled(aboveGeoid);
}

void CsvRunDialog::ChooseGeoidFile()
{
    // While the file dialog opened earlier still exists, another click does nothing; the QPointer
    // turns null once that dialog is destroyed.
    if (geoidFileDialog_) return;
    QFileDialog* dialog = NewGeoidFileDialog(this, geoidFile_, language_);
    connect(dialog, &QFileDialog::fileSelected, this, &CsvRunDialog::UseGeoidFile);
    geoidFileDialog_ = dialog;
    // open() returns at once, and the chosen path arrives later through fileSelected.
    dialog->open();
}

void CsvRunDialog::UseGeoidFile(const QString& path)
{
    // The path is kept absolute, so it does not depend on the working directory.
    geoidFile_ = QFileInfo(path).absoluteFilePath();
    ShowGeoidFileEntry(comboBoxGeoid, geoidFile_);
    comboBoxGeoid->setCurrentIndex(1);
}

batch::BatchJob CsvRunDialog::Job() const
{
    // Fields the dialog does not show come through from the offered job unchanged.
    batch::BatchJob job = offered_;
    job.calculation = Calculation();
    // The job keeps the offered plane system for a calculation without a system list.
    if (const QComboBox* list = SystemList(job.calculation)) job.planeSystem = Utf8(list->currentText());
    job.heights = comboBoxHeights->currentIndex() == 1 ? HeightKind::AboveGeoid : HeightKind::Ellipsoidal;
    job.geoidFile.clear();
    // A grid path goes into the job only for heights above the geoid with the grid entry chosen;
    // choosing the default geoid leaves the path empty.
    if (job.heights == HeightKind::AboveGeoid && comboBoxGeoid->currentIndex() == 1) job.geoidFile = Utf8(geoidFile_);
    // The unit texts go in as shown, not settled.
    job.angleFormat = Utf8(comboBoxDeg->currentText());
    job.unit = Utf8(comboBoxUnit->currentText());
    job.output = checkBoxRaw->isChecked() ? batch::OutputMode::Raw : batch::OutputMode::Texts;
    return job;
}

void CsvRunDialog::AcceptChoice()
{
    const batch::BatchJob chosen = Job();
    std::string why;
    // Axes stay north-east for a calculation without a plane system, and that is the order given
    // to the header check.
    projection::AxisOrder axes = projection::AxisOrder::NorthEast;
    // The system and the grid are opened as the run will open them.
    try {
        if (UsesPlaneSystem(chosen.calculation)) axes = batch::ResolvePlaneSystem(chosen.planeSystem).axisOrder;
    } catch (const projection::SetupError& e) {
        why = PlaneSystemErrorMessage(e.what(), language_);
    }
    if (why.empty() && chosen.heights == HeightKind::AboveGeoid) {
        try {
            // Only whether opening the grid throws matters here; the model it returns is not kept.
            batch::ResolveGeoidModel(chosen.geoidFile);
        } catch (const projection::SetupError& e) {
            why = GeoidErrorMessage(e.what(), language_);
        }
    }
    if (why.empty()) {
        // The input's name is the path in local file-name encoding, quoted as the batch messages
        // quote it.
        const std::string inputName = batch::QuoteForMessage(QFile::encodeName(inputPath_).toStdString());
        // No mismatch gives an empty text, which clears the error label below and accepts the
        // dialog.
        why = batch::HeaderMismatch(header_, chosen.calculation, axes, inputName).value_or("");
    }
    labelError->setText(Qs(why));
    labelError->setVisible(!why.empty());
    if (why.empty()) accept();
}

}  // namespace vorkelan
