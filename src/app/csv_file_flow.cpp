/*
 * Drives the CSV steps as a chain of dialogs, each shown with open() and each linked to the next
 * by a queued call: ChooseInput, TakeInput, ChooseRun, ChooseResults, ConfirmResults, Run,
 * FinishRun. The dialog that waits for the user is held in step_ and cleared when it finishes, and
 * IsBusy refuses a new step while such a dialog waits or run_ exists. Run stores the job in
 * choice, which LoadSettings and SaveSettings carry through section CsvFile. Run also connects the
 * CsvFileRun to a CsvProgressDialog, which shows progress and forwards Cancel. FinishRun closes
 * that dialog and shows a summary, a failure box or nothing.
 */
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

#include "app/station_choice.h"
#include "app/widget_helpers.h"
#include "batch/csv_output.h"
#include "batch/input_check.h"
#include "platform/file_system.h"
#include "settings/settings_store.h"
#include "window_text/csv_file_texts.h"
#include "window_text/plane_texts.h"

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
// File names are shortened in the middle to this many widths of n, a little less than the bar's
// width.
constexpr int kFileNameChars = 38;
// Beside the save dialog's file type, its caption and a button, with the
// margins, take about this many widths of the letter n.
constexpr int kFileTypeRoomChars = 40;

// The widths follow the widget's own font: with an n 7 pixels wide, LetterWidths(w, 46) gives 322
// pixels.
int LetterWidths(const QWidget& widget, int count)
{
    return widget.fontMetrics().horizontalAdvance(QLatin1Char('n')) * count;
}

// Buttons keep their English texts in both languages, as the windows' do.
constexpr const char* kCancelButton = "Cancel";
constexpr const char* kOpenFolderButton = "Open folder";

QString FileNameOf(const QString& path) { return QFileInfo(path).fileName(); }

// The batch engine and IsSameFile take paths as bytes in the local file-name encoding; ShowSummary
// turns them back with QFile::decodeName.
std::string FilePathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

