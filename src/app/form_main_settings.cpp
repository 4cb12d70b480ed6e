// First activation of the main window, and the settings it loads then and
// saves when the window closes: the six inputs, the two lists, the window
// position and the font, the texts of the two forward windows and the
// calculation of the last CSV file run.
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>

#include <clocale>
#include <exception>

#include "app/csv_file_flow.h"
#include "app/csv_file_texts.h"
#include "app/entry_list.h"
#include "app/form_forward.h"
#include "app/form_main.h"
#include "app/form_report.h"
#include "app/widget_helpers.h"
#include "platform/ini_file.h"
#include "platform/locale_id.h"
#include "platform/version.h"
#include "settings/ini_location.h"
#include "settings/settings_keys.h"
#include "settings/settings_rules.h"
#include "settings/settings_store.h"
#include "settings/window_placement.h"

namespace vorkelan {
namespace {

// A settings value is one line, but an edit box keeps the line breaks
// pasted into it (a spreadsheet cell on the clipboard ends in one). The value
// saved is the box's first line, the part a single-line box of the system
// would have taken from the paste, so the keys after it are still written.
std::string firstLine(const QString& text)
{
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n' && text[end] != QChar(u'\0')) ++end;
    return utf8(text.left(end));
}

WorkRect workRectOf(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// The work area of the screen that a window at (left, top) of the given
// outer size belongs to: the one it overlaps most, or else the nearest.
QRect workAreaAt(int left, int top, int width, int height)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty()) return {};
    std::vector<MonitorArea> monitors;
    for (const QScreen* screen : screens)
        monitors.push_back({workRectOf(screen->geometry()), workRectOf(screen->availableGeometry())});
    const std::size_t i = monitorForWindow(monitors, left, top, width, height);
    return screens[static_cast<qsizetype>(i)]->availableGeometry();
}

// Numbers are read and written with "." for decimals and "," between
// thousands whatever the user's locale: the conventions of English (United
// States) for Qt and the C library, for the rest of the run.
void fixNumberConventions()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace

void TFormMain::FormActivate()
{
    if (state_.FirstActivationDone) return;
    // Set first: whatever fails below is not tried again on a later activation.
    state_.FirstActivationDone = true;

    state_.VersionText = "Ver " + GetFileVersionText();
    setWindowTitle(qs("Veltrano calculation " + state_.VersionText));
    try {
        state_.IniFileName = GetIniFileName(startup_.ProgramPath, startup_.Arguments);
    } catch (const std::exception& error) {
        // No settings file this run: say why, then go on with the defaults;
        // nothing will be saved.
        state_.IniFileName.clear();
        QMessageBox::critical(this, QApplication::applicationName(), QString::fromStdString(error.what()));
    }
    LoadSettings();
    // Neither list shows its text highlighted after loading.
    ComboBoxDeg->lineEdit()->deselect();
    ComboBoxUnit->lineEdit()->deselect();
}

void TFormMain::LoadSettings()
{
    // With no settings file (its location could not be had, or the file
    // cannot be created there: a folder in its place, a full disk) every
    // value is its default; the language, captions and number conventions
    // still apply.
    const std::string& ini = state_.IniFileName;
    try {
        const bool haveFile = !ini.empty() && createUtf16ProfileIfMissing(ini);
        const std::string storedVersion = haveFile ? readStoredVersion(ini, state_.VersionText) : state_.VersionText;

        if (haveFile) {
            const StoredTexts current{utf8(EditLat1->text()),    utf8(EditLon1->text()),
                                      utf8(EditAlt1->text()),    utf8(EditLat2->text()),
                                      utf8(EditLon2->text()),    utf8(EditAlt2->text()),
                                      utf8(ComboBoxDeg->currentText()), utf8(ComboBoxUnit->currentText())};
            const StoredTexts stored = readStoredTexts(ini, current);
            EditLat1->setText(qs(stored.Lat1));
            EditLon1->setText(qs(stored.Lon1));
            EditAlt1->setText(qs(stored.Alt1));
            EditLat2->setText(qs(stored.Lat2));
            EditLon2->setText(qs(stored.Lon2));
            EditAlt2->setText(qs(stored.Alt2));
            setEntryListText(ComboBoxDeg, stored.AzFormat);
            setEntryListText(ComboBoxUnit, stored.LengthUnit);

            StoredPosition position = readStoredPosition(ini);
            FitWindowToWorkArea(position.MainTop, position.MainLeft);
            move(position.MainLeft, position.MainTop);
        }

        state_.UiLanguage = uiLanguageFromLcid(GetUserDefaultLCID());
        // With no file the reads answer their defaults.
        const FontChoice choice = readFontChoice(ini, state_.UiLanguage);
        state_.CharSet = choice.Char_set;
        state_.FontSize = choice.Font_Size;
        // Only the typeface comes from the settings; the window keeps its own
        // size, for which its layout is drawn.
        QFont mainFont = font();
        mainFont.setFamily(qs(choice.Font_Name));
        setFont(mainFont);
        ApplyLanguageCaptions(state_.UiLanguage);

        if (haveFile) upgradeStoredSettings(ini, storedVersion, state_.VersionText);

        if (FormReport) {
            // The stored size is in points at 96 pixels per inch.
            QFont reportFont = FormReport->font();
            reportFont.setFamily(mainFont.family());
            const int points = reportFontSize(state_.FontSize, logicalDpiX());
            if (points > 0) reportFont.setPointSize(points);
            FormReport->setFont(reportFont);
        }

        UpdateUnitCaptions();

        // The forward windows: their texts from section Forward, the main
        // window's typeface and the language.
        for (FormForward* forward : {FormForwardOnEllipsoid, FormForwardInSpace}) {
            if (!forward) continue;
            if (haveFile) forward->loadStoredTexts(readForwardTexts(ini, forward->keys(), forward->storedTexts()));
            forward->setFont(mainFont);
            forward->applyLanguage(state_.UiLanguage);
        }
        // The calculation the last CSV file was run through.
        if (haveFile) {
            const std::string_view current = kCsvCalculations[CsvCalculationIndex(CsvFile->calculation)].key;
            CsvFile->calculation = CsvCalculationFromKey(readCsvCalculation(ini, std::string(current)));
        }
        fixNumberConventions();
    } catch (const std::exception&) {
        // Loading stops quietly at the step that failed; what was applied stays.
    }
}

void TFormMain::SaveSettings()
{
    if (state_.IniFileName.empty()) return;
    try {
        SavedSettings s;
        s.Version = state_.VersionText;
        s.Lat1 = firstLine(EditLat1->text());
        s.Lon1 = firstLine(EditLon1->text());
        s.Alt1 = firstLine(EditAlt1->text());
        s.Lat2 = firstLine(EditLat2->text());
        s.Lon2 = firstLine(EditLon2->text());
        s.Alt2 = firstLine(EditAlt2->text());
        s.AzFormat = firstLine(ComboBoxDeg->currentText());
        s.LengthUnit = firstLine(ComboBoxUnit->currentText());
        s.Char_set = state_.CharSet & 0xFF;
        s.Font_Name = utf8(font().family());
        s.Font_Size = state_.FontSize;
        const QRect frame = frameGeometry();
        s.MainTop = frame.top();
        s.MainLeft = frame.left();
        for (const FormForward* forward : {FormForwardOnEllipsoid, FormForwardInSpace}) {
            if (!forward) continue;
            ForwardTexts texts = forward->storedTexts();
            for (std::string& text : texts) text = firstLine(qs(text));
            s.Forward.push_back({&forward->keys(), std::move(texts)});
        }
        s.CsvCalculation = std::string(kCsvCalculations[CsvCalculationIndex(CsvFile->calculation)].key);
        // A save that fails (a read-only file, a full disk, a lock another
        // program keeps) leaves the file as it was; the user hears why
        // before the window goes, rather than finding the inputs lost at
        // the next start.
        ProfileWriteFailure failure;
        if (!saveSettingsToFile(state_.IniFileName, s, &failure)) {
            QMessageBox box(QMessageBox::Warning, QApplication::applicationName(),
                            qs(SettingsSaveFailureText(state_.IniFileName, failure, state_.UiLanguage)),
                            QMessageBox::Ok, this);
            box.setObjectName("SaveFailureBox");
            box.setTextFormat(Qt::PlainText);
            box.exec();
        }
    } catch (const std::exception&) {
    }
}

void TFormMain::FitWindowToWorkArea(int& top, int& left)
{
    const QRect frame = frameGeometry();
    const int width = frame.width();
    const int height = frame.height();
    WorkAreaQueries queries;
    queries.current = [this] { return workRectOf(GetWorkAreaRect(this)); };
    // The work area of the monitor under the saved position. The window is
    // not moved there first: LoadSettings moves it to the fitted position
    // straight after, and a saved position near the 32-bit limits would
    // overflow the window system's own rectangle arithmetic.
    queries.afterMove = [width, height](int savedTop, int savedLeft) {
        return workRectOf(workAreaAt(savedLeft, savedTop, width, height));
    };
    fitWindowToWorkArea(top, left, width, height, queries);
}

QRect TFormMain::GetWorkAreaRect(const QWidget* window) const
{
    if (!window) window = this;
    const QRect frame = window->frameGeometry();
    return workAreaAt(frame.left(), frame.top(), frame.width(), frame.height());
}

}  // namespace vorkelan
