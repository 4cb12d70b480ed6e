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

std::string textOf(const QLabel* label) { return label->text().toStdString(); }
std::string textOf(const QLineEdit* box) { return box->text().toStdString(); }

}  // namespace

ResultTextSource ResultTextSourceOf(const TFormMain& f)
{
    ResultTextSource w;
    w.LabelFirstSt = textOf(f.LabelFirstSt);
    w.LabelSecondSt = textOf(f.LabelSecondSt);
    w.LabelLat = textOf(f.LabelLat);
    w.LabelLon = textOf(f.LabelLon);
    w.LabelAlt = textOf(f.LabelAlt);
    w.LabelLen = textOf(f.LabelLen);
    w.LabelElliDist = textOf(f.LabelElliDist);
    w.LabelM2MDist = textOf(f.LabelM2MDist);
    w.LabelDiff = textOf(f.LabelDiff);
    w.LabelForwardAzi = textOf(f.LabelForwardAzi);
    w.LabelBackAzi = textOf(f.LabelBackAzi);
    w.stations = {textOf(f.EditLat1), textOf(f.EditLon1), textOf(f.EditAlt1),
                  textOf(f.EditLat2), textOf(f.EditLon2), textOf(f.EditAlt2)};
    const std::array<QLineEdit*, kResultCount> boxes = f.ResultBoxes();
    for (std::size_t i = 0; i < kResultCount; ++i) w.results[i] = textOf(boxes[i]);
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
    host.ShowHint = [&form] { return form.ShowHint(); };
    host.SetShowHint = [&form](bool on) { form.SetShowHint(on); };
    host.confirmPrinter = form.confirmPrinter;
    return host;
}

void RunPrintCommand(QWidget* window, const std::function<void()>& command)
{
    try {
        command();
    } catch (const PrintFailure& e) {
        QMessageBox::critical(window, QCoreApplication::applicationName(), QString::fromStdString(e.what()));
    }
}

}  // namespace vorkelan
