/*
 * Builds the typed grid's 18-item context menu and decides, from a snapshot of the grid, which
 * items show and which are enabled. PopupGridState reads the grid into a TPopupState, and
 * PopupRules turns that state into visible and enabled flags. ApplyRules copies those flags onto
 * the actions each time the menu is about to show. Keys take a separate path: PopupItemOfKey maps
 * a key event to an item number, and RunPopupKey checks it against the same rules before
 * RunPopupItem calls the grid operation. Item numbers are positions in kItems and must match the
 * switch in RunPopupItem.
 */
#include "controls/KolSGrid32Popup.h"

#include "controls/KolSGrid32.h"
#include "platform/EventGuard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>

namespace {

struct TItemDef
{
    const char* Caption;
    QKeyCombination Key; // QKeyCombination() for none
};

// The constructor builds these positions as separators, whatever caption or key they carry in
// kItems.
constexpr int kSeparatorA = 4;
constexpr int kSeparatorEuro = 7;
constexpr int kSeparatorB = 15;

// An item's position is its number in PopupRules, RunPopupItem and RunPopupKey, so inserting an
// entry shifts every later number.
const std::array<TItemDef, kPopupItemCount> kItems{{
    {"&Ongedaan maken", Qt::CTRL | Qt::Key_Z},
    {"&Kopieer", Qt::CTRL | Qt::Key_C},
    {"&Plak", Qt::CTRL | Qt::Key_V},
    {"K&nip", Qt::CTRL | Qt::Key_X},
    {"-", QKeyCombination()},
    {"&Invoegen blanco regel", Qt::CTRL | Qt::Key_Insert},
    {"&Leegmaken regel", Qt::CTRL | Qt::Key_Delete},
    {"-", Qt::CTRL | Qt::Key_G},
    {"&Euro naar gulden", Qt::CTRL | Qt::Key_F},
    {"&Gulden naar euro", Qt::CTRL | Qt::Key_E},
    {"&Rekenmachine", QKeyCombination(Qt::Key_F5)},
    {"&Datum vandaag", Qt::CTRL | Qt::Key_D},
    {"Land&code", Qt::CTRL | Qt::Key_L},
    {"Omzetten naar IBAN", Qt::CTRL | Qt::Key_I},
    {"&Kalender", Qt::CTRL | Qt::Key_K},
    {"-", QKeyCombination()},
    {"Kopieer/wis &meerdere cellen...", Qt::CTRL | Qt::Key_A},
    {"&Doorkopieren", QKeyCombination()},
}};

bool isSeparator(int n) { return n == kSeparatorA || n == kSeparatorEuro || n == kSeparatorB; }

} // namespace

TPopupItems PopupRules(const TPopupState& s)
{
    TPopupItems items;
    // Visible starts all false from its zero initialisation, so a read-only column gets a menu
    // with no item visible.
    items.Enabled.fill(true);
    if (s.ReadOnlyColumn)
        return items; // nothing shown
    // Items 0 to 7 and the calculator (10) always show for a column that is not read-only, even
    // when editing is off.
    for (int n = 0; n <= 7; ++n)
        items.Visible[n] = true;
    items.Visible[10] = true;
    const bool f = s.Editable;
    const TvalType t = s.Type;
    const bool text = t == valTekst || t == valTekstMetAcc;
    items.Enabled[0] = s.CanUndo;
    items.Enabled[1] = s.HasSelection;
    items.Enabled[2] = f && s.ClipboardHasText;
    items.Enabled[3] = f && s.HasSelection;
    items.Enabled[5] = s.RijCount > 1;
    items.Enabled[6] = s.HasDataCell;
    // A range in enum order, from valPosInt to valInt64.
    const bool numeric = t >= valPosInt && t <= valInt64;
    items.Visible[8] = items.Visible[9] = f && numeric;
    items.Visible[14] = f && (text || t == valDatumEE);
    items.Visible[11] = f && (text || t == valDatum || t == valDatumEE);
    // Country code shows only for a text column whose own MaxKars is exactly 3.
    items.Visible[12] = f && text && s.MaxKars == 3;
    items.Visible[13] = false;
    items.Visible[15] = items.Visible[16] = s.RijCount > 1 || s.KolomCount > 1;
    // Fill down needs a row below the current cell.
    items.Visible[17] = f && s.RijCount > 1 && s.RowBelow;
    // The euro separator carries Ctrl+G: it runs like "Euro naar gulden".
    items.Enabled[kSeparatorEuro] = true;
    return items;
}

int PopupItemOfKey(const QKeyEvent& event)
{
    // The keypad flag is dropped, so keypad keys match the same combinations as the main keys.
    const Qt::KeyboardModifiers m = event.modifiers() & ~Qt::KeypadModifier;
    const QKeyCombination pressed(m, static_cast<Qt::Key>(event.key()));
    // These fixed extra keys are tested before the table scan.
    if (pressed == (Qt::SHIFT | Qt::Key_F10))
        return kPopupOpenKey;
    if (pressed == (Qt::SHIFT | Qt::Key_Insert))
        return 2;
    if (pressed == (Qt::SHIFT | Qt::Key_Delete))
        return 3;
    // The first match wins. Entries without a key are skipped, so the empty combination never
    // matches. Ctrl+G matches the separator at kSeparatorEuro.
    for (int n = 0; n < kPopupItemCount; ++n)
        if (kItems.at(static_cast<std::size_t>(n)).Key != QKeyCombination() &&
            kItems.at(static_cast<std::size_t>(n)).Key == pressed)
            return n;
    return -1;
}