// The window hints leave only a title and a close button; that button and Escape reach reject,
// which asks to cancel instead of closing.
CsvProgressDialog::CsvProgressDialog(const batch::BatchJob& job, const QString& inputPath, const QString& resultsPath,
                                     TUiLanguage language, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      language_(language)
{
    setObjectName("CsvProgressDialog");
    const CsvFileCaptions& c = CsvFileCaptionsFor(language);
    setWindowTitle(Qs(c.title));

    labelCalculation = new QLabel(Qs(CsvCalculationName(job.calculation, language)), this);
    QFont bold = labelCalculation->font();
    bold.setBold(true);
    labelCalculation->setFont(bold);
    labelSettings = new QLabel(Qs(CsvRunSettingsText(job, language)), this);
    const int nameWidth = LetterWidths(*this, kFileNameChars);
    // Each file label shows the file name alone, shortened in the middle, and keeps the full
    // native path as its tooltip.
    auto fileLabel = [this, nameWidth](const QString& path) {
        auto* label = new QLabel(fontMetrics().elidedText(FileNameOf(path), Qt::ElideMiddle, nameWidth), this);
        label->setToolTip(QDir::toNativeSeparators(path));
        return label;
    };
    labelInput = fileLabel(inputPath);
    labelResults = fileLabel(resultsPath);
    progressBar = new QProgressBar(this);
    // The bar counts steps, not bytes or records: SetProgress passes a step out of kProgressSteps.
    progressBar->setRange(0, CsvFileRun::kProgressSteps);
    progressBar->setValue(0);
    labelProgress = new QLabel(this);
    buttonCancel = new QPushButton(QString::fromLatin1(kCancelButton), this);
    buttonCancel->setObjectName("ButtonCancel");
    connect(buttonCancel, &QPushButton::clicked, this, &CsvProgressDialog::reject);

    auto* files = new QFormLayout;
    files->addRow(Qs(c.input), labelInput);
    files->addRow(Qs(c.results), labelResults);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(buttonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(labelCalculation);
    layout->addWidget(labelSettings);
    layout->addLayout(files);
    layout->addWidget(progressBar);
    layout->addWidget(labelProgress);
    layout->addLayout(buttons);
    // The dialog keeps the size its contents ask for; the bar sets its width.
    progressBar->setMinimumWidth(LetterWidths(*this, kBarWidthChars));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The timer keeps the elapsed time moving even when no progress arrives; the direct call below
    // fills the line before the first tick.
    redraw_ = new QTimer(this);
    redraw_->setInterval(kRedrawMs);
    connect(redraw_, &QTimer::timeout, this, &CsvProgressDialog::ShowProgressText);
    redraw_->start();
    clock_.start();
    ShowProgressText();
}

void CsvProgressDialog::SetProgress(int step, qint64 records)
{
    progressBar->setValue(step);
    // Records are only stored here; the next timer tick shows them, so frequent progress signals
    // do not redraw the text each time.
    records_ = records;
}

void CsvProgressDialog::ShowCancelling()
{
    // From now on ShowProgressText shows the cancelling caption, and reject ignores any further
    // request.
    cancelling_ = true;
    buttonCancel->setEnabled(false);
    ShowProgressText();
}

// clock_ counts milliseconds from the constructor; 2500 ms gives 2.5 seconds.
double CsvProgressDialog::ElapsedSeconds() const { return static_cast<double>(clock_.elapsed()) / 1000; }

void CsvProgressDialog::reject()
{
    // The dialog closes when the run has stopped, not before.
    if (cancelling_) return;
    ShowCancelling();
    // In Run, cancelRequested is connected to CsvFileRun::Cancel; FinishRun closes the dialog once
    // the run reports finished.
    emit cancelRequested();
}

void CsvProgressDialog::ShowProgressText()
{
    const CsvFileCaptions& c = CsvFileCaptionsFor(language_);
    labelProgress->setText(cancelling_ ? Qs(c.cancelling) : Qs(CsvProgressText(records_, ElapsedSeconds(), language_)));
}

// The flow is a child of the window, so Qt deletes it together with the window.
CsvFileFlow::CsvFileFlow(QWidget& window, std::function<TUiLanguage()> language, std::function<ListTexts()> lists)
    : QObject(&window), window_(window), language_(std::move(language)), lists_(std::move(lists))
{
}

CsvFileFlow::~CsvFileFlow() = default;

namespace {

// The choice as section CsvFile keeps it, in the order of kCsvFileKeys.
CsvFileTexts TextsOf(const CsvFileFlow::Choice& choice)
{
    // raw is kept as "1" or "0"; LoadSettings reads only "1" as true.
    return {std::string(CsvCalculationKey(choice.calculation)),
            choice.angleFormat,
            choice.unit,
            choice.raw ? "1" : "0",
            choice.planeSystem,
            std::string(HeightKindKey(choice.heights)),
            std::string(GeoidChoiceKey(choice.useGeoidFile)),
            choice.geoidFile};
}

}  // namespace

void CsvFileFlow::LoadSettings(const LoadedSettings& loaded)
{
    // Without a settings file name, choice keeps what it holds.
    if (loaded.iniFileName.empty()) return;
    const CsvFileTexts texts = ReadCsvFileTexts(loaded.iniFileName, TextsOf(choice));
    // A grid file is used only when its key says so and a file name was read; with an empty name,
    // useGeoidFile is off.
    choice = {CsvCalculationFromKey(texts[0]),
              texts[1],
              texts[2],
              texts[3] == "1",
              texts[4],
              HeightKindFromKey(texts[5]),
              UsesGeoidFileFromKey(texts[6]) && !texts[7].empty(),
              texts[7]};
}

void CsvFileFlow::SaveSettings(SavedSettings& settings) const
{
    CsvFileTexts texts = TextsOf(choice);
    for (std::string& text : texts) text = FirstLine(Qs(text));
    settings.CsvFile = std::move(texts);
}

// The members are QPointers, which turn null when their object is deleted, so a deleted dialog or
// run no longer counts as busy.
bool CsvFileFlow::IsBusy() const { return step_ || run_; }

void CsvFileFlow::OpenStep(QDialog* dialog)
{
    // The dialog deletes itself once it closes. The finished handler clears step_ only while this
    // dialog is still the step, so a dialog that has already taken its place is not forgotten.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        if (step_ == dialog) step_ = nullptr;
    });
    step_ = dialog;
    // open() shows the dialog window-modal and returns at once; the flow goes on from the dialog's
    // signals.
    dialog->open();
}

