// The calculator's main window: the six station inputs, the nine result
// boxes in three columns (ellipsoidal, mark-to-mark, difference), the
// angle-format and length-unit lists and the buttons, each at a fixed pixel
// position in the client area, and above that area the menu bar. The window
// only copies texts between its widgets and the core calculation
// (calc/calculation.h); everything it must remember between clicks lives in
// one MainState.
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/form_forward.h"
#include "app/form_plane.h"
#include "calc/calculation.h"
#include "calc/results.h"
#include "window_text/captions.h"
#include "text/units.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPrintDialog;
class QPrinter;
class QPushButton;

namespace vorkelan {

class CsvFileFlow;
class SettingsSection;
class TFormReport;
struct StationHandOver;

// What outlives one click: handed to the core on each calculation, so a test
// can replay a sequence of clicks.
struct MainState {
    CalcState Calc;   // report text of the latest calculation
    UnitState Units;  // angle format and length unit in force
    TUiLanguage UiLanguage = TUiLanguage::English;
    std::string VersionText;  // "Ver X.YY" once the window was first activated
    bool FirstActivationDone = false;
    std::string IniFileName;  // empty until known, and when it could not be had
    std::int32_t FontSize = 0;  // Font_Size in points as last read
    // Character-set number stored with the font (0 ANSI, 1 default,
    // 128 Shift-JIS, ...). Qt fonts carry none, so it is kept here to be
    // written back as read.
    int CharSet = 1;
};

// How the program was started: the settings file is found from these.
struct Startup {
    std::string ProgramPath;             // full path of the running program
    std::vector<std::string> Arguments;  // command-line arguments after the program
};

// The start-up arguments of the running process.
Startup StartupOfThisProcess();

class TFormMain : public QWidget {
    Q_OBJECT

public:
    explicit TFormMain(Startup startup = StartupOfThisProcess(), QWidget* parent = nullptr);
    ~TFormMain() override;

    // The report window, the two forward windows and the plane coordinates
    // window; set right after the windows are created.
    TFormReport* FormReport = nullptr;
    FormForward* FormForwardOnEllipsoid = nullptr;
    FormForward* FormForwardInSpace = nullptr;
    FormPlane* FormPlaneCoordinates = nullptr;

    // A part with a settings section of its own: it reads its section when
    // the settings are loaded and adds its keys to every save, in the order
    // added. The part lives at least as long as the window.
    void AddSettingsSection(SettingsSection& section);

    MainState& State() { return state_; }
    const MainState& State() const { return state_; }

    // Tool-tip hints of the window's controls (on from the start). The window
    // capture switches them off while it takes the image.
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool on) { showHint_ = on; }

    // Writes the nine captions that depend on the language only, and the
    // menu bar's.
    void ApplyLanguageCaptions(TUiLanguage language);
    // Settles both list texts (a text that is no entry becomes the first
    // entry), fixes the format and unit in force and writes the captions that
    // carry the unit.
    void UpdateUnitCaptions();

    // The calculation: inputs and lists in, nine result boxes and the report
    // out.
    void ButtonCalcClick();
    // Shared key handler of the six inputs: Enter (13) computes and becomes
    // 0, so the box does not see it; every other key passes untouched.
    void EditLat1KeyPress(int& key);

    // First activation: version caption, settings file, settings. Once per
    // run: right after the window is first shown, or at its first
    // activation if that comes sooner.
    void FormActivate();
    void LoadSettings();
    void SaveSettings();
    // Turns a saved window position (2147483647 for "none") into one inside
    // the work area of a monitor.
    void FitWindowToWorkArea(int& top, int& left);
    // Work area (screen minus panels) of the monitor that holds most of
    // window, or of this window when none is given.
    QRect GetWorkAreaRect(const QWidget* window) const;

    // A line handed over by a forward window or the plane coordinates
    // window: its origin and destination go into the six inputs, which are
    // computed at once, and the window comes to the front.
    void CalcStations(const StationHandOver& line);
    // The six inputs as they stand.
    StationTexts InputTexts() const;

