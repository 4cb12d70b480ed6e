/*
 * Builds a forward-calculation window in one of two modes from a per-mode layout table, and copies
 * texts between its widgets and the forward calculations. The constructor places the six inputs
 * and three results on a three-by-three grid of boxes, each with a caption above it, and adds the
 * row captions, the error label, the two lists and the buttons. Compute settles the lists into
 * units_, runs the mode's calculation, fills the results and the error text, and keeps the line
 * that ToMainWindow hands to the main window by signal. ShowCaptions rewrites every caption from
 * mode_, units_ and language_, so both SettleLists and ApplyLanguage end in it. Settings go
 * through TextsToStore, in the order of the window's keys.
 */
#include "app/form_forward.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <vector>

#include "app/entry_list.h"
#include "app/widget_helpers.h"
#include "calc/forward_errors.h"

namespace vorkelan {
namespace {

// Layout at 96 pixels per inch, as the main window's: the grid's three
// columns and rows of boxes, captions 19 pixels above each box, row
// captions right-aligned on x = 89.
constexpr int kColumnX[kForwardColumns] = {92, 228, 364};
// Box captions sit kCaptionAbove higher, so the first row's captions start at y = 32 - 19 = 13.
constexpr int kRowY[kForwardRows] = {32, 78, 124};
constexpr int kBoxWidth = 131;
constexpr int kBoxHeight = 20;
constexpr int kCaptionAbove = 19;
constexpr int kCaptionInset = 9;  // a caption is 18 pixels wider than its box, centred over it
constexpr int kCaptionHeight = 16;
// Spans from the first column's left edge at 92 to the third column's right edge, 364 + 131 = 495.
constexpr QRect kErrorGeometry{92, 150, 403, 16};
constexpr QRect kDegFormCaption{102, 170, 125, 16};
constexpr QRect kDistUnitCaption{245, 170, 115, 16};
// Each list lies 19 pixels below its caption (189 - 170), as a grid box does below its own
// caption.
constexpr QRect kDegFormList{102, 189, 125, 23};
constexpr QRect kDistUnitList{245, 189, 115, 23};
// The buttons stand in a column right of the grid: the commands at the top,
// Close at the bottom beside the lists.
constexpr int kButtonX = 509;
constexpr int kButtonWidth = 113;
constexpr int kButtonHeight = 25;
// Close at 188 lines up with the lists at 189 rather than with the other buttons.
constexpr int kCalcY = 30, kToMainWindowY = 61, kCopyTextY = 92, kCloseY = 188;
// The client area ends 11 pixels right of and below the last control.
constexpr int kClientWidth = kButtonX + kButtonWidth + 11;
// Worked through, the client area is 509 + 113 + 11 = 633 by 188 + 25 + 11 = 224 pixels.
constexpr int kClientHeight = kCloseY + kButtonHeight + 11;

// What a box of the grid holds: an input or a result, by index.
struct GridBox {
    // True picks the results array and false the inputs array; index is the position in that
    // array.
    bool result;
    int index;
};

// One table per mode: the object names, the default input texts and which widget fills each grid
// cell, row by row (cell = row * kForwardColumns + column).
struct ModeLayout {
    const char* objectName;
    const ForwardKeys* keys;
    std::array<const char*, FormForward::kInputCount> inputNames;
    std::array<const char*, FormForward::kInputCount> defaults;
    std::array<const char*, FormForward::kResultCount> resultNames;
    std::array<GridBox, kForwardCells> grid;
};

// The defaults lead to the main window's default destination: To main window
// first shows the main window's own default line.
const ModeLayout kOnEllipsoid{
    "FormForwardOnEllipsoid",
    &kForwardEllipsoidKeys,
    {"EditLat1", "EditLon1", "EditAlt1", "EditAzimuth", "EditDistance", "EditAlt2"},
    {"35 39 31.04", "139 44 43.6", "0", "45 57 55.7767", "8213.5161", "0"},
    {"EditLat2", "EditLon2", "EditBackAzimuth"},
    {{{false, 0}, {false, 1}, {false, 2}, {false, 3}, {false, 4}, {true, 2}, {true, 0}, {true, 1}, {false, 5}}},
};
// In space the grid takes the inputs and then the results in order, whereas along the ellipsoid
// the back azimuth (result 2) takes cell 5 and the destination's altitude (input 5) takes cell 8.
const ModeLayout kInSpace{
    "FormForwardInSpace",
    &kForwardSpaceKeys,
    {"EditLat1", "EditLon1", "EditAlt1", "EditAzimuth", "EditZenith", "EditDistance"},
    {"35 39 31.04", "139 44 43.6", "0", "45 57 55.7767", "90 02 12.9435", "8213.5155"},
    {"EditLat2", "EditLon2", "EditAlt2"},
    {{{false, 0}, {false, 1}, {false, 2}, {false, 3}, {false, 4}, {false, 5}, {true, 0}, {true, 1}, {true, 2}}},
};

const ModeLayout& LayoutOf(CalculationKind mode)
{
    // Any mode other than ForwardOnEllipsoid gets the in-space layout.
    return mode == CalculationKind::ForwardOnEllipsoid ? kOnEllipsoid : kInSpace;
}

}  // namespace

FormForward::FormForward(CalculationKind mode, QWidget* parent) : CalculationWindow(parent), mode_(mode)
{
    const ModeLayout& layout = LayoutOf(mode);
    setObjectName(layout.objectName);

    for (std::size_t i = 0; i < kInputCount; ++i) {
        inputs[i] = new QLineEdit(QString::fromUtf8(layout.defaults[i]), this);
        inputs[i]->setObjectName(layout.inputNames[i]);
    }
    // Results cannot be typed into, and show so: their background is the
    // window's, not an input's.
    QPalette resultColours = palette();
    // Read-only boxes are painted with the window's background colour as their base colour.
    resultColours.setColor(QPalette::Base, resultColours.color(QPalette::Window));
    for (std::size_t i = 0; i < kResultCount; ++i) {
        results[i] = new QLineEdit(this);
        results[i]->setObjectName(layout.resultNames[i]);
        results[i]->setReadOnly(true);
        results[i]->setPalette(resultColours);
    }
    for (std::size_t row = 0; row < kForwardRows; ++row) {
        rowCaptions[row] = new QLabel(this);
        rowCaptions[row]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Three pixels wide with its right edge on kRowCaptionRightEdge; SetRowCaption widens it
        // leftwards to fit its text.
        rowCaptions[row]->setGeometry(kRowCaptionRightEdge - 3, kRowY[row] + 2, 3, kRowCaptionHeight);
        for (std::size_t column = 0; column < kForwardColumns; ++column) {
            // For example, row 1, column 2 gives cell 1 * 3 + 2 = 5.
            const std::size_t cell = row * kForwardColumns + column;
            const GridBox& box = layout.grid[cell];
            // In both layouts each input and each result appears in exactly one cell, so grid_
            // points at every box the window has once and owns none of them.
            grid_[cell] = box.result ? results[box.index] : inputs[box.index];
            grid_[cell]->setGeometry(kColumnX[column], kRowY[row], kBoxWidth, kBoxHeight);
            boxCaptions[cell] = new QLabel(this);
            boxCaptions[cell]->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
            // The caption is kCaptionInset wider on each side, e.g. x = 92 - 9 = 83 and width 131
            // + 18 = 149 for the first column.
            boxCaptions[cell]->setGeometry(kColumnX[column] - kCaptionInset, kRowY[row] - kCaptionAbove,
                                           kBoxWidth + 2 * kCaptionInset, kCaptionHeight);
        }
    }

    labelError = new QLabel(this);
    labelError->setObjectName("LabelError");
    labelError->setGeometry(kErrorGeometry);
    QPalette errorColours = labelError->palette();
    // Errors are drawn in dark red.
    errorColours.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x00));
    labelError->setPalette(errorColours);

    auto caption = [this](QLabel*& member, const char* name, const QRect& geometry) {
        member = new QLabel(this);
        member->setObjectName(name);
        member->setGeometry(geometry);
        member->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    };
    caption(labelDegForm, "LabelDegForm", kDegFormCaption);
    caption(labelDistUnit, "LabelDistUnit", kDistUnitCaption);
    // A change in either list recomputes at once.
    comboBoxDeg = MakeEntryList(this, "ComboBoxDeg", kDegFormList, kAngleFormatTexts, kDefaultAngleFormatText,
                                [this] { Compute(); });
    comboBoxUnit = MakeEntryList(this, "ComboBoxUnit", kDistUnitList, LengthUnitEntries(), kDefaultLengthUnitText,
                                 [this] { Compute(); });

    auto button = [this](QPushButton*& member, const char* name, int y, const char* text) {
        member = NewCommandButton(this, name, QRect(kButtonX, y, kButtonWidth, kButtonHeight), text);
    };
    // Buttons keep their English captions in both languages, as the main
    // window's do.
    button(buttonCalc, "ButtonCalc", kCalcY, "Calc");
    button(buttonToMainWindow, "ButtonToMainWindow", kToMainWindowY, "To main window");
    button(buttonCopyText, "ButtonCopyText", kCopyTextY, "Copy text");
    button(buttonClose, "ButtonClose", kCloseY, "Close");
    connect(buttonCalc, &QPushButton::clicked, this, &FormForward::Compute);
    connect(buttonToMainWindow, &QPushButton::clicked, this, &FormForward::ToMainWindow);
    connect(buttonCopyText, &QPushButton::clicked, this, &FormForward::CopyText);
    connect(buttonClose, &QPushButton::clicked, this, &QWidget::close);

    // Tab order: the inputs in the calculation's order, the results, the
    // lists, then the buttons.
    std::vector<QWidget*> tabOrder(inputs.begin(), inputs.end());
    // The list and button widgets are appended after the nine boxes to finish the tab chain.
    tabOrder.insert(tabOrder.end(), results.begin(), results.end());
    tabOrder.insert(tabOrder.end(),
                    {comboBoxDeg, comboBoxUnit, buttonCalc, buttonToMainWindow, buttonCopyText, buttonClose});
    ChainTabOrder(tabOrder);
    inputs[0]->setFocus();
    // The read-only result boxes get this too, so Return in any grid box computes.
    for (QLineEdit* box : grid_) ComputeOnReturnIn(box);

    setFixedSize(kClientWidth, kClientHeight);
    // Both calls end in ShowCaptions, so the captions show the default units and English until
    // LoadSettings runs.
    SettleLists();
    ApplyLanguage(language_);
}