void CsvFileFlow::ChooseInput()
{
    if (IsBusy()) return;
    const CsvFileCaptions& c = CsvFileCaptionsFor(language_());
    // The first input dialog opens in the home folder; later ones open in the folder of the last
    // input chosen.
    auto* dialog = new QFileDialog(&window_, Qs(c.openTitle), lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_);
    dialog->setObjectName("CsvInputDialog");
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters({Qs(c.csvFiles) + " (*.csv)", Qs(c.allFiles) + " (*)"});
    // The next step comes once this dialog has gone.
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
        lastFolder_ = QFileInfo(path).absolutePath();
        // This is queued because fileSelected arrives while the dialog is still step_. Called
        // directly, TakeInput would see IsBusy and return.
        QMetaObject::invokeMethod(this, [this, path] { TakeInput(path); }, Qt::QueuedConnection);
    });
    OpenStep(dialog);
}

void CsvFileFlow::TakeInput(const QString& inputPath)
{
    // Returns at once while a dialog waits or a run is under way, for example when a file is
    // dropped meanwhile.
    if (IsBusy()) return;
    // Everything that would refuse the input later is said now, before a
    // question about the results: what cannot be read, and a header that
    // names columns no calculation reads.
    const batch::InputCheck check = batch::CheckInputFile(FilePathBytes(inputPath), batch::InputEncoding::Auto);
    std::string failure = check.failure;
    // A file without a header goes on; a header that is present but matches no calculation is
    // refused with a message naming it.
    if (failure.empty() && check.header.present && !check.header.calculation)
        failure = batch::UnknownHeaderMessage(check.header, batch::QuoteForMessage(FilePathBytes(inputPath)));
    if (!failure.empty()) {
        // The failure box is not a step: it only sets messageBox_ and leaves the flow free.
        MakeBox(CsvFailureText(failure, language_()), QMessageBox::Warning)->open();
        return;
    }
    ChooseRun(inputPath, check.header);
}

batch::BatchJob CsvFileFlow::OfferedJob()
{
    const ListTexts lists = lists_();
    batch::BatchJob job;
    job.calculation = choice.calculation;
    // Empty fields of the choice fall back to the main window's list texts, and the coordinate
    // system to kDefaultPlaneSystem.
    job.angleFormat = choice.angleFormat.empty() ? lists.angleFormat : choice.angleFormat;
    job.unit = choice.unit.empty() ? lists.unit : choice.unit;
    job.output = choice.raw ? batch::OutputMode::Raw : batch::OutputMode::Texts;
    job.planeSystem = choice.planeSystem.empty() ? std::string(kDefaultPlaneSystem) : choice.planeSystem;
    job.heights = choice.heights;
    // The grid file enters the job only when chosen; an empty job.geoidFile is what Run reads as
    // no grid file.
    if (choice.useGeoidFile) job.geoidFile = choice.geoidFile;
    return job;
}

void CsvFileFlow::ChooseRun(const QString& inputPath, const batch::InputHeader& header)
{
    // The last grid file is offered even when useGeoidFile is off, so the dialog can still show
    // it.
    auto* dialog = new CsvRunDialog(inputPath, header, OfferedJob(), Qs(choice.geoidFile), language_(), &window_);
    connect(dialog, &QDialog::accepted, this, [this, dialog, inputPath] {
        const batch::BatchJob job = dialog->Job();
        // A grid file chosen is kept for the next run, used or not.
        choice.geoidFile = Utf8(dialog->GeoidFile());
        // This is queued, so ChooseResults runs only after the run dialog has finished.
        QMetaObject::invokeMethod(this, [this, inputPath, job] { ChooseResults(inputPath, job); },
                                  Qt::QueuedConnection);
    });
    OpenStep(dialog);
}

void CsvFileFlow::ChooseResults(const QString& inputPath, const batch::BatchJob& job)
{
    if (IsBusy()) return;
    const TUiLanguage language = language_();
    const CsvFileCaptions& c = CsvFileCaptionsFor(language);
    const QFileInfo input(inputPath);
    // The save dialog opens in the input's folder.
    auto* dialog = new QFileDialog(&window_, Qs(c.saveTitle), input.absolutePath());
    dialog->setObjectName("CsvResultsDialog");
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix("csv");
    // The one kind of file is the run as chosen: the calculation, the format
    // and the unit show where the results are named.
    const QString fileType = Qs(CsvResultsFilter(job, language));
    dialog->setNameFilters({fileType});
    dialog->setLabelText(QFileDialog::FileType, Qs(c.calculation));
    // Wide enough for the file type to show whole.
    const int wanted = dialog->fontMetrics().horizontalAdvance(fileType) + LetterWidths(*dialog, kFileTypeRoomChars);
    // The dialog is only ever widened. For example, a file type 300 pixels wide with an n of 7
    // pixels asks for 300 + 280 = 580 pixels.
    if (dialog->width() < wanted) dialog->resize(wanted, dialog->height());
    // The flow asks before it writes over a file, after it has made sure
    // the file is not the input.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->selectFile(Qs(SuggestedResultsName(Utf8(input.fileName()))));
    // The path arrives while the dialog is still the step; the queued call lets it finish first.
    connect(dialog, &QFileDialog::fileSelected, this, [this, inputPath, job](const QString& results) {
        QMetaObject::invokeMethod(
            this, [this, inputPath, results, job] { ConfirmResults(inputPath, results, job); },
            Qt::QueuedConnection);
    });
    OpenStep(dialog);
}

