// The window's "Calculate a CSV file…": a file dialog for the input (or a
// file dropped on the window), a save dialog for the results in which the
// calculation is chosen as the kind of file, then the run on the batch
// engine with a progress dialog, and at the end a summary.
//
// Every dialog is opened without a loop of its own (QDialog::open, modal to
// the window), so the window keeps drawing and a test drives each one
// through its widget: the file dialogs through selectFile, selectNameFilter
// and accept, the progress dialog's Cancel, the summary's buttons. run()
// starts a run directly, for a test that needs no file dialog.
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
#include "app/settings_section.h"
#include "batch/batch_job.h"
#include "text/ui_language.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace vorkelan {

// The progress dialog of a run: the calculation, the two files, a bar over
// the input's bytes, the records done with the time elapsed, and Cancel.
// Escape and the window's close button cancel too; the dialog stays until
// the run has stopped.
class CsvProgressDialog : public QDialog {
    Q_OBJECT

public:
    CsvProgressDialog(int calculationIndex, const QString& inputPath, const QString& resultsPath,
                      TUiLanguage language, QWidget* parent);

    // A step of the bar, out of CsvFileRun::kProgressSteps, and the records
    // written by then. The bar moves at once; the line under it is redrawn
    // a few times a second.
    void setProgress(int step, qint64 records);
    // Cancel was asked for: the button is off and the line says so.
    void showCancelling();
    double elapsedSeconds() const;

    QLabel *labelCalculation, *labelInput, *labelResults, *labelProgress;
    QProgressBar* progressBar;
    QPushButton* buttonCancel;

signals:
    void cancelRequested();

protected:
    void reject() override;

private:
    void showProgressText();

    TUiLanguage language_;
    QElapsedTimer clock_;
    QTimer* redraw_;
    qint64 records_ = 0;
    bool cancelling_ = false;
};

class CsvFileFlow : public QObject, public SettingsSection {
    Q_OBJECT

public:
    // The settled texts of the main window's two lists, which a run takes
    // as it starts.
    struct ListTexts {
        std::string angleFormat, unit;
    };

    // window: the main window, which the dialogs belong to; language: its
    // caption language, asked as each dialog opens; lists: its list texts.
    CsvFileFlow(QWidget& window, std::function<TUiLanguage()> language, std::function<ListTexts()> lists);
    ~CsvFileFlow() override;

    // The calculation chosen last, offered first by the save dialog; the
    // settings file keeps it between runs of the program (section CsvFile).
    CalculationKind calculation = CalculationKind::Inverse;
    void LoadSettings(const LoadedSettings& loaded) override;
    void SaveSettings(SavedSettings& settings) const override;

    // The file dialog for the input; the save dialog follows.
    void chooseInput();
    // The save dialog for the results of inputPath, suggesting the input's
    // name with "-results"; the run follows. A file dropped on the window
    // starts here.
    void chooseResults(const QString& inputPath);
    // The run, with its progress dialog, and then its summary.
    void run(const QString& inputPath, const QString& resultsPath, CalculationKind calculation);

    // A file dialog of the flow shows or a run is under way.
    bool isBusy() const;
    // For a window that closes: stops a run and waits for it (no file is
    // left behind), and closes the flow's dialogs.
    void abandon();

    // The dialogs while they show, for tests; null otherwise.
    QFileDialog* fileDialog() const { return fileDialog_; }
    CsvProgressDialog* progressDialog() const { return progress_; }
    QMessageBox* messageBox() const { return messageBox_; }  // the summary or the failure
    QAbstractButton* openFolderButton() const { return openFolder_; }
    CsvFileRun* currentRun() const { return run_; }

signals:
    // A run is over: its summary or failure shows, or nothing when it was
    // cancelled.
    void runFinished();

private:
    void finishRun();
    void showSummary(const CsvFileRun::Outcome& outcome, const QString& resultsPath, double elapsedSeconds);
    QMessageBox* makeBox(const std::string& text, QMessageBox::Icon icon);

    QWidget& window_;
    std::function<TUiLanguage()> language_;
    std::function<ListTexts()> lists_;
    QString lastFolder_;  // where the input dialog opens
    QPointer<QFileDialog> fileDialog_;
    QPointer<CsvProgressDialog> progress_;
    QPointer<QMessageBox> messageBox_;
    QPointer<QAbstractButton> openFolder_;
    QPointer<CsvFileRun> run_;
};

}  // namespace vorkelan
