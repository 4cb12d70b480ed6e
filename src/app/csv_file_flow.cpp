#include "app/csv_file_flow.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "window_text/csv_file_texts.h"
#include "app/widget_helpers.h"
#include "settings/settings_store.h"

namespace vorkelan {
namespace {

// The line under the bar is redrawn this often; the bar itself moves with
// each step of progress.
constexpr int kRedrawMs = 250;
// The bar's width in widths of the letter n (a Latin letter of average
// width, also in a Japanese font, whose average character is a wide one):
// room for a file name of about forty characters before it is shortened in
// the middle.
constexpr int kBarWidthChars = 46;
constexpr int kFileNameChars = 38;

int letterWidths(const QWidget& widget, int count)
{
    return widget.fontMetrics().horizontalAdvance(QLatin1Char('n')) * count;
}

// Buttons keep their English texts in both languages, as the windows' do.
constexpr const char* kCancelButton = "Cancel";
constexpr const char* kOpenFolderButton = "Open folder";

QString fileNameOf(const QString& path) { return QFileInfo(path).fileName(); }

std::string filePathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

CsvProgressDialog::CsvProgressDialog(int calculationIndex, const QString& inputPath, const QString& resultsPath,
                                     TUiLanguage language, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      language_(language)
{
    setObjectName("CsvProgressDialog");
    const CsvFileCaptions& c = CsvFileCaptionsFor(language);
    setWindowTitle(qs(c.title));

    labelCalculation = new QLabel(qs(c.calculationNames[static_cast<std::size_t>(calculationIndex)]), this);
    QFont bold = labelCalculation->font();
    bold.setBold(true);
    labelCalculation->setFont(bold);
    const int nameWidth = letterWidths(*this, kFileNameChars);
    auto fileLabel = [this, nameWidth](const QString& path) {
        auto* label = new QLabel(fontMetrics().elidedText(fileNameOf(path), Qt::ElideMiddle, nameWidth), this);
        label->setToolTip(QDir::toNativeSeparators(path));
        return label;
    };
    labelInput = fileLabel(inputPath);
    labelResults = fileLabel(resultsPath);
    progressBar = new QProgressBar(this);
    progressBar->setRange(0, CsvFileRun::kProgressSteps);
    progressBar->setValue(0);
    labelProgress = new QLabel(this);
    buttonCancel = new QPushButton(QString::fromLatin1(kCancelButton), this);
    buttonCancel->setObjectName("ButtonCancel");
    connect(buttonCancel, &QPushButton::clicked, this, &CsvProgressDialog::reject);

    auto* files = new QFormLayout;
    files->addRow(qs(c.input), labelInput);
    files->addRow(qs(c.results), labelResults);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(buttonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(labelCalculation);
    layout->addLayout(files);
    layout->addWidget(progressBar);
    layout->addWidget(labelProgress);
    layout->addLayout(buttons);
    // The dialog keeps the size its contents ask for; the bar sets its width.
    progressBar->setMinimumWidth(letterWidths(*this, kBarWidthChars));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    redraw_ = new QTimer(this);
    redraw_->setInterval(kRedrawMs);
    connect(redraw_, &QTimer::timeout, this, &CsvProgressDialog::showProgressText);
    redraw_->start();
    clock_.start();
    showProgressText();
}

void CsvProgressDialog::setProgress(int step, qint64 records)
{
    progressBar->setValue(step);
    records_ = records;
}

void CsvProgressDialog::showCancelling()
{
    cancelling_ = true;
    buttonCancel->setEnabled(false);
    showProgressText();
}

double CsvProgressDialog::elapsedSeconds() const { return static_cast<double>(clock_.elapsed()) / 1000; }

void CsvProgressDialog::reject()
{
    // The dialog closes when the run has stopped, not before.
    if (cancelling_) return;
    showCancelling();
    emit cancelRequested();
}

void CsvProgressDialog::showProgressText()
{
    const CsvFileCaptions& c = CsvFileCaptionsFor(language_);
    labelProgress->setText(cancelling_ ? qs(c.cancelling) : qs(CsvProgressText(records_, elapsedSeconds(), language_)));
}

CsvFileFlow::CsvFileFlow(QWidget& window, std::function<TUiLanguage()> language, std::function<ListTexts()> lists)
    : QObject(&window), window_(window), language_(std::move(language)), lists_(std::move(lists))
{
}

CsvFileFlow::~CsvFileFlow() = default;

void CsvFileFlow::LoadSettings(const LoadedSettings& loaded)
{
    if (loaded.iniFileName.empty()) return;
    const std::string_view current = kCsvCalculations[CsvCalculationIndex(calculation)].key;
    calculation = CsvCalculationFromKey(ReadCsvCalculation(loaded.iniFileName, std::string(current)));
}

void CsvFileFlow::SaveSettings(SavedSettings& settings) const
{
    settings.CsvCalculation = std::string(kCsvCalculations[CsvCalculationIndex(calculation)].key);
}

bool CsvFileFlow::isBusy() const { return fileDialog_ || run_; }

void CsvFileFlow::chooseInput()
{
    if (isBusy()) return;
    const CsvFileCaptions& c = CsvFileCaptionsFor(language_());
    auto* dialog = new QFileDialog(&window_, qs(c.openTitle), lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_);
    dialog->setObjectName("CsvInputDialog");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters({qs(c.csvFiles) + " (*.csv)", qs(c.allFiles) + " (*)"});
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        if (fileDialog_ == dialog) fileDialog_ = nullptr;
    });
    // The save dialog opens once this one has gone.
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
        lastFolder_ = QFileInfo(path).absolutePath();
        QMetaObject::invokeMethod(this, [this, path] { chooseResults(path); }, Qt::QueuedConnection);
    });
    fileDialog_ = dialog;
    dialog->open();
}