void CsvFileFlow::ConfirmResults(const QString& inputPath, const QString& resultsPath, const batch::BatchJob& job)
{
    if (IsBusy()) return;
    const std::string name = Utf8(FileNameOf(resultsPath));
    // Back to the save dialog, for another name.
    const auto chooseAgain = [this, inputPath, job] {
        QMetaObject::invokeMethod(this, [this, inputPath, job] { ChooseResults(inputPath, job); },
                                  Qt::QueuedConnection);
    };
    // This check comes before the existence test: the input always exists, so without this order
    // the user would be asked whether to replace the input.
    if (IsSameFile(FilePathBytes(inputPath), FilePathBytes(resultsPath))) {
        QMessageBox* box = MakeBox(CsvResultsAreInputText(name, language_()), QMessageBox::Warning);
        // Whatever button closes the warning, the save dialog opens again; chooseAgain is queued,
        // so step_ has been cleared by then.
        connect(box, &QDialog::finished, this, chooseAgain);
        OpenStep(box);
        return;
    }
    // A new file is written at once, with no question.
    if (!QFileInfo::exists(resultsPath)) {
        Run(inputPath, resultsPath, job);
        return;
    }
    QMessageBox* box =
        MakeBox(CsvReplaceQuestion(name, language_()), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
    // No is the default, so Return alone does not write over the file.
    box->setDefaultButton(QMessageBox::No);
    connect(box, &QMessageBox::finished, this, [this, box, inputPath, resultsPath, job, chooseAgain] {
        // Anything but Yes leads back to the save dialog; only Yes starts the run.
        if (box->clickedButton() != box->button(QMessageBox::Yes)) {
            chooseAgain();
            return;
        }
        QMetaObject::invokeMethod(
            this, [this, inputPath, resultsPath, job] { Run(inputPath, resultsPath, job); }, Qt::QueuedConnection);
    });
    OpenStep(box);
}

void CsvFileFlow::Run(const QString& inputPath, const QString& resultsPath, const batch::BatchJob& job)
{
    // Only a run under way stops this; Run is reached after the last dialog has finished.
    if (run_) return;
    // The job as run becomes the choice offered and saved next time; a grid file name stays in
    // choice even when this run uses none.
    choice.calculation = job.calculation;
    choice.angleFormat = job.angleFormat;
    choice.unit = job.unit;
    choice.raw = job.output == batch::OutputMode::Raw;
    choice.planeSystem = job.planeSystem;
    choice.heights = job.heights;
    choice.useGeoidFile = !job.geoidFile.empty();
    if (choice.useGeoidFile) choice.geoidFile = job.geoidFile;
    batch::BatchFileRequest request;
    request.inputPath = FilePathBytes(inputPath);
    request.outputPath = FilePathBytes(resultsPath);
    request.job = job;
    // Spreadsheets open UTF-8 CSV with the right characters only after a
    // byte-order mark.
    request.job.byteOrderMark = true;

    // The run is a child of the flow; FinishRun releases it with deleteLater, and Abandon deletes
    // it at once.
    run_ = new CsvFileRun(std::move(request), this);
    // The dialog takes the job from the request, so it describes what is actually run, and it
    // belongs to the window.
    progress_ = new CsvProgressDialog(run_->Request().job, inputPath, resultsPath, language_(), &window_);
    connect(run_, &CsvFileRun::progressed, progress_, &CsvProgressDialog::SetProgress);
    connect(progress_, &CsvProgressDialog::cancelRequested, run_, &CsvFileRun::Cancel);
    connect(run_, &CsvFileRun::finished, this, &CsvFileFlow::FinishRun);
    // The dialog opens before the run starts, so progress from the first step has a dialog to
    // reach.
    progress_->open();
    run_->Start();
}

void CsvFileFlow::FinishRun()
{
    // run_ is cleared first, so the flow is no longer busy while the summary or failure box shows
    // or when runFinished is received.
    CsvFileRun* const run = run_;
    run_ = nullptr;
    double elapsed = 0;
    if (progress_) {
        // The elapsed time is read before the dialog goes; without a progress dialog it stays 0.
        elapsed = progress_->ElapsedSeconds();
        // done() closes the dialog past the overridden reject, which would only ask to cancel.
        progress_->done(QDialog::Accepted);
        progress_->deleteLater();
        progress_ = nullptr;
    }
    const CsvFileRun::Outcome& outcome = run->FinalOutcome();
    switch (outcome.result.outcome) {
    case batch::BatchFileResult::Outcome::Completed:
        ShowSummary(*run, elapsed);
        break;
    case batch::BatchFileResult::Outcome::Failed:
        MakeBox(CsvFailureText(outcome.result.failure, language_()), QMessageBox::Warning)->open();
        break;
    case batch::BatchFileResult::Outcome::Cancelled:
        break;  // as asked: nothing written, nothing to say
    }
    // deleteLater, because this slot runs from the run's own finished signal.
    run->deleteLater();
    emit runFinished();
}

void CsvFileFlow::ShowSummary(const CsvFileRun& run, double elapsedSeconds)
{
    const CsvFileRun::Outcome& outcome = run.FinalOutcome();
    // The request holds the path as bytes in the local encoding; decodeName gives it back as a
    // QString.
    const QString resultsPath = QFile::decodeName(run.Request().outputPath.c_str());
    CsvRunSummary summary;
    summary.resultsName = Utf8(FileNameOf(resultsPath));
    summary.job = run.Request().job;
    summary.recordsComputed = outcome.result.recordsComputed;
    summary.recordsWithErrors = outcome.result.recordsWithErrors;
    summary.elapsedSeconds = elapsedSeconds;
    summary.firstMessages = outcome.firstMessages;
    summary.messageCount = outcome.messageCount;
    QMessageBox* box = MakeBox(CsvSummaryText(summary, language_()),
                               summary.recordsWithErrors > 0 ? QMessageBox::Warning : QMessageBox::Information);
    QAbstractButton* openFolder = box->addButton(QString::fromLatin1(kOpenFolderButton), QMessageBox::ActionRole);
    box->setDefaultButton(QMessageBox::Ok);
    const QString folder = QFileInfo(resultsPath).absolutePath();
    connect(box, &QMessageBox::buttonClicked, this, [this, openFolder, folder](QAbstractButton* button) {
        if (button != openFolder) return;
        // The desktop hands the folder to xdg-open; where there is none,
        // say so rather than do nothing.
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
            MakeBox(CsvOpenFolderFailureText(Utf8(folder), language_()), QMessageBox::Warning)->open();
    });
    // Kept for tests; the button belongs to the box, and the QPointer turns null once the box is
    // deleted.
    openFolder_ = openFolder;
    box->open();
}

QMessageBox* CsvFileFlow::MakeBox(const std::string& text, QMessageBox::Icon icon,
                                  QMessageBox::StandardButtons buttons)
{
    auto* box = new QMessageBox(&window_);
    // Every box the flow makes has this object name, and the last box made becomes messageBox_.
    box->setObjectName("CsvSummaryBox");
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(Qs(CsvFileCaptionsFor(language_()).title));
    box->setIcon(icon);
    // The messages quote the file's fields as they stand: never markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(Qs(text));
    box->setStandardButtons(buttons);
    messageBox_ = box;
    return box;
}

void CsvFileFlow::Abandon()
{
    if (run_) {
        // The run has stopped before it is deleted, so nothing of it outlives the flow's window.
        run_->CancelAndWait();
        delete run_;
    }
    // Hiding takes each dialog off the screen now, and deleteLater removes it once control returns
    // to the event loop.
    for (QDialog* dialog : std::initializer_list<QDialog*>{step_, progress_, messageBox_}) {
        if (!dialog) continue;
        dialog->hide();
        dialog->deleteLater();
    }
    step_ = nullptr;
    progress_ = nullptr;
    messageBox_ = nullptr;
}

}  // namespace vorkelan
