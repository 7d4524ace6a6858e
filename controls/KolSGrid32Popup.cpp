#include "controls/KolSGrid32Popup.h"

#include "controls/KolSGrid32.h"
#include "platform/EventGuard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QShortcut>

namespace {

struct TItemDef
{
    const char* Caption;
    QKeyCombination Key; // QKeyCombination() for none
};

constexpr int kSeparatorA = 4;
constexpr int kSeparatorEuro = 7;
constexpr int kSeparatorB = 15;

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
    items.Enabled.fill(true);
    if (s.ReadOnlyColumn)
        return items; // nothing shown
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
    const bool numeric = t >= valPosInt && t <= valInt64;
    items.Visible[8] = items.Visible[9] = f && numeric;
    items.Visible[14] = f && (text || t == valDatumEE);
    items.Visible[11] = f && (text || t == valDatum || t == valDatumEE);
    items.Visible[12] = f && text && s.MaxKars == 3;
    items.Visible[13] = false;
    items.Visible[15] = items.Visible[16] = s.RijCount > 1 || s.KolomCount > 1;
    items.Visible[17] = f && s.RijCount > 1 && s.RowBelow;
    // The euro separator carries Ctrl+G: it runs like "Euro naar gulden".
    items.Enabled[kSeparatorEuro] = true;
    return items;
}

TKolomPopUp::TKolomPopUp(TKolomGrid& grid) : QMenu(&grid), m_grid(grid)
{
    setObjectName(QStringLiteral("KolomPopUp"));
    for (int n = 0; n < kPopupItemCount; ++n) {
        const TItemDef& def = kItems.at(static_cast<std::size_t>(n));
        QAction* action = isSeparator(n) ? addSeparator() : addAction(QString::fromLatin1(def.Caption));
        action->setData(n);
        if (def.Key != QKeyCombination()) {
            // Shown in the menu; the grid's own shortcut below does the work.
            action->setShortcut(QKeySequence(def.Key));
            action->setShortcutContext(Qt::WidgetShortcut);
            auto* shortcut = new QShortcut(QKeySequence(def.Key), &grid);
            shortcut->setContext(Qt::WidgetWithChildrenShortcut);
            connect(shortcut, &QShortcut::activated, this,
                    Guarded("TKolomPopUp.Shortcut", [this, n] { RunShortcut(n); }));
        }
        if (!isSeparator(n))
            connect(action, &QAction::triggered, this, Guarded("TKolomPopUp.Click", [this, n](bool) { run(n); }));
        m_items.at(static_cast<std::size_t>(n)) = action;
    }
    // The editor's other paste and cut keys take the same way.
    for (const auto& [keys, number] : {std::pair{QKeySequence(Qt::SHIFT | Qt::Key_Insert), 2},
                                       std::pair{QKeySequence(Qt::SHIFT | Qt::Key_Delete), 3}}) {
        auto* shortcut = new QShortcut(keys, &grid);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this,
                Guarded("TKolomPopUp.Shortcut", [this, n = number] { RunShortcut(n); }));
    }
    // Shift+F10 opens the menu like the context-menu key.
    auto* open = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), &grid);
    open->setContext(Qt::WidgetWithChildrenShortcut);
    connect(open, &QShortcut::activated, this, Guarded("TKolomPopUp.Open", [this] { PopupAtCurrentCell(); }));
    connect(this, &QMenu::aboutToShow, this, Guarded("TKolomPopUp.Popup", [this] { ApplyRules(); }));
}

TPopupState TKolomPopUp::GridState() const
{
    TPopupState s;
    const TGridCoord c = m_grid.Current();
    s.ReadOnlyColumn = m_grid.IsColumnReadOnly(c.X);
    s.Editable = m_grid.CanEditModify() && !s.ReadOnlyColumn;
    if (c.X >= 0 && c.X < m_grid.ColumnListCount()) {
        s.Type = m_grid.Column(c.X).Validatie();
        s.MaxKars = m_grid.Column(c.X).MaxKars();
    }
    s.CanUndo = m_grid.CanUndo();
    const TVynInplaceEdit* editor = m_grid.InplaceEditor();
    s.HasSelection = editor != nullptr && editor->isVisible() && editor->hasSelectedText();
    const QClipboard* clipboard = QGuiApplication::clipboard();
    s.ClipboardHasText = clipboard != nullptr && !clipboard->text().isEmpty();
    s.RijCount = m_grid.RijCount();
    s.KolomCount = m_grid.KolomCount();
    s.HasDataCell = m_grid.ColCount() > m_grid.FixedCols() && m_grid.RowCount() > m_grid.FixedRows();
    s.RowBelow = c.Y < m_grid.RowCount() - 1;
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

void TKolomPopUp::RunShortcut(int number)
{
    // The editing keys are the cell editor's own: their operations check for themselves (undo beeps when there
    // is nothing to undo).
    if (number <= 3) {
        run(number);
        return;
    }
    const TPopupItems items = PopupRules(GridState());
    // The unlabelled Ctrl+G item follows "Euro naar gulden".
    const int rule = number == kSeparatorEuro ? 8 : number;
    if (items.Runs(rule))
        run(number);
}

void TKolomPopUp::PopupAtCurrentCell()
{
    const TGridRectPx r = m_grid.CellRect(m_grid.Current().X, m_grid.Current().Y);
    popup(m_grid.viewport()->mapToGlobal(QPoint(r.Left, r.Top + r.Height)));
}

void TKolomPopUp::run(int number)
{
    switch (number) {
    case 0:
        m_grid.PopupUndo();
        break;
    case 1:
        m_grid.PopupCopy();
        break;
    case 2:
        m_grid.PopupPaste();
        break;
    case 3:
        m_grid.PopupCut();
        break;
    case 5:
        m_grid.PopupInsertRow();
        break;
    case 6:
        m_grid.PopupClearRow();
        break;
    case 7:
    case 8:
        m_grid.PopupEuroToGulden();
        break;
    case 9:
        m_grid.PopupGuldenToEuro();
        break;
    case 10:
        m_grid.PopupCalculator();
        break;
    case 11:
        m_grid.PopupToday();
        break;
    case 12:
        m_grid.PopupCountryCode();
        break;
    case 13:
        m_grid.PopupIban();
        break;
    case 14:
        m_grid.PopupCalendar();
        break;
    case 16:
        m_grid.PopupMultiCell();
        break;
    case 17:
        m_grid.PopupFillDown();
        break;
    default:
        break;
    }
}