TKolomPopUp::TKolomPopUp(TKolomGrid& grid) : QMenu(&grid), m_grid(grid)
{
    setObjectName(QStringLiteral("KolomPopUp"));
    // Action n is stored at index n and carries n as data, separators included, so Item(n) lines
    // up with the rule arrays.
    for (int n = 0; n < kPopupItemCount; ++n) {
        const TItemDef& def = kItems.at(static_cast<std::size_t>(n));
        QAction* action = isSeparator(n) ? addSeparator() : addAction(QString::fromLatin1(def.Caption));
        action->setData(n);
        // Shown beside the caption; the grid's key handling does the work. A separator shows no key.
        if (def.Key != QKeyCombination() && !isSeparator(n)) {
            action->setShortcut(QKeySequence(def.Key));
            action->setShortcutContext(Qt::WidgetShortcut);
        }
        if (!isSeparator(n))
            connect(action, &QAction::triggered, this,
                    Guarded("TKolomPopUp.Click", [this, n](bool) { RunPopupItem(m_grid, n); }));
        m_items.at(static_cast<std::size_t>(n)) = action;
    }
    // The rules run again at every opening, so the menu shows the grid's state at that moment.
    connect(this, &QMenu::aboutToShow, this, Guarded("TKolomPopUp.Popup", [this] { ApplyRules(); }));
}

TPopupState PopupGridState(const TKolomGrid& grid)
{
    TPopupState s;
    const TGridCoord c = grid.Current();
    s.ReadOnlyColumn = grid.IsColumnReadOnly(c.X);
    // A read-only current column also makes the cell non-editable.
    s.Editable = grid.CanEditModify() && !s.ReadOnlyColumn;
    // Type and MaxKars are read only for a column in range; otherwise the defaults valTekst and 0
    // stay.
    if (c.X >= 0 && c.X < grid.ColumnListCount()) {
        s.Type = grid.Column(c.X).Validatie();
        s.MaxKars = grid.Column(c.X).MaxKars();
    }
    s.CanUndo = grid.UndoRunnable();
    const TVynInplaceEdit* editor = grid.InplaceEditor();
    // A selection counts only while the in-place editor is shown.
    s.HasSelection = editor != nullptr && grid.EditorShown() && editor->hasSelectedText();
    const QClipboard* clipboard = QGuiApplication::clipboard();
    s.ClipboardHasText = clipboard != nullptr && !clipboard->text().isEmpty();
    s.RijCount = grid.RijCount();
    s.KolomCount = grid.KolomCount();
    s.HasDataCell = grid.ColCount() > grid.FixedCols() && grid.RowCount() > grid.FixedRows();
    s.RowBelow = c.Y < grid.RowCount() - 1;
    return s;
}

void TKolomPopUp::ApplyRules()
{
    const TPopupState state = GridState();
    const TPopupItems items = PopupRules(state);
    for (int n = 0; n < kPopupItemCount; ++n) {
        Item(n)->setVisible(items.Visible.at(static_cast<std::size_t>(n)));
        Item(n)->setEnabled(items.Enabled.at(static_cast<std::size_t>(n)));
    }
}

void RunPopupKey(TKolomGrid& grid, int number)
{
    if (number == kPopupOpenKey) {
        grid.PopUp()->PopupAtCurrentCell();
        return;
    }
    // The editing keys are the cell editor's own: their operations check for themselves (undo beeps when there
    // is nothing to undo).
    if (number <= 3) {
        RunPopupItem(grid, number);
        return;
    }
    // The grid state is read only for items past the four editing ones.
    const TPopupState state = PopupGridState(grid);
    // Ctrl+A selects the cell's text in a one-cell grid, where the item itself is not shown.
    if (number == 16) {
        // Ctrl+A ignores the visibility rule and needs only a column that is not read-only.
        if (!state.ReadOnlyColumn)
            RunPopupItem(grid, number);
        return;
    }
    const TPopupItems items = PopupRules(state);
    // The unlabelled Ctrl+G item follows "Euro naar gulden".
    const int rule = number == kSeparatorEuro ? 8 : number;
    if (items.Runs(rule))
        RunPopupItem(grid, number);
}

void TKolomPopUp::PopupAtCurrentCell()
{
    const TGridRectPx r = m_grid.CellRect(m_grid.Current().X, m_grid.Current().Y);
    // The menu opens below the current cell: the bottom-left corner of the cell's viewport
    // rectangle is mapped to screen coordinates.
    popup(m_grid.viewport()->mapToGlobal(QPoint(r.Left, r.Top + r.Height)));
}

void RunPopupItem(TKolomGrid& grid, int number)
{
    switch (number) {
    case 0:
        grid.PopupUndo();
        break;
    case 1:
        grid.PopupCopy();
        break;
    case 2:
        grid.PopupPaste();
        break;
    case 3:
        grid.PopupCut();
        break;
    case 5:
        grid.PopupInsertRow();
        break;
    case 6:
        grid.PopupClearRow();
        break;
    case 7:
    // 7 is the Ctrl+G separator, which runs the same operation as item 8.
    case 8:
        grid.PopupEuroToGulden();
        break;
    case 9:
        grid.PopupGuldenToEuro();
        break;
    case 10:
        grid.PopupCalculator();
        break;
    case 11:
        grid.PopupToday();
        break;
    case 12:
        grid.PopupCountryCode();
        break;
    case 13:
        grid.PopupIban();
        break;
    case 14:
        grid.PopupCalendar();
        break;
    case 16:
        grid.PopupMultiCell();
        break;
    case 17:
        grid.PopupFillDown();
        break;
    // Separators 4 and 15 and unknown numbers do nothing.
    default:
        break;
    }
}
