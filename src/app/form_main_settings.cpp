// First activation of the main window, and the settings it loads then and
// saves when the window closes: the six inputs, the two lists, the window
// position and the font, and with them the sections of the other parts
// (app/settings_section.h).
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

#include "app/entry_list.h"
#include "app/form_main.h"
#include "app/form_report.h"
#include "app/qt_translations.h"
#include "app/settings_section.h"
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

WorkRect WorkRectOf(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// The work area of the screen that a window at (left, top) of the given
// outer size belongs to: the one it overlaps most, or else the nearest.
QRect WorkAreaAt(int left, int top, int width, int height)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty()) return {};
    std::vector<MonitorArea> monitors;
    for (const QScreen* screen : screens)
        monitors.push_back({WorkRectOf(screen->geometry()), WorkRectOf(screen->availableGeometry())});
    const std::size_t i = MonitorForWindow(monitors, left, top, width, height);
    return screens[static_cast<qsizetype>(i)]->availableGeometry();
}

// Numbers are read and written with "." for decimals and "," between
// thousands whatever the user's locale: the conventions of English (United
// States) for Qt and the C library, for the rest of the run.
void FixNumberConventions()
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
    setWindowTitle(Qs("Veltrano calculation " + state_.VersionText));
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
        const bool haveFile = !ini.empty() && CreateUtf16ProfileIfMissing(ini);
        const std::string storedVersion = haveFile ? ReadStoredVersion(ini, state_.VersionText) : state_.VersionText;

        if (haveFile) {
            const StoredTexts current{Utf8(EditLat1->text()),    Utf8(EditLon1->text()),
                                      Utf8(EditAlt1->text()),    Utf8(EditLat2->text()),
                                      Utf8(EditLon2->text()),    Utf8(EditAlt2->text()),
                                      Utf8(ComboBoxDeg->currentText()), Utf8(ComboBoxUnit->currentText())};
            const StoredTexts stored = ReadStoredTexts(ini, current);
            EditLat1->setText(Qs(stored.Lat1));
            EditLon1->setText(Qs(stored.Lon1));
            EditAlt1->setText(Qs(stored.Alt1));
            EditLat2->setText(Qs(stored.Lat2));
            EditLon2->setText(Qs(stored.Lon2));
            EditAlt2->setText(Qs(stored.Alt2));
            SetEntryListText(ComboBoxDeg, stored.AzFormat);
            SetEntryListText(ComboBoxUnit, stored.LengthUnit);

            StoredPosition position = ReadStoredPosition(ini);
            FitWindowToWorkArea(position.MainTop, position.MainLeft);
            move(position.MainLeft, position.MainTop);
        }

        state_.UiLanguage = UiLanguageFromLcid(GetUserDefaultLCID());
        // Qt's own dialogs and buttons speak the captions' language too.
        UseQtTranslations(state_.UiLanguage);
        // With no file the reads answer their defaults.
        const FontChoice choice = ReadFontChoice(ini, state_.UiLanguage);
        state_.CharSet = choice.Char_set;
        state_.FontSize = choice.Font_Size;
        // Only the typeface comes from the settings; the window keeps its own
        // size, for which its layout is drawn.
        QFont mainFont = font();
        mainFont.setFamily(Qs(choice.Font_Name));
        setFont(mainFont);
        ApplyLanguageCaptions(state_.UiLanguage);

        if (haveFile) UpgradeStoredSettings(ini, storedVersion, state_.VersionText);

        if (FormReport) {
            // The stored size is in points at 96 pixels per inch.
            QFont reportFont = FormReport->font();
            reportFont.setFamily(mainFont.family());
            const int points = ReportFontSize(state_.FontSize, logicalDpiX());
            if (points > 0) reportFont.setPointSize(points);
            FormReport->setFont(reportFont);
        }

        UpdateUnitCaptions();

        // The sections of the other parts (the forward windows, the plane
        // coordinates window, the CSV file runs), which take the typeface and
        // the language from here.
        const LoadedSettings loaded{haveFile ? ini : std::string(), mainFont, state_.UiLanguage};
        for (SettingsSection* section : settingsSections_) section->LoadSettings(loaded);
        FixNumberConventions();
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
        s.Lat1 = FirstLine(EditLat1->text());
        s.Lon1 = FirstLine(EditLon1->text());
        s.Alt1 = FirstLine(EditAlt1->text());
        s.Lat2 = FirstLine(EditLat2->text());
        s.Lon2 = FirstLine(EditLon2->text());
        s.Alt2 = FirstLine(EditAlt2->text());
        s.AzFormat = FirstLine(ComboBoxDeg->currentText());
        s.LengthUnit = FirstLine(ComboBoxUnit->currentText());
        s.Char_set = state_.CharSet & 0xFF;
        s.Font_Name = Utf8(font().family());
        s.Font_Size = state_.FontSize;
        const QRect frame = frameGeometry();
        s.MainTop = frame.top();
        s.MainLeft = frame.left();
        for (const SettingsSection* section : settingsSections_) section->SaveSettings(s);
        // A save that fails (a read-only file, a full disk, a lock another
        // program keeps) leaves the file as it was; the user hears why
        // before the window goes, rather than finding the inputs lost at
        // the next start.
        ProfileWriteFailure failure;
        if (!SaveSettingsToFile(state_.IniFileName, s, &failure)) {
            QMessageBox box(QMessageBox::Warning, QApplication::applicationName(),
                            Qs(SettingsSaveFailureText(state_.IniFileName, failure, state_.UiLanguage)),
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
    queries.current = [this] { return WorkRectOf(GetWorkAreaRect(this)); };
    // The work area of the monitor under the saved position. The window is
    // not moved there first: LoadSettings moves it to the fitted position
    // straight after, and a saved position near the 32-bit limits would
    // overflow the window system's own rectangle arithmetic.
    queries.afterMove = [width, height](int savedTop, int savedLeft) {
        return WorkRectOf(WorkAreaAt(savedLeft, savedTop, width, height));
    };
    vorkelan::FitWindowToWorkArea(top, left, width, height, queries);
}

QRect TFormMain::GetWorkAreaRect(const QWidget* window) const
{
    if (!window) window = this;
    const QRect frame = window->frameGeometry();
    return WorkAreaAt(frame.left(), frame.top(), frame.width(), frame.height());
}

}  // namespace vorkelan