FormForward::~FormForward()
{
    // Focus moves while the children go; no list may start a calculation then.
    StopEntryList(comboBoxDeg);
    StopEntryList(comboBoxUnit);
}

void FormForward::ShowOver(const QWidget& owner, const QWidget* beside) { vorkelan::ShowOver(*this, owner, beside); }

const ForwardKeys& FormForward::Keys() const { return *LayoutOf(mode_).keys; }

ForwardTexts FormForward::TextsToStore() const
{
    ForwardTexts out;
    // Order: the six inputs, then the angle-format text at kInputCount, then the length-unit text
    // at kInputCount + 1.
    for (std::size_t i = 0; i < kInputCount; ++i) out[i] = Utf8(inputs[i]->text());
    out[kInputCount] = Utf8(comboBoxDeg->currentText());
    out[kInputCount + 1] = Utf8(comboBoxUnit->currentText());
    return out;
}

void FormForward::LoadSettings(const LoadedSettings& loaded)
{
    // Without a settings file name the boxes and lists keep their defaults; only the font and the
    // language are applied.
    if (!loaded.iniFileName.empty()) {
        const ForwardTexts texts = ReadForwardTexts(loaded.iniFileName, Keys(), TextsToStore());
        for (std::size_t i = 0; i < kInputCount; ++i) inputs[i]->setText(Qs(texts[i]));
        SetEntryListText(comboBoxDeg, texts[kInputCount]);
        SetEntryListText(comboBoxUnit, texts[kInputCount + 1]);
        // The list texts were just replaced, so units_ and the unit captions are derived again
        // from them.
        SettleLists();
    }
    setFont(loaded.font);
    ApplyLanguage(loaded.language);
}

