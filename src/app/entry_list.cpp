/*
 * Gives each editable list made here a hidden child object that holds the window's callback and a
 * writing flag. Text changes run the callback at once when the text names an entry, and the end of
 * editing runs it only when the text names none, so one edit never runs it twice. SetEntryListText
 * raises the flag while the program writes, so writing runs no callback. The settling helpers
 * compare texts without letter case and rewrite a list only when its text names another entry.
 * StopEntryList silences a list for good by blocking its signals and those of its line edit.
 */
#include "app/entry_list.h"

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>

#include <array>

#include "app/widget_helpers.h"
#include "text/units.h"

namespace vorkelan {
namespace {

// What a list remembers beside its widget: the window's reaction, and
// whether the program itself is writing the text.
class EntryListState : public QObject {
    Q_OBJECT

public:
    // The state is a child of its list, so it is destroyed with the list, and Of() finds it among
    // the list's children.
    EntryListState(QComboBox* list, std::function<void()> changed) : QObject(list), changed_(std::move(changed)) {}

    static EntryListState* Of(const QComboBox* list)
    {
        // Only direct children are searched; a list not made by MakeEntryList gives null, which
        // SetEntryListText accepts.
        return list->findChild<EntryListState*>(QString(), Qt::FindDirectChildrenOnly);
    }

    void Edited(const QComboBox& list)
    {
        if (!writing && NamesEntry(list, list.currentText())) changed_();
    }
    void EditingFinished(const QComboBox& list)
    {
        // For example, typing "met" runs nothing, completing it to an entry runs the callback
        // through Edited, and Enter then runs nothing more.
        if (!writing && !NamesEntry(list, list.currentText())) changed_();
    }

    bool writing = false;

private:
    std::function<void()> changed_;
};

// Built once from the units' list texts so that LengthUnitEntries can hand out a span over them.
const std::array<std::string_view, kLengthUnits.size()> kLengthUnitEntries = [] {
    std::array<std::string_view, kLengthUnits.size()> out;
    for (std::size_t i = 0; i < kLengthUnits.size(); ++i) out[i] = kLengthUnits[i].listText;
    return out;
}();

}  // namespace

bool NamesEntry(const QComboBox& list, const QString& text)
{
    for (int i = 0; i < list.count(); ++i)
        if (text.compare(list.itemText(i), Qt::CaseInsensitive) == 0) return true;
    return false;
}

std::span<const std::string_view> LengthUnitEntries() { return kLengthUnitEntries; }

QComboBox* MakeEntryList(QWidget* parent, const char* name, const QRect& geometry,
                         std::span<const std::string_view> entries, std::string_view text,
                         std::function<void()> changed)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setGeometry(geometry);
    list->setEditable(true);
    // Typed text never becomes a new entry; a text that is no entry is
    // settled to the first entry by the window.
    list->setInsertPolicy(QComboBox::NoInsert);
    for (std::string_view entry : entries) list->addItem(Qs(entry));
    // Typing the start of an entry completes it in place, letter case
    // ignored, as the lookup of the list text does.
    list->completer()->setCompletionMode(QCompleter::InlineCompletion);
    list->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    // The text is matched exactly, letter case included; the signals are connected only
    // afterwards, so this first selection runs no callback.
    list->setCurrentIndex(list->findText(Qs(text)));

    auto* state = new EntryListState(list, std::move(changed));
    QObject::connect(list, &QComboBox::editTextChanged, state, [state, list] { state->Edited(*list); });
    // editingFinished comes from the line edit, not from the combo box itself.
    QObject::connect(list->lineEdit(), &QLineEdit::editingFinished, state,
                     [state, list] { state->EditingFinished(*list); });
    return list;
}

void SetEntryListText(QComboBox* list, const std::string& text)
{
    const QString wanted = QString::fromStdString(text);
    // An identical text returns early, and no signal is sent.
    if (list->currentText() == wanted) return;
    EntryListState* state = EntryListState::Of(list);
    if (state) state->writing = true;
    // Only an entry spelled exactly alike is selected; any other text is written into the edit
    // field as given.
    const int index = list->findText(wanted, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index >= 0)
        list->setCurrentIndex(index);
    else
        list->setEditText(wanted);
    if (state) state->writing = false;
}

void ShowSettledText(QComboBox* list, const std::string& settled)
{
    // For example, a list showing "METER" is left as typed when the settled text names the same
    // entry in another case.
    if (list->currentText().compare(QString::fromStdString(settled), Qt::CaseInsensitive) != 0)
        SetEntryListText(list, settled);
}

UnitState SettleUnitLists(QComboBox* angleFormats, QComboBox* lengthUnits)
{
    const UnitSettlement settled = SettleUnits(Utf8(angleFormats->currentText()), Utf8(lengthUnits->currentText()));
    ShowSettledText(angleFormats, settled.ComboBoxDegText);
    ShowSettledText(lengthUnits, settled.ComboBoxUnitText);
    return settled.units;
}

void StopEntryList(QComboBox* list)
{
    // Both the list and its line edit are blocked, since each one sends a signal that reaches the
    // state.
    list->blockSignals(true);
    list->lineEdit()->blockSignals(true);
}

}  // namespace vorkelan

#include "entry_list.moc"
