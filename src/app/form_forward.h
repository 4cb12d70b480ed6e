// A forward window: from an origin, an azimuth and a distance to the
// destination, along the ellipsoid or in space; one window for each, made
// alike. Its boxes stand in three rows as the main window's do:
//  - the origin's latitude, longitude and altitude;
//  - the line: along the ellipsoid the forward azimuth, the ellipsoidal
//    distance S and the back azimuth found; in space the azimuth, the zenith
//    distance and the sight (slope) distance D;
//  - the destination: its latitude and longitude found, and its altitude,
//    typed along the ellipsoid and found in space.
// It has angle-format and length-unit lists of its own, which the settings
// file keeps with its inputs, in the window's own keys of section Forward.
// The window only copies texts between its widgets and the forward
// calculations (calc/forward.h); "To main window" hands the line found over
// by a signal, which the main window takes where the windows are created.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "app/calculation_window.h"
#include "app/settings_section.h"
#include "window_text/forward_texts.h"
#include "calc/forward.h"
#include "settings/settings_store.h"
#include "text/units.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vorkelan {

class FormForward : public CalculationWindow, public SettingsSection {
    Q_OBJECT

public:
    static constexpr std::size_t kInputCount = 6;
    static constexpr std::size_t kResultCount = 3;

    explicit FormForward(CalculationKind mode, QWidget* parent = nullptr);
    ~FormForward() override;

    CalculationKind Mode() const { return mode_; }

    // Shows the window without making it modal and brings it to the front.
    // When it was hidden it opens beside the window beside if that shows (the
    // other forward window), else centred over owner.
    void ShowOver(const QWidget& owner, const QWidget* beside = nullptr);

    // Writes every caption in language; the main window decides it once.
    void ApplyLanguage(TUiLanguage language);

    // The window's keys in section Forward: the six inputs in order, then
    // the two list texts. Loading writes them and settles the lists, with
    // the typeface and the language given; it computes nothing.
    void LoadSettings(const LoadedSettings& loaded) override;
    void SaveSettings(SavedSettings& settings) const override;

    // Calc, Return in any box, a change of either list: the destination or
    // the error of the calculation.
    void Compute() override;
    // The summary of inputs and results as shown, onto the clipboard.
    void CopyText();
    QString SummaryText() const;
    // Computes, and when that gives a destination, hands the line over to
    // the main window (stationsHandedOver), which computes it.
    void ToMainWindow();

    // The inputs in the calculation's order: origin latitude, longitude,
    // altitude, azimuth, then along the ellipsoid distance S and the
    // destination's altitude, in space the zenith distance and distance D.
    std::array<QLineEdit*, kInputCount> inputs{};
    // Destination latitude and longitude, then along the ellipsoid the back
    // azimuth, in space the destination's altitude.
    std::array<QLineEdit*, kResultCount> results{};
    std::array<QLabel*, kForwardRows> rowCaptions{};
    std::array<QLabel*, kForwardCells> boxCaptions{};  // over each box of the grid, row by row
    QLabel *labelError, *labelDegForm, *labelDistUnit;
    QComboBox *comboBoxDeg, *comboBoxUnit;
    QPushButton *buttonCalc, *buttonToMainWindow, *buttonCopyText, *buttonClose;

signals:
    // The origin and the destination of the latest calculation, for the
    // main window's six boxes.
    void stationsHandedOver(const StationHandOver& line);

private:
    const ForwardKeys& Keys() const;
    // The texts the settings file keeps, in the order of Keys().
    ForwardTexts TextsToStore() const;
    // Settles the list texts and writes the captions that carry the unit.
    void SettleLists();
    void ShowCaptions();

    CalculationKind mode_;
    TUiLanguage language_ = TUiLanguage::English;
    UnitState units_;
    std::array<QLineEdit*, kForwardCells> grid_{};  // the boxes row by row
    // The latest calculation: its error and, when it gave a destination, the
    // line the main window would compute.
    ForwardError error_;
    std::optional<StationHandOver> line_;
};

}  // namespace vorkelan