void FormForward::SaveSettings(SavedSettings& settings) const
{
    ForwardTexts texts = TextsToStore();
    // Each stored text keeps only its first line.
    for (std::string& text : texts) text = FirstLine(Qs(text));
    // Each forward window adds its own entry, tagged by its own keys.
    settings.Forward.push_back({&Keys(), std::move(texts)});
}

void FormForward::ApplyLanguage(TUiLanguage language)
{
    // Kept so that later captions and error messages, such as those after Compute, use this
    // language.
    language_ = language;
    ShowCaptions();
}

void FormForward::SettleLists()
{
    // units_ is what both the calculation and the captions read.
    units_ = SettleUnitLists(comboBoxDeg, comboBoxUnit);
    ShowCaptions();
}

void FormForward::ShowCaptions()
{
    const ForwardCaptions c = ForwardCaptionsFor(mode_, units_, language_);
    setWindowTitle(Qs(c.title));
    for (std::size_t row = 0; row < kForwardRows; ++row)
        SetRowCaption(rowCaptions[row], Qs(c.rows[row]));
    for (std::size_t cell = 0; cell < kForwardCells; ++cell) boxCaptions[cell]->setText(Qs(c.cells[cell]));
    labelDegForm->setText(Qs(c.LabelDegForm));
    labelDistUnit->setText(Qs(c.LabelDistUnit));
    // Rebuilds the message for the current error in the current language; it stays empty when
    // there is no error.
    labelError->setText(error_ ? Qs(ForwardErrorMessage(error_, language_)) : QString());
}