void CsvFileFlow::chooseResults(const QString& inputPath)
{
    if (isBusy()) return;
    const TUiLanguage language = language_();
    const CsvFileCaptions& c = CsvFileCaptionsFor(language);
    const QFileInfo input(inputPath);
    auto* dialog = new QFileDialog(&window_, qs(c.saveTitle), input.absolutePath());
    dialog->setObjectName("CsvResultsDialog");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix("csv");
    // The kind of results file is the calculation: each one's entry names
    // the columns its records hold. Writing over an existing file is
    // confirmed by the dialog itself.
    QStringList filters;
    for (std::size_t i = 0; i < kCsvCalculations.size(); ++i) filters << qs(CsvCalculationFilter(i, language));
    dialog->setNameFilters(filters);
    dialog->selectNameFilter(filters[static_cast<qsizetype>(CsvCalculationIndex(calculation))]);
    dialog->setLabelText(QFileDialog::FileType, qs(c.calculation));
    dialog->selectFile(qs(SuggestedResultsName(utf8(input.fileName()))));
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        if (fileDialog_ == dialog) fileDialog_ = nullptr;
    });
    connect(dialog, &QFileDialog::fileSelected, this, [this, dialog, filters, inputPath](const QString& results) {
        const qsizetype index = std::max<qsizetype>(filters.indexOf(dialog->selectedNameFilter()), 0);
        const CalculationKind chosen = kCsvCalculations[static_cast<std::size_t>(index)].calculation;
        QMetaObject::invokeMethod(
            this, [this, inputPath, results, chosen] { run(inputPath, results, chosen); }, Qt::QueuedConnection);
    });
    fileDialog_ = dialog;
    dialog->open();
}

