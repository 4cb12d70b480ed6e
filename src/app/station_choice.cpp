/*
 * Shares the pieces that the windows taking surveyor stations use alike: one cached list of
 * plane-system names, handed out as views; upkeep of the geoid list's optional second entry;
 * conversion between the height kind or geoid choice and the text the settings file keeps; and a
 * file dialog for a geoid grid. Each "Key" function writes the text that its "FromKey" partner
 * reads back, and any other text falls back to ellipsoidal heights or the first geoid.
 */
#include "app/station_choice.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSignalBlocker>

#include <string>
#include <vector>

#include "app/widget_helpers.h"
#include "projection/plane_system.h"
#include "settings/settings_keys.h"
#include "window_text/plane_texts.h"

namespace vorkelan {

std::span<const std::string_view> PlaneSystemEntries()
{
    // Both vectors are static and names is built first, so the views in entries always point into
    // strings that live for the whole run, and the span returned never dangles.
    static const std::vector<std::string> names = projection::ListedPlaneSystemNames();
    static const std::vector<std::string_view> entries(names.begin(), names.end());
    return entries;
}

void ShowGeoidFileEntry(QComboBox* geoids, const QString& file)
{
    const QSignalBlocker blocker(geoids);
    if (file.isEmpty()) {
        // Index 1 is the only place the file entry ever goes, so removing it leaves just the first
        // entry.
        if (geoids->count() > 1) geoids->removeItem(1);
        return;
    }
    const QString name = QFileInfo(file).fileName();
    if (geoids->count() > 1)
        geoids->setItemText(1, name);
    else
        geoids->addItem(name);
    // The entry shows only the file name, e.g. "g.gtx", while its tip keeps the full path as
    // given.
    geoids->setItemData(1, file, Qt::ToolTipRole);
}

std::string_view HeightKindKey(projection::HeightKind heights)
{
    return heights == projection::HeightKind::AboveGeoid ? kPlaneHeightsGeoid : kPlaneHeightsEllipsoidal;
}

projection::HeightKind HeightKindFromKey(std::string_view key)
{
    return key == kPlaneHeightsGeoid ? projection::HeightKind::AboveGeoid : projection::HeightKind::Ellipsoidal;
}

std::string_view GeoidChoiceKey(bool useFile) { return useFile ? kPlaneGeoidFile : kPlaneGeoidDefault; }

bool UsesGeoidFileFromKey(std::string_view key) { return key == kPlaneGeoidFile; }

QFileDialog* NewGeoidFileDialog(QWidget* parent, const QString& chosen, TUiLanguage language)
{
    const StationChoiceWords& words = StationChoiceWordsFor(language);
    // An earlier choice reopens its folder; QFileInfo gives an absolute one even for a relative
    // path.
    const QString folder = chosen.isEmpty() ? QDir::homePath() : QFileInfo(chosen).absolutePath();
    auto* dialog = new QFileDialog(parent, Qs(words.geoidFileTitle), folder);
    dialog->setObjectName("GeoidFileDialog");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters({Qs(words.geoidFiles) + " (*.tif *.tiff *.gtx)", Qs(words.allFiles) + " (*)"});
    if (!chosen.isEmpty()) dialog->selectFile(chosen);
    return dialog;
}

}  // namespace vorkelan