void FormForward::Compute()
{
    // Settled first so that units_ follows whatever the lists show now, even if typed and not yet
    // confirmed.
    SettleLists();
    std::array<std::string, kInputCount> in;
    for (std::size_t i = 0; i < kInputCount; ++i) in[i] = Utf8(inputs[i]->text());

    std::array<std::string, kResultCount> shown;
    // Cleared before the calculation so that a failed one leaves nothing for ToMainWindow to hand
    // over.
    line_.reset();
    if (mode_ == CalculationKind::ForwardOnEllipsoid) {
        ForwardOnEllipsoidOutput out;
        CalculateForwardOnEllipsoid({in[0], in[1], in[2], in[3], in[4], in[5]}, units_, out);
        error_ = out.error;
        // Listed in the order of results, which the grid table indexes.
        shown = {out.lat2, out.lon2, out.backAzimuth};
        // The origin's latitude and longitude are handed over as typed; the heights go in metres
        // and the destination in degrees.
        if (!error_) line_ = StationHandOver{in[0], in[1], out.h1M, out.lat2Deg, out.lon2Deg, out.h2M};
    } else {
        ForwardInSpaceOutput out;
        CalculateForwardInSpace({in[0], in[1], in[2], in[3], in[4], in[5]}, units_, out);
        error_ = out.error;
        shown = {out.lat2, out.lon2, out.h2};
        if (!error_) line_ = StationHandOver{in[0], in[1], out.h1M, out.lat2Deg, out.lon2Deg, out.h2M};
    }
    for (std::size_t i = 0; i < kResultCount; ++i) {
        results[i]->setText(Qs(shown[i]));
        // Shows the start of a text longer than its box.
        results[i]->setCursorPosition(0);
    }
    labelError->setText(error_ ? Qs(ForwardErrorMessage(error_, language_)) : QString());
}

QString FormForward::SummaryText() const
{
    std::array<ForwardSummaryRow, kForwardRows> rows;
    for (std::size_t row = 0; row < kForwardRows; ++row) {
        // Reads the captions as displayed, so the summary follows the current language and units.
        rows[row].caption = Utf8(rowCaptions[row]->text());
        for (std::size_t column = 0; column < kForwardColumns; ++column) {
            const std::size_t cell = row * kForwardColumns + column;
            rows[row].boxCaptions[column] = Utf8(boxCaptions[cell]->text());
            rows[row].boxTexts[column] = Utf8(grid_[cell]->text());
        }
    }
    return Qs(BuildForwardSummary(Utf8(windowTitle()), rows));
}

void FormForward::CopyText() { QGuiApplication::clipboard()->setText(SummaryText()); }

void FormForward::ToMainWindow()
{
    Compute();
    // Compute leaves line_ empty on an error, so the signal is sent only for a destination that
    // was found.
    if (line_) emit stationsHandedOver(*line_);
}

}  // namespace vorkelan