    void LabelReportClick();
    // File, "Calculate a CSV file…": the input, the run dialog for the
    // calculation, format and unit, the results, then the run
    // (app/csv_file_flow.h). A .csv file dropped on the window starts the
    // same at the run dialog.
    void CalculateCsvFile1Click();
    void ForwardOnEllipsoid1Click();
    void ForwardInSpace1Click();
    void PlaneCoordinates1Click();
    void About1Click();
    void Button1Click();
    void ButtonExitClick();
    void Copytext1Click();
    void Printtext1Click();
    void Copyform1Click();
    void Printform1Click();

    // The menu bar, above the client area and outside it, as a main menu
    // is: File (room for commands on files above Exit), View, Calculation,
    // Help.
    QMenuBar* MainMenu1;
    QMenu *File1, *View1, *Calculation1, *Help1;
    QAction *CalculateCsvFile1, *Exit1, *Report1, *ForwardOnEllipsoid1, *ForwardInSpace1, *PlaneCoordinates1, *About1;
    // The client area below the menu bar, 525 x 243 at the design layout:
    // every control below lies in it, at its position there.
    QWidget* ClientArea;

    // Controls, named as the rest of the program refers to them.
    QLabel *LabelLat, *LabelLon, *LabelAlt, *LabelFirstSt, *LabelSecondSt;
    QLineEdit *EditLat1, *EditLon1, *EditAlt1, *EditLat2, *EditLon2, *EditAlt2;
    QLabel *LabelElliDist, *LabelM2MDist, *LabelDiff, *LabelLen, *LabelForwardAzi, *LabelBackAzi;
    QLineEdit *EditDistb, *EditDist, *EditDistd;
    QLineEdit *EditDir12b, *EditDir12, *EditDir12d;
    QLineEdit *EditDir21b, *EditDir21, *EditDir21d;
    // The nine result boxes in the order of ResultBox (column by column).
    std::array<QLineEdit*, kResultCount> ResultBoxes() const;
    QLabel *LabelReport, *LabelDegForm, *LabelDistUnit;
    QPushButton *ButtonCalc, *ButtonExit, *Button1;
    QComboBox *ComboBoxDeg, *ComboBoxUnit;
    QMenu* PopupMenu1;
    QAction *Copytext1, *Printtext1, *Copyform1, *Printform1, *Cancel1;
    // Printer selection dialog; made by the printing code when first needed.
    QPrintDialog* PrintDialog1 = nullptr;
    // Confirms the printer of a print job in PrintDialog1's place; empty,
    // the dialog asks the user (PrintHost::confirmPrinter).
    std::function<bool(QPrinter& printer)> confirmPrinter;
    // The runs of CSV files, with their dialogs; the choices of the last run
    // are kept with the settings.
    CsvFileFlow* CsvFile;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    // The steps of construction: the controls of the client area from the
    // layout table, the copy/print menu, the tab order, the connections.
    void CreateControls();
    void CreatePopupMenu();
    void ChainTabOrder();
    void ConnectControls();
    void CreateMenuBar();
    void ApplyMenuCaptions(TUiLanguage language);
    void FormCreate();
    void FormCloseQuery();
    void ShowSettlement(const UnitSettlement& settled, const UnitCaptions& captions);
    // A drag or drop of one .csv file, on the window or any of its
    // controls: taken for the CSV file run. False leaves it to the control.
    bool TakeCsvDrop(QEvent* e);

    Startup startup_;
    MainState state_;
    bool showHint_ = true;
    std::vector<SettingsSection*> settingsSections_;
};

// The windows as the program starts them: the main window first, then the
// report window, the two forward windows and the plane coordinates window,
// hidden.
struct Forms {
    // Declared first: they outlive the main window.
    std::unique_ptr<TFormReport> FormReport;
    std::unique_ptr<FormForward> FormForwardOnEllipsoid;
    std::unique_ptr<FormForward> FormForwardInSpace;
    std::unique_ptr<FormPlane> FormPlaneCoordinates;
    std::unique_ptr<TFormMain> FormMain;
};
Forms CreateForms(Startup startup = StartupOfThisProcess());

}  // namespace vorkelan
