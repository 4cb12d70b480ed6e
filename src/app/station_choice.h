// What the windows that take stations as surveyors hold them (the plane
// coordinates window, the CSV file run's dialog) offer alike: the entries of
// a coordinate-system list, and the geoid choice, a list of EGM96 and the
// grid file chosen last, with the dialog that chooses that file once.
#pragma once

#include <QString>

#include <span>
#include <string_view>

#include "projection/geoid.h"
#include "text/ui_language.h"

class QComboBox;
class QFileDialog;
class QWidget;

namespace vorkelan {

// The systems a coordinate-system list offers, in its order: jp1 … jp19,
// then the UTM zones. Any other system may be typed.
std::span<const std::string_view> PlaneSystemEntries();

// Shows file as the geoid list's second entry (its name, its path in the
// tip) after EGM96; no second entry where file is empty. The list's signals
// stay quiet.
void ShowGeoidFileEntry(QComboBox* geoids, const QString& file);

// The kind of heights and the geoid choice as the settings file keeps them
// (kPlaneHeights…, kPlaneGeoid…); a text naming neither reads as ellipsoidal
// heights and EGM96.
std::string_view HeightKindKey(projection::HeightKind heights);
projection::HeightKind HeightKindFromKey(std::string_view key);
std::string_view GeoidChoiceKey(bool useFile);
bool UsesGeoidFileFromKey(std::string_view key);

// A dialog for a geoid grid file (GeoTIFF or GTX), in language, opening
// where chosen, the file chosen last, lies (else the home folder); deleted
// when it closes. The caller connects fileSelected and opens it.
QFileDialog* NewGeoidFileDialog(QWidget* parent, const QString& chosen, TUiLanguage language);

}  // namespace vorkelan
