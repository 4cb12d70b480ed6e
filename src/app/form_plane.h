// The plane coordinates window: two stations typed as surveyors hold them,
// each as plane coordinates in a coordinate system of its own (X and Y in
// Japan's plane rectangular systems, easting and northing in UTM) with its
// altitude, ellipsoidal or above the geoid. For each station it shows the
// latitude and longitude, the ellipsoidal height, the geoid height, the
// convergence (真北方向角 in Japanese, with its sign) and the scale factor;
// for the line between them the grid distance, the grid bearing and the line
// scale factor.
//
// The boxes stand in groups of rows under four columns: for each station a
// row with its coordinate-system list and its three inputs, then two rows of
// results beneath the inputs (latitude, longitude and ellipsoidal height
// under the coordinates and the altitude; convergence, scale factor and
// geoid height under those); then the line's row; then the row of the height
// choices: which heights are typed, the geoid (EGM96, or a grid file chosen
// once), and the button that chooses the file.
//
// The window only copies texts between its widgets and the calculation
// (calc/stations.h, window_text/plane_texts.h). "To main window" hands the
// two stations over by a signal, "From main window" asks for the main
// window's by another; the main window's side of both is connected where
// the windows are created. Its texts and lists are kept in section Plane
// of the settings file.
#pragma once

#include <QString>

#include <array>
#include <optional>
#include <string>

#include "app/calculation_window.h"
#include "app/settings_section.h"
#include "calc/stations.h"
#include "projection/geoid.h"
#include "settings/settings_store.h"
#include "text/station_texts.h"
#include "text/units.h"
#include "window_text/plane_texts.h"

class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vorkelan {

class FormPlane : public CalculationWindow, public SettingsSection {
    Q_OBJECT

public:
    explicit FormPlane(QWidget* parent = nullptr);
    ~FormPlane() override;

    // Shows the window without making it modal and brings it to the front;
    // a hidden window opens centred over owner.
    void ShowOver(const QWidget& owner);

    // Writes every caption in language; the main window decides it once.
    void ApplyLanguage(TUiLanguage language);

    void LoadSettings(const LoadedSettings& loaded) override;
    void SaveSettings(SavedSettings& settings) const override;

    // Calc, Return in any box, a change of any list: the results of the
    // calculation, or its error.
    void Compute() override;
    // Computes, and when that gives both stations, hands them over to the
    // main window (stationsHandedOver), which computes the line.
    void ToMainWindow();
    // The main window's stations, its six texts read in its unit mainUnits,
    // converted into the window's systems and written into the six inputs
    // (above the geoid when those are the heights typed), then computed. An
    // error leaves the inputs as they were and says why.
    void FromMainWindow(const StationTexts& main, const UnitState& mainUnits);
    // The geoid grid file: the dialog that chooses it (open while it shows),
    // and what its choice does: the file becomes the geoid list's second
    // entry, is chosen there and computed with.
    void ChooseGeoidFile();
    QFileDialog* GeoidFileDialog() const { return geoidFileDialog_; }
    void UseGeoidFile(const QString& path);
    // The summary of inputs and results as shown, onto the clipboard.
    void CopyText();
    QString SummaryText() const;

    projection::HeightKind ChosenHeightKind() const;

    std::array<QComboBox*, kPlaneStations> systemLists{};
    std::array<QLineEdit*, kPlaneInputCount> inputs{};
    std::array<QLineEdit*, kPlaneResultCount> results{};
    // Row captions: origin, destination, line, heights.
    std::array<QLabel*, 4> rowCaptions{};
    std::array<QLabel*, kPlaneStations> systemCaptions{};
    std::array<QLabel*, kPlaneInputCount> inputCaptions{};
    std::array<QLabel*, kPlaneResultCount> resultCaptions{};
    QLabel *labelHeightKind, *labelGeoid, *labelError, *labelDegForm, *labelDistUnit;
    QComboBox *comboBoxHeights, *comboBoxGeoid, *comboBoxDeg, *comboBoxUnit;
    QPushButton *buttonGeoidFile, *buttonCalc, *buttonToMainWindow, *buttonFromMainWindow, *buttonCopyText,
        *buttonClose;

signals:
    // The two stations of the latest calculation, for the main window's six
    // boxes.
    void stationsHandedOver(const StationHandOver& line);
    // From main window was pressed: the main window answers with
    // FromMainWindow.
    void mainStationsWanted();

private:
    // Why the latest calculation gave no result, kept as what went wrong so
    // that the message follows the caption language.
    struct Fault {
        enum class Kind { None, Input, MainWindow, System, Geoid };
        Kind kind = Kind::None;
        StationError station;  // Input and MainWindow
        std::string reason;    // System and Geoid: the projection's words
    };
    struct Frames;

    // Makes the two stations' projections and, with heights above the
    // geoid, the geoid grid; false with the fault set when one cannot be.
    bool MakeFrames(Frames& frames);
    // The axes of the two systems named, for the captions, without a
    // calculation; a name that names no system leaves its station's axes.
    void FindAxes();
    std::optional<projection::GeoidModel> ChosenGeoidModel() const;
    PlaneTexts TextsToStore() const;
    void SettleLists();
    // The captions and the fault message, in the window's language.
    void ShowCaptions();
    // The results of the last calculation; ShowCaptions goes before it.
    void ShowResults();
    void ShowGeoidChoice();
    QString FaultMessage() const;
    void ShowFault();

    TUiLanguage language_ = TUiLanguage::English;
    UnitState units_;
    std::array<PlaneAxes, kPlaneStations> axes_{};
    QString geoidFile_;  // the grid file chosen last; empty for none
    QFileDialog* geoidFileDialog_ = nullptr;
    Fault fault_;
    StationsOutput out_;
    std::optional<StationHandOver> line_;
};

}  // namespace vorkelan