void CsvFileFlow::run(const QString& inputPath, const QString& resultsPath, CalculationKind chosen)
{
    if (run_) return;
    calculation = chosen;
    const ListTexts lists = lists_();
    batch::BatchFileRequest request;
    request.inputPath = filePathBytes(inputPath);
    request.outputPath = filePathBytes(resultsPath);
    request.job.calculation = chosen;
    request.job.angleFormat = lists.angleFormat;
    request.job.unit = lists.unit;
    // Spreadsheets open UTF-8 CSV with the right characters only after a
    // byte-order mark. Every processor works on records (jobs 0).
    request.job.byteOrderMark = true;

    run_ = new CsvFileRun(std::move(request), this);
    progress_ = new CsvProgressDialog(static_cast<int>(CsvCalculationIndex(chosen)), inputPath, resultsPath,
                                      language_(), &window_);
    connect(run_, &CsvFileRun::progressed, progress_, &CsvProgressDialog::setProgress);
    connect(progress_, &CsvProgressDialog::cancelRequested, run_, &CsvFileRun::cancel);
    connect(run_, &CsvFileRun::finished, this, &CsvFileFlow::finishRun);
    progress_->open();
    run_->start();
}

void CsvFileFlow::finishRun()
{
    CsvFileRun* const run = run_;
    run_ = nullptr;
    double elapsed = 0;
    if (progress_) {
        elapsed = progress_->elapsedSeconds();
        progress_->done(QDialog::Accepted);
        progress_->deleteLater();
        progress_ = nullptr;
    }
    const CsvFileRun::Outcome& outcome = run->outcome();
    switch (outcome.result.outcome) {
    case batch::BatchFileResult::Outcome::Completed:
        showSummary(outcome, QFile::decodeName(run->request().outputPath.c_str()), elapsed);
        break;
    case batch::BatchFileResult::Outcome::Failed:
        makeBox(CsvFailureText(outcome.result.failure, language_()), QMessageBox::Warning)->open();
        break;
    case batch::BatchFileResult::Outcome::Cancelled:
        break;  // as asked: nothing written, nothing to say
    }
    run->deleteLater();
    emit runFinished();
}

void CsvFileFlow::showSummary(const CsvFileRun::Outcome& outcome, const QString& resultsPath, double elapsedSeconds)
{
    CsvRunSummary summary;
    summary.resultsName = utf8(fileNameOf(resultsPath));
    summary.recordsComputed = outcome.result.recordsComputed;
    summary.recordsWithErrors = outcome.result.recordsWithErrors;
    summary.elapsedSeconds = elapsedSeconds;
    summary.firstMessages = outcome.firstMessages;
    summary.messageCount = outcome.messageCount;
    QMessageBox* box = makeBox(CsvSummaryText(summary, language_()),
                               summary.recordsWithErrors > 0 ? QMessageBox::Warning : QMessageBox::Information);
    QAbstractButton* openFolder = box->addButton(QString::fromLatin1(kOpenFolderButton), QMessageBox::ActionRole);
    box->setDefaultButton(QMessageBox::Ok);
    const QString folder = QFileInfo(resultsPath).absolutePath();
    connect(box, &QMessageBox::buttonClicked, this, [this, openFolder, folder](QAbstractButton* button) {
        if (button != openFolder) return;
        // The desktop hands the folder to xdg-open; where there is none,
        // say so rather than do nothing.
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
            makeBox(CsvOpenFolderFailureText(utf8(folder), language_()), QMessageBox::Warning)->open();
    });
    openFolder_ = openFolder;
    box->open();
}

QMessageBox* CsvFileFlow::makeBox(const std::string& text, QMessageBox::Icon icon)
{
    auto* box = new QMessageBox(&window_);
    box->setObjectName("CsvSummaryBox");
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(qs(CsvFileCaptionsFor(language_()).title));
    box->setIcon(icon);
    // The messages quote the file's fields as they stand: never markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(qs(text));
    box->setStandardButtons(QMessageBox::Ok);
    messageBox_ = box;
    return box;
}

void CsvFileFlow::abandon()
{
    if (run_) {
        run_->cancelAndWait();
        delete run_;
    }
    for (QDialog* dialog : std::initializer_list<QDialog*>{fileDialog_, progress_, messageBox_}) {
        if (!dialog) continue;
        dialog->hide();
        dialog->deleteLater();
    }
    fileDialog_ = nullptr;
    progress_ = nullptr;
    messageBox_ = nullptr;
}

}  // namespace vorkelan
