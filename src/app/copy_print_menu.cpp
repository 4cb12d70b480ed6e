/*
 * Gathers what the copy/print menu items need from a TFormMain. It copies the caption labels,
 * input texts and result boxes into a ResultTextSource, which BuildResultText turns into the
 * summary. It builds a PrintHost whose callbacks reach back into the form. RunPrintCommand wraps a
 * print or capture command so that a PrintFailure ends in an error box instead of leaving the menu
 * handler.
 */
#include "app/copy_print_menu.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include "app/form_main.h"
#include "app/widget_helpers.h"
#include "settings/settings_rules.h"

namespace vorkelan {
namespace {

std::string TextOf(const QLabel* label) { return label->text().toStdString(); }
std::string TextOf(const QLineEdit* box) { return box->text().toStdString(); }

}  // namespace

ResultTextSource ResultTextSourceOf(const TFormMain& f)
{
    ResultTextSource w;
    w.LabelFirstSt = TextOf(f.LabelFirstSt);
    w.LabelSecondSt = TextOf(f.LabelSecondSt);
    w.LabelLat = TextOf(f.LabelLat);
    w.LabelLon = TextOf(f.LabelLon);
    w.LabelAlt = TextOf(f.LabelAlt);
    w.LabelLen = TextOf(f.LabelLen);
    w.LabelElliDist = TextOf(f.LabelElliDist);
    w.LabelM2MDist = TextOf(f.LabelM2MDist);
    w.LabelDiff = TextOf(f.LabelDiff);
    w.LabelForwardAzi = TextOf(f.LabelForwardAzi);
    w.LabelBackAzi = TextOf(f.LabelBackAzi);
    w.stations = f.InputTexts();
    // The result boxes are copied index for index in the order ResultBoxes returns them, so
    // results[i] always matches box i.
    const std::array<QLineEdit*, kResultCount> boxes = f.ResultBoxes();
    for (std::size_t i = 0; i < kResultCount; ++i) w.results[i] = TextOf(boxes[i]);
    return w;
}

QString ResultTextOf(const TFormMain& form, LCID localeId)
{
    return QString::fromStdString(BuildResultText(ResultTextSourceOf(form), UiLanguageFromLcid(localeId)));
}

PrintHost PrintHostOf(TFormMain& form)
{
    PrintHost host;
    host.Window = &form;
    host.PrintDialog1 = &form.PrintDialog1;
    // The lambdas capture the form by reference, as Window does, so the PrintHost must not outlive
    // the form it was made from.
    host.ShowHint = [&form] { return form.ShowHint(); };
    host.SetShowHint = [&form](bool on) { form.SetShowHint(on); };
    host.confirmPrinter = form.confirmPrinter;
    return host;
}

void RunPrintCommand(QWidget* window, const std::function<void()>& command)
{
    // Only PrintFailure is caught here; any other exception passes on to the caller unchanged.
    try {
        command();
    } catch (const PrintFailure& e) {
        QMessageBox::critical(window, QCoreApplication::applicationName(), QString::fromStdString(e.what()));
    }
}

}  // namespace vorkelan
