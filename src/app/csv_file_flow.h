// The window's "Calculate a CSV file…", one step after another:
//  1. a file dialog for the input (or a .csv file dropped on the window);
//  2. the input checked at once (a regular file, readable, not UTF-16, and
//     what its header names), before anything else is asked;
//  3. the run dialog (app/csv_run_dialog.h): the calculation, the
//     coordinate system, the heights and the geoid, the angle format, the
//     length unit and plain numbers;
//  4. a save dialog for the results, which shows what was chosen; the input
//     named there is refused before any question, and an existing file is
//     written over only once the user agrees;
//  5. the run on the batch engine with a progress dialog, and at the end a
//     summary.
//
// Every dialog is opened without a loop of its own (QDialog::open, modal to
// the window), so the window keeps drawing and a test drives each one
// through its widget: the file dialogs through selectFile and accept, the
// run dialog's lists, the progress dialog's Cancel, the boxes' buttons.
// TakeInput() starts at step 2 and Run() at step 5, for a test that needs
// no file dialog.
#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QObject>
#include <QPointer>
#include <QMessageBox>
#include <QString>

#include <functional>
#include <string>

#include "app/csv_file_run.h"
#include "app/csv_run_dialog.h"
#include "app/settings_section.h"
#include "batch/batch_job.h"
#include "text/ui_language.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace vorkelan {

// The progress dialog of a run: the calculation and what it computes with,
// the two files, a bar over the input's bytes, the records done with the
// time elapsed, and Cancel.
// Escape and the window's close button cancel too; the dialog stays until
// the run has stopped.
class CsvProgressDialog : public QDialog {
    Q_OBJECT

public:
    CsvProgressDialog(const batch::BatchJob& job, const QString& inputPath, const QString& resultsPath,
                      TUiLanguage language, QWidget* parent);

    // A step of the bar, out of CsvFileRun::kProgressSteps, and the records
    // written by then. The bar moves at once; the line under it is redrawn
    // a few times a second.
    void SetProgress(int step, qint64 records);
    // Cancel was asked for: the button is off and the line says so.
    void ShowCancelling();
    double ElapsedSeconds() const;

    QLabel *labelCalculation, *labelSettings, *labelInput, *labelResults, *labelProgress;
    QProgressBar* progressBar;
    QPushButton* buttonCancel;

signals:
    void cancelRequested();

protected:
    void reject() override;

private:
    void ShowProgressText();

    TUiLanguage language_;
    QElapsedTimer clock_;
    QTimer* redraw_;
    qint64 records_ = 0;
    bool cancelling_ = false;
};

class CsvFileFlow : public QObject, public SettingsSection {
    Q_OBJECT

public:
    // The settled texts of the main window's two lists, which the run dialog
    // offers until a run has chosen its own.
    struct ListTexts {
        std::string angleFormat, unit;
    };

    // window: the main window, which the dialogs belong to; language: its
    // caption language, asked as each dialog opens; lists: its list texts.
    CsvFileFlow(QWidget& window, std::function<TUiLanguage()> language, std::function<ListTexts()> lists);
    ~CsvFileFlow() override;

    // What the run dialog offers first: the choices of the last run, which
    // the settings file keeps between runs of the program (section CsvFile).
    // Empty list texts: none chosen yet, the main window's are offered.
    // The coordinate system is empty until a run chose one (the default
    // system is offered then); the geoid grid file is kept also while
    // EGM96 is chosen, for the geoid list to offer.
    struct Choice {
        CalculationKind calculation = CalculationKind::Inverse;
        std::string angleFormat, unit;
        bool raw = false;
        std::string planeSystem;
        projection::HeightKind heights = projection::HeightKind::Ellipsoidal;
        bool useGeoidFile = false;
        std::string geoidFile;
    };
    Choice choice;
    void LoadSettings(const LoadedSettings& loaded) override;
    void SaveSettings(SavedSettings& settings) const override;

    // The file dialog for the input; TakeInput follows.
    void ChooseInput();
    // Checks the input and opens the run dialog for it, or says why it
    // cannot be run. A file dropped on the window starts here.
    void TakeInput(const QString& inputPath);
    // The save dialog for the results of inputPath, suggesting the input's
    // name with "-results", with the job shown as the one kind of file.
    void ChooseResults(const QString& inputPath, const batch::BatchJob& job);
    // The run, with its progress dialog, and then its summary. The results
    // start with a byte-order mark, whatever the job says.
    void Run(const QString& inputPath, const QString& resultsPath, const batch::BatchJob& job);

    // A step of the flow waits for the user (a file dialog, the run dialog,
    // a question) or a run is under way.
    bool IsBusy() const;
    // For a window that closes: stops a run and waits for it (no file is
    // left behind), and closes the flow's dialogs.
    void Abandon();

    // The dialogs while they show, for tests; null otherwise.
    QFileDialog* FileDialog() const { return qobject_cast<QFileDialog*>(step_); }
    CsvRunDialog* RunDialog() const { return qobject_cast<CsvRunDialog*>(step_); }
    CsvProgressDialog* ProgressDialog() const { return progress_; }
    // The summary, a failure, the question before writing over a file or
    // the refusal of the input as the results.
    QMessageBox* MessageBox() const { return messageBox_; }
    QAbstractButton* OpenFolderButton() const { return openFolder_; }
    CsvFileRun* CurrentRun() const { return run_; }

signals:
    // A run is over: its summary or failure shows, or nothing when it was
    // cancelled.
    void runFinished();

private:
    // The job the run dialog offers first: the last run's choice, else the
    // main window's lists.
    batch::BatchJob OfferedJob();
    void ChooseRun(const QString& inputPath, const batch::InputHeader& header);
    void ConfirmResults(const QString& inputPath, const QString& resultsPath, const batch::BatchJob& job);
    // Shows dialog as the step that waits for the user.
    void OpenStep(QDialog* dialog);
    void FinishRun();
    void ShowSummary(const CsvFileRun& run, double elapsedSeconds);
    QMessageBox* MakeBox(const std::string& text, QMessageBox::Icon icon,
                         QMessageBox::StandardButtons buttons = QMessageBox::Ok);

    QWidget& window_;
    std::function<TUiLanguage()> language_;
    std::function<ListTexts()> lists_;
    QString lastFolder_;  // where the input dialog opens
    QPointer<QDialog> step_;  // the file dialog, run dialog or question that shows
    QPointer<CsvProgressDialog> progress_;
    QPointer<QMessageBox> messageBox_;
    QPointer<QAbstractButton> openFolder_;
    QPointer<CsvFileRun> run_;
};

}  // namespace vorkelan
