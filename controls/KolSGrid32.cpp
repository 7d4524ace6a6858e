/*
 * TKolomGrid is an input grid whose columns are typed: one TColObject per column holds the
 * validation type, widths in characters, the header and the read-only flag, and SyncColumns keeps
 * that list in step with the column count. Cell texts are stored sparsely, by row and then column.
 * Values come in through SetCellValue, which formats them for display or writes them blank or as a
 * fixed text. Values go out through ValidateCell, which checks the edited cell's raw text and then
 * either hands its binding to the current case edit or collects it during a paste. Typing is
 * tracked by an undo entry remembered when a cell is entered and pushed on the first key, and by a
 * copy of the text from before typing that Escape puts back. SetSizeGridGoed sizes the columns
 * from sample texts and lines up the bound labels and lines on the parent.
 */
#include "controls/KolSGrid32.h"

#include "base/MessageBox.h"
#include "base/ScopeGuard.h"
#include "base/ScopedOverride.h"
#include "base/StrTypes.h"
#include "base/StrTypesText.h"
#include "base/errors.h"
#include "base/wtAlg32.h"
#include "base/wtAlgAllCheck.h"
#include "base/wtAlgAllFormat.h"
#include "controls/KolSGrid32Popup.h"
#include "controls/KolSGrid32Rules.h"
#include "controls/VynLabel.h"
#include "controls/VynLijn.h"
#include "framework/CaseEdit.h"
#include "framework/VynMainLink.h"
#include "framework/wtAlg32VarList.h"
#include "gui/wtAlgAllDraw.h"
#include "gui/wtAlgAllForms.h"
#include "platform/Beep.h"
#include "platform/EventGuard.h"
#include "platform/Fonts.h"
#include "platform/QtText.h"
#include "platform/VynMessages.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace {

// ValidateCell asks this question when a period cell holds 0101-0101, outside a paste and only
// with AutoRecalc set.
constexpr std::string_view kOneDayQuestion = "U heeft een periode van maar 1 dag ingevuld. Is dat uw bedoeling?\r\n\r\n"
                                             "Het hele jaar vult u in als 01/01-31/12 (Ctrl+J)";

// For both text types a calculator result is appended to the cell, not put in its place.
bool isTextColumn(TvalType t) { return t == valTekst || t == valTekstMetAcc; }

// valPosInt .. valInt64: the header stands at the right.
bool isRightAlignedHeader(TvalType t) { return t >= valPosInt && t <= valInt64; }

// The sample text whose width gives a column its width.
std::string sampleText(const TColObject& column)
{
    // Fixed-format types use fixed samples. Text columns use TekenKars times 'x', and numbers use
    // '-' followed by TekenKars times '9', so TekenKars 3 gives "-999". A negative TekenKars
    // counts as 0, and a type at or beyond kValTypeCount throws.
    switch (column.Validatie()) {
    case val1KarStr:
        return "W";
    case valJN:
        return "Nee";
    case valTekst:
    case valTekstMetAcc:
        return std::string(static_cast<std::size_t>(std::max(column.TekenKars(), 0)), 'x');
    case valPeriode:
        return "00/00-00/00";
    case valDatum:
        return "00-00-00";
    case valDatumEE:
        return "00/00/0000";
    case valJaarStr:
        return "-0000";
    case valJaarInt:
        return "-9999";
    default:
        if (static_cast<int>(column.Validatie()) >= kValTypeCount)
            throw EVynFouten("Onbekende validatie in SetSizeGridGoed");
        return "-" + std::string(static_cast<std::size_t>(std::max(column.TekenKars(), 0)), '9');
    }
}

} // namespace

// Editing and the always-shown editor are switched on, the cell font is Courier New 9, and column
// objects are made for the initial column count.
TKolomGrid::TKolomGrid(QWidget* parent) : TVynDrawGrid(parent)
{
    SetOptions(Options() | goEditing | goAlwaysShowEditor);
    setFont(DrawingFont(QStringLiteral("Courier New"), 9));
    SyncColumns();
}

TKolomGrid::~TKolomGrid()
{
    // m_destroying is set first so that SetSizeGridGoed does nothing during teardown. Errors from
    // unbinding are shown in a message box and do not leave the destructor.
    m_destroying = true;
    try {
        unbindAlignedControls();
    } catch (const std::exception& e) {
        ShowMessageBox(std::string("Fout bij het sluiten van een invoertabel:\r\n") + e.what(), TMsgDlgType::mtError,
                       mbOK, 0);
    }
}

// Every label and line among the parent's children that is bound to this grid is detached (grid
// null, column -1), so none of them keeps pointing at this grid.
void TKolomGrid::unbindAlignedControls()
{
    QWidget* parent = parentWidget();
    if (parent == nullptr)
        return;
    for (QObject* child : parent->children()) {
        if (auto* label = qobject_cast<TCalcLabel*>(child); label != nullptr && label->KolomGrid() == this) {
            label->SetKolomGrid(nullptr);
            label->SetKolomNr(-1);
        }
        if (auto* line = qobject_cast<TVynLijn*>(child); line != nullptr && line->KolomGrid() == this) {
            line->SetKolomGrid(nullptr);
            line->SetKolomNr(-1);
        }
    }
}

void TKolomGrid::Loaded()
{
    // Columns are synced first because the read-only state, the tab stops, the headers and the
    // sizes all read the column list.
    SyncColumns();
    UpdateReadOnlyState();
    MoveToEditableColumn();
    WriteHeaders();
    SetSizeGridGoed();
}

// --- Columns ---

namespace {

void checkColumnIndex(int column, std::size_t count)
{
    // Any index outside 0..count-1 throws RangeError with the index in its message.
    if (column < 0 || static_cast<std::size_t>(column) >= count)
        throw RangeError("Lijstindex valt buiten de grenzen (" + std::to_string(column) + ")");
}

} // namespace

TColObject& TKolomGrid::Column(int column)
{
    checkColumnIndex(column, m_columns.size());
    return *m_columns[static_cast<std::size_t>(column)];
}

const TColObject& TKolomGrid::Column(int column) const
{
    checkColumnIndex(column, m_columns.size());
    return *m_columns[static_cast<std::size_t>(column)];
}

void TKolomGrid::SyncColumns()
{
    // The list is resized to the model's column count: shrinking destroys the objects at the end,
    // and existing objects keep their settings. Each new object gets its index and a
    // ReadonlyChanged callback that calls back into this grid.
    const auto count = static_cast<std::size_t>(TVynGridModel::KolomCount());
    if (m_columns.size() > count)
        m_columns.resize(count);
    while (m_columns.size() < count) {
        auto column = std::make_unique<TColObject>(static_cast<int>(m_columns.size()));
        column->ReadonlyChanged = [this](TColObject& c) { columnReadonlyChanged(c); };
        m_columns.push_back(std::move(column));
    }
}

void TKolomGrid::columnReadonlyChanged(TColObject& column)
{
    // A read-only column stops being a tab stop; indexes beyond ColCount only update the grid
    // state.
    if (column.ColumnIndex() < ColCount())
        SetTabStop(column.ColumnIndex(), !column.Readonly());
    UpdateReadOnlyState();
    viewport()->update();
}

void TKolomGrid::UpdateReadOnlyState()
{
    // Until the columns are synced, nothing changes. Otherwise the grid is read-only when every
    // data column is; with no data columns the result stays true.
    if (static_cast<int>(m_columns.size()) != TVynGridModel::KolomCount())
        return;
    bool all = true;
    for (int c = FixedCols(); c < ColCount(); ++c)
        all = all && IsColumnReadOnly(c);
    SetGridReadOnly(all);
}

void TKolomGrid::MoveToEditableColumn()
{
    // When the current column is not a tab stop, the first data column that is becomes current, or
    // the last column when none is. The anchor moves along, without scrolling.
    if (GridReadOnly() || TabStop(Current().X))
        return;
    int target = ColCount() - 1;
    for (int c = FixedCols(); c < ColCount(); ++c) {
        if (TabStop(c)) {
            target = c;
            break;
        }
    }
    MoveCurrent(target, Current().Y, true, false);
}

bool TKolomGrid::IsColumnReadOnly(int column) const
{
    // A read-only form makes every column read-only, fixed ones included. Indexes outside the list
    // are never read-only.
    if (m_formReadOnly)
        return true;
    return column >= 0 && column < static_cast<int>(m_columns.size()) && Column(column).Readonly();
}

void TKolomGrid::SetFormReadOnly(bool on)
{
    // While NegeerAlleenLezen is set, changes of form read-only are ignored. Otherwise every
    // column's tab stop is set again from its read-only state.
    if (m_negeerAlleenLezen || on == m_formReadOnly)
        return;
    m_formReadOnly = on;
    for (int c = 0; c < ColCount(); ++c)
        SetTabStop(c, !IsColumnReadOnly(c));
    UpdateReadOnlyState();
    viewport()->update();
}

void TKolomGrid::SetNegeerAlleenLezen(bool on)
{
    // Read-only is cleared before the flag is stored, because once the flag is set,
    // SetFormReadOnly(false) would be ignored.
    if (on)
        SetFormReadOnly(false);
    m_negeerAlleenLezen = on;
}

void TKolomGrid::SetDecimalen(std::uint8_t value)
{
    // The value is stored, and the message box is shown on every call.
    m_decimalen = value;
    ShowMessageBox("Fout in " + Cp1252FromQt(objectName()) +
                       ": Decimalen mag geen waarde meer bevatten.\r\n"
                       "Decimalen zijn nu een property van een kolom! Verwijder waarde uit DFM!",
                   TMsgDlgType::mtCustom, mbOK, 0);
}

bool TKolomGrid::IsNumericColumn(TvalType& type) const
{
    const int column = Current().X;
    // type is written only when the current column is in range; otherwise the call answers false
    // and leaves type as it was.
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        return false;
    type = Column(column).Validatie();
    return IsGridNumeric(type);
}

void TKolomGrid::SetKopRegel(std::int32_t column, std::string_view text)
{
    // The header is written only when it differs from the current one.
    if (Column(column).KopRegel() != text)
        Column(column).SetKopRegel(text);
}

// --- Cells ---

std::string TKolomGrid::Cells(int column, int row) const
{
    // A missing row or column reads as empty, and no entry is created, unlike SetCells, which
    // creates entries through operator[].
    const auto r = m_cells.find(row);
    if (r == m_cells.end())
        return {};
    const auto c = r->second.find(column);
    return c == r->second.end() ? std::string() : c->second;
}

void TKolomGrid::SetCells(int column, int row, std::string_view text)
{
    // A recalculation writes every bound cell back, some twice (a figure, then the page's own text): only a cell
    // whose text differs from the one on screen once the writing is over is painted again, and only that cell
    // when it is on screen (each cell is drawn clipped to its own rectangle).
    if (std::string& cell = m_cells[row][column]; cell != text) {
        // try_emplace keeps the text shown before the first change since the last repaint. Only
        // the first entry queues a repaintChangedCells call; later changes are handled by that
        // same call. Text "12" changed to "" and back to "12" in one pass is then skipped as
        // unchanged.
        if (m_unpainted.try_emplace({column, row}, cell).second && m_unpainted.size() == 1)
            QMetaObject::invokeMethod(
                this, [this] { repaintChangedCells({}); }, Qt::QueuedConnection);
        cell = std::string(text);
    }
    TVynInplaceEdit* editor = InplaceEditor();
    // The editor showing the current cell takes the new text unless the change came from the
    // editor itself (m_editUpdate > 0 inside SetEditText).
    if (TGridCoord{column, row} == Current() && m_editUpdate == 0 && editor != nullptr && EditorShown()) {
        const QString shown = QtFromCp1252(text);
        if (editor->text() != shown) {
            // A cell whose whole text was selected (just entered) stays so: typing still replaces it.
            const bool whole = editor->text().isEmpty() || editor->selectedText() == editor->text();
            editor->setText(shown);
            if (whole)
                editor->selectAll();
        }
    }
}

void TKolomGrid::repaintChangedCells(const QRegion& painting)
{
    // The map is emptied before the walk, so SetCells calls made during it queue anew. Cells back
    // at their shown text are skipped. A cell that is not visible updates the whole viewport, and
    // cells already inside the region being painted are not requested again.
    const std::map<std::pair<int, int>, std::string> unpainted = std::exchange(m_unpainted, {});
    for (const auto& [coord, shown] : unpainted) {
        const auto [column, row] = coord;
        if (Cells(column, row) == shown)
            continue;
        const TGridRectPx r = CellRect(column, row);
        if (r.IsEmpty())
            viewport()->update();
        else if (const QRect rect(r.Left, r.Top, r.Width, r.Height); !painting.contains(rect))
            viewport()->update(rect);
    }
}

void TKolomGrid::BeforePaint(const QRegion& region)
{
    // The region about to be painted is passed on, so changed cells inside it need no extra
    // update.
    if (!m_unpainted.empty())
        repaintChangedCells(region);
}

void TKolomGrid::SetEditText(int column, int row, const std::string& text)
{
    // The counter keeps SetCells from writing back into the editor, and ScopeExit lowers it again
    // even when SetCells throws.
    ++m_editUpdate;
    const ScopeExit done([this] { --m_editUpdate; });
    if (Cells(column, row) != text)
        SetCells(column, row, text);
}

void TKolomGrid::ColumnMoved(int from, int to)
{
    // Each row's columns are renumbered the way the move shifts them. Moving column 1 to 3 maps
    // 1→3, 2→1 and 3→2, while 0 and 4 stay put.
    for (auto& [row, cells] : m_cells) {
        std::map<int, std::string> moved;
        for (auto& [column, text] : cells) {
            int target = column;
            if (column == from)
                target = to;
            else if (from < to && column > from && column <= to)
                target = column - 1;
            else if (to < from && column >= to && column < from)
                target = column + 1;
            moved[target] = std::move(text);
        }
        cells = std::move(moved);
    }
    viewport()->update();
}

void TKolomGrid::RowMoved(int from, int to)
{
    // Rows are renumbered in the same way: moving row 4 to 1 maps 4→1, 1→2, 2→3 and 3→4.
    std::map<int, std::map<int, std::string>> moved;
    for (auto& [row, cells] : m_cells) {
        int target = row;
        if (row == from)
            target = to;
        else if (from < to && row > from && row <= to)
            target = row - 1;
        else if (to < from && row >= to && row < from)
            target = row + 1;
        moved[target] = std::move(cells);
    }
    m_cells = std::move(moved);
    viewport()->update();
}

std::int32_t TKolomGrid::CellItemNr(std::int32_t column, std::int32_t row) const
{
    // Vertical numbering adds the data row and the offset to the column's item base; otherwise
    // CellItemNrHorz numbers the cell across the column count.
    if (m_nummerStyle == nsVert)
        return add32(add32(Column(column).ItemBase(), row), m_itemOffset);
    return CellItemNrHorz(column, row, TVynGridModel::KolomCount(), m_itemOffset);
}

void TKolomGrid::GetCurrentCell(std::int32_t& column, std::int32_t& row) const
{
    column = Current().X;
    // The row is given as a data row: the grid row minus the fixed rows.
    row = Current().Y - FixedRows();
}

void TKolomGrid::GetCellValue(std::int32_t column, std::int32_t row, TWaardeRec& value)
{
    const TColObject& c = Column(column);
    // The cell text is parsed by the column's type and decimals; row counts data rows.
    StringToType(Cells(column, row + FixedRows()), c.Validatie(), c.Decs(), value);
}

std::string TKolomGrid::displayText(const TColObject& column, std::string_view raw) const
{
    return FormatValueText(raw, column.DisplayNul(), column.Decs(), column.Validatie(), column.CellWidthChars(),
                           column.ValutaDisp() != vdGeen, column.ShownCurrency());
}

void TKolomGrid::SetCellValue(std::int32_t column, std::int32_t row, const TWaardeRec& value)
{
    const TColObject& c = Column(column);
    // The value's type is checked against the column before anything is written.
    if (!ValueFitsType(value.ValType, c.Validatie()))
        throw EGridFout("Type fout bij het brengen van waarden naar scherm.");
    // A value written over the cell being typed in ends the typing.
    if (m_beforeTyping && m_beforeTyping->first == TGridCoord{column, row + FixedRows()})
        m_beforeTyping.reset();
    // A row, column or cell marked as shown empty is written blank, which wins over a fixed column
    // text. A fixed column text in turn replaces the formatted value.
    const bool shownEmpty =
        m_emptyRows.contains(row) || m_emptyColumns.contains(column) || m_emptyCells.contains({column, row});
    if (const auto fixed = m_columnTexts.find(column); fixed != m_columnTexts.end() && !shownEmpty)
        SetCells(column, row + FixedRows(), fixed->second);
    else
        SetCells(column, row + FixedRows(),
                 shownEmpty ? std::string() : displayText(c, MaakTypeToStr(value, c.Decs())));
    // A value written back enters no cell: the cell being edited keeps its undo base and, when it is the one
    // written, shows its text for editing again.
    if (HasGridFocus()) {
        // With the focus on the grid, the undo base for the current cell is remembered again
        // (unchanged when one is already pending for it). When the written cell is the current
        // one, UM_STRIPCELL is posted so that its text returns to the stripped editing form.
        RememberPendingUndo(Current().X, Current().Y);
        if (Current() == TGridCoord{column, row + FixedRows()})
            PostVynMessage(this, UM_STRIPCELL, GridIndex(), 0);
    }
}

void TKolomGrid::writeCell(QWidget& grid, std::int32_t column, std::int32_t row, const TWaardeRec& value)
{
    // This callback takes a plain QWidget, which must be a TKolomGrid.
    static_cast<TKolomGrid&>(grid).SetCellValue(column, row, value);
}

void TKolomGrid::SetRowShownEmpty(int dataRow, bool empty)
{
    // These sets take data rows and act only on values written afterwards; text already in the
    // cells stays.
    if (empty)
        m_emptyRows.insert(dataRow);
    else
        m_emptyRows.erase(dataRow);
}

void TKolomGrid::SetCellShownEmpty(int column, int dataRow, bool empty)
{
    if (empty)
        m_emptyCells.insert({column, dataRow});
    else
        m_emptyCells.erase({column, dataRow});
}

void TKolomGrid::SetColumnShownEmpty(int column, bool empty)
{
    if (empty)
        m_emptyColumns.insert(column);
    else
        m_emptyColumns.erase(column);
}

void TKolomGrid::SetColumnShownText(int column, std::optional<std::string> text)
{
    // std::nullopt removes the column's fixed text.
    if (text)
        m_columnTexts[column] = std::move(*text);
    else
        m_columnTexts.erase(column);
}

void TKolomGrid::SetCellInt(int column, int row, std::int32_t value)
{
    SetCellValue(column, row, TWaardeRec::OfInt(valInt, value));
}

void TKolomGrid::SetCellKar(int column, int row, std::string_view text)
{
    SetCellValue(column, row, TWaardeRec::OfText(val1KarStr, text));
}

void TKolomGrid::SetCellText(int column, int row, std::string_view text)
{
    // A column with accented text keeps that type; every other column gets valTekst, which
    // ValueFitsType then checks.
    const TvalType type = Column(column).Validatie() == valTekstMetAcc ? valTekstMetAcc : valTekst;
    SetCellValue(column, row, TWaardeRec::OfText(type, text));
}

std::string TKolomGrid::GetCellString(int column, int row)
{
    TWaardeRec value;
    GetCellValue(column, row, value);
    // Only text, period, date and year-string values give a string; every other type throws.
    switch (value.ValType) {
    case valTekst:
    case valPeriode:
    case valDatum:
    case valDatumEE:
    case valJaarStr:
    case valTekstMetAcc:
        return std::string(value.Tekst.view());
    default:
        throw EGridFout("Type fout bij het halen van string-waarde van scherm.");
    }
}

// --- Pipeline ---

TGridCellRef TKolomGrid::MakeCellRef() const
{
    const TGridCoord e = EditedCell();
    const int dataRow = e.Y - FixedRows();
    // Without a valid edited cell (column outside the list, fixed row, or row past the end), the
    // reference carries kNoValidCell.
    if (e.X < 0 || e.X >= static_cast<int>(m_columns.size()) || dataRow < 0 || e.Y >= RowCount()) {
        TGridCellRef ref;
        ref.WParam = TGridCellRef::kNoValidCell;
        return ref;
    }
    return TGridCellRef::Make(GridIndex(), e.X, dataRow, CellItemNr(e.X, dataRow));
}

int TKolomGrid::ValidateCell(int nextColumn, int nextRow)
{
    const TGridCoord e = EditedCell();
    // These cases accept without checking: layout under way, no edited cell, a fixed row, a grid
    // that cannot be entered, a read-only column.
    if (m_layoutBusy || e.X < 0 || e.X >= static_cast<int>(m_columns.size()) || e.Y < FixedRows() ||
        e.Y >= RowCount() || !CanEnterGrid() || Column(e.X).Readonly())
        return 0;
    const TColObject& column = Column(e.X);
    // The raw text is the cell stripped for its column, and checking it writes any message to
    // m_message.
    const std::string raw = StripString(Cells(e.X, e.Y), column);
    int result = CheckCellText(raw, column, m_message);
    // No question during a paste: it asks nothing and commits its cells at the end.
    if (result == 0 && column.Validatie() == valPeriode && raw == "0101-0101" && AutoRecalc &&
        m_pasteValues == nullptr) {
        // "No" puts the focus back on the edited cell and refuses the cell with kCheckBadPeriod.
        if (ShowMessageBox(kOneDayQuestion, TMsgDlgType::mtConfirmation, mbYes | mbNo, 0) == mrNo) {
            FocusBoundCell(this, MakeCellRef());
            return kCheckBadPeriod;
        }
    }
    // OnExitField can allow or veto. A veto of an otherwise valid cell gets kCheckExtraValidation
    // with its standard message.
    bool canExit = result == 0;
    if (OnExitField)
        OnExitField(*this, raw, canExit);
    if (!canExit) {
        if (result == 0) {
            result = kCheckExtraValidation;
            m_message = std::string(CheckMessages[kCheckExtraValidation]) + "\r\n";
        }
        ShowMessageBox(m_message, TMsgDlgType::mtWarning, mbOK, 0);
        FocusBoundCell(this, MakeCellRef());
        return result;
    }
    result = 0;
    m_beforeTyping.reset(); // taken: Escape has nothing to put back
    // The binding reads the cell: it holds the raw text, so 12,345 with two decimals binds 12,34.
    if (Cells(e.X, e.Y) != raw)
        SetCells(e.X, e.Y, raw);
    const int dataRow = e.Y - FixedRows();
    // Only bound cells go on to the binding; their value is read back from the cell.
    if (const TBinding binding = CellBinding(this, e.X, dataRow)) {
        TBindingValue value{binding, {}};
        GetCellValue(e.X, dataRow, value.Value);
        // During a paste the values are collected for one commit at the end, and no undo is
        // touched.
        if (m_pasteValues != nullptr) {
            m_pasteValues->push_back(std::move(value));
        } else {
            // The rollback rewrites the cell, which remembers its text anew: what the typing pushed is known now.
            const bool typingPushed = m_typingUndoPushed;
            const TGridCoord typedCell = m_pendingCell;
            // When Apply throws, the error is shown and the result stays Unchanged, so the cell is
            // still accepted.
            TEditResult edit = TEditResult::Unchanged;
            try {
                // Queued behind a running recalculation: the typing's entry goes when the edit does not land.
                edit = CurrentCaseEdit().Apply(
                    {value}, [grid = QPointer<TKolomGrid>(this), typingPushed, typedCell](bool landed) {
                        if (!landed && typingPushed && grid != nullptr)
                            grid->dropTypingUndo(typedCell);
                    });
            } catch (const std::exception& error) {
                ErrorMessage(error.what(), TMsgDlgType::mtError, mbOK, false, 0);
            }
            if (edit == TEditResult::Refused) {
                // The edit put the case and the cell back and said why; its undo entry goes too.
                if (typingPushed)
                    dropTypingUndo(typedCell);
                FocusBoundCell(this, MakeCellRef());
                return kCheckExtraValidation;
            }
            // The edit landed or was queued: the typing's undo entry stays, and the flag is
            // cleared so that later checks do not take the entry as this typing's.
            m_typingUndoPushed = false;
        }
    }
    // The recalculation may have rewritten the cell: read it again.
    SetCells(e.X, e.Y, displayText(column, StripString(Cells(e.X, e.Y), column)));
    // The cell being moved to shows its stripped text, ready for editing.
    if (nextColumn >= 0 && nextColumn < static_cast<int>(m_columns.size()) && nextRow >= 0 && nextRow < RowCount())
        SetCells(nextColumn, nextRow, StripString(Cells(nextColumn, nextRow), Column(nextColumn)));
    return result;
}

bool TKolomGrid::CommitCell()
{
    // A grid that cannot be entered never holds the user back.
    const bool accepted = ValidateCell(-1, -1) == 0 || !CanEnterGrid();
    // ValidateCell left the display form in the cell, so the current cell is stripped again for
    // editing.
    const TGridCoord c = Current();
    if (c.X >= 0 && c.X < static_cast<int>(m_columns.size()) && c.Y >= 0)
        SetCells(c.X, c.Y, StripString(Cells(c.X, c.Y), Column(c.X)));
    return accepted;
}

bool TKolomGrid::IgnoreMouseDown(int x, int y)
{
    // A click on a column that is not a tab stop, or on an inactive grid, beeps and is swallowed.
    // A click outside the cells on an active grid goes through.
    const TGridCoord cell = CellAt(x, y);
    if ((cell.X >= 0 && !TabStop(cell.X)) || !Actief()) {
        MessageBeep();
        // A figure of an input grid that takes no input (a computed column): the typing after the click goes
        // nowhere rather than into the cell that had the caret.
        if (Actief() && !GridReadOnly() && cell.X >= FixedCols() && cell.Y >= FixedRows())
            HoldTyping();
        return true;
    }
    return false;
}

void TKolomGrid::DoEnter()
{
    // On entry the undo base of the current cell is remembered, and the grid takes Tab itself
    // (goTabs).
    RememberPendingUndo(Current().X, Current().Y);
    SendControlEntered(this);
    SetOptions(Options() | goTabs);
    if (FocusDirection != kFocusNone) {
        // Entering forward aims at the first data row, backward at the last one, and otherwise at
        // the current row.
        const int dataRow = FocusDirection == kFocusForward    ? 0
                            : FocusDirection == kFocusBackward ? TVynGridModel::RijCount() - 1
                                                               : Current().Y - FixedRows();
        // The target is packed as column + 256 * data row: data row 2 with one fixed column gives
        // 513.
        PostVynMessage(this, UM_GOTOCELL, GridIndex(), FixedCols() + 256 * dataRow);
    }
    // The direction is cleared only when the grid can take input.
    if (Actief() && !GridReadOnly())
        FocusDirection = kFocusNone;
    PostVynMessage(this, UM_STRIPCELL, GridIndex(), 0);
}

bool TKolomGrid::EditorKeyPress(char& ch)
{
    const TGridCoord cell = Current();
    // For a column outside the list the key is taken as it is.
    if (cell.X < 0 || cell.X >= static_cast<int>(m_columns.size()))
        return true;
    TVynInplaceEdit* editor = InplaceEditor();
    std::string text = editor != nullptr ? Cp1252FromQt(editor->text()) : Cells(cell.X, cell.Y);
    // The filter sees the text without the selection, since the key replaces it: "1234" with "23"
    // selected is filtered as "14".
    if (editor != nullptr && editor->hasSelectedText()) {
        const QString t = editor->text();
        text = Cp1252FromQt(t.left(editor->selectionStart()) + t.mid(editor->selectionEnd()));
    }
    const TKeyFilterResult r = FilterCellKey(ch, Column(cell.X), text);
    if (r.Beep)
        MessageBeep();
    // A full cell shows a hint under the cell instead of a message box, and the key is dropped.
    if (r.Full) {
        // Ctrl+A selects the text of a one-cell grid only; elsewhere it opens the block dialog.
        showFullHint(r.Message + (RijCount() > 1 || KolomCount() > 1
                                      ? "\nSelecteer de tekst (Shift+Home) of wis tekens (Backspace) om hem te "
                                        "vervangen."
                                      : "\nSelecteer de tekst (Ctrl+A) om hem te vervangen."));
        return false;
    }
    if (!r.Message.empty()) {
        ShowMessageBox(r.Message, TMsgDlgType::mtWarning, mbOK, 0);
        return false;
    }
    // A key the filter keeps first deletes the selection it replaces.
    if (r.Key != 0 && editor != nullptr && editor->hasSelectedText())
        editor->del();
    // The filter can rewrite the whole text; it goes into the editor when there is one, else into
    // the cell.
    if (r.ReplaceCell) {
        if (editor != nullptr)
            editor->setText(QtFromCp1252(r.CellText));
        else
            SetCells(cell.X, cell.Y, r.CellText);
    }
    ch = r.Key;
    // Tab (9), Enter (13) and Escape (27) are not typing; any other key that is kept pushes the
    // pending undo before it changes the cell.
    if (ch != 0 && ch != 9 && ch != 13 && ch != 27)
        PushPendingUndo();
    return ch != 0;
}

void TKolomGrid::DoExit() { hideFullHint(); }

void TKolomGrid::showFullHint(const std::string& text)
{
    // The hint is made once, on first use; a single-shot timer hides it after 6000 ms.
    if (m_fullHint == nullptr) {
        // A tip window of its own: it takes neither the focus nor the keys, and leaves with the grid.
        m_fullHint = new QLabel(this, Qt::ToolTip);
        m_fullHint->setObjectName(QStringLiteral("VolMelding"));
        m_fullHint->setTextFormat(Qt::PlainText);
        m_fullHint->setAttribute(Qt::WA_ShowWithoutActivating);
        m_fullHint->setPalette(QToolTip::palette());
        m_fullHint->setFont(QToolTip::font());
        m_fullHint->setAutoFillBackground(true);
        m_fullHint->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_fullHint->setMargin(3);
        m_fullHintTimer = new QTimer(this);
        m_fullHintTimer->setSingleShot(true);
        m_fullHintTimer->setInterval(6000);
        connect(m_fullHintTimer, &QTimer::timeout, this, [this] { hideFullHint(); });
    }
    m_fullHint->setText(QtFromCp1252(text));
    m_fullHint->adjustSize();
    // Under the cell being typed in.
    const QWidget* anchor = InplaceEditor() != nullptr && InplaceEditor()->isVisible()
                                ? static_cast<const QWidget*>(InplaceEditor())
                                : static_cast<const QWidget*>(this);
    // The hint sits 2 px below the editor, or below the grid when the editor is hidden.
    QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height() + 2));
    // Whole on the screen, however near its right edge the cell stands.
    if (const QScreen* screen = anchor->screen()) {
        const QRect room = screen->availableGeometry();
        // x is clamped so that the hint fits on the screen: right edge 1919, hint 300 wide and x
        // 1800 gives 1620.
        at.setX(std::max(room.left(), std::min(at.x(), room.right() + 1 - m_fullHint->width())));
    }
    m_fullHint->move(at);
    m_fullHint->show();
    m_fullHint->raise();
    m_fullHintTimer->start();
}

void TKolomGrid::hideFullHint()
{
    if (m_fullHint != nullptr)
        m_fullHint->hide();
    if (m_fullHintTimer != nullptr)
        m_fullHintTimer->stop();
}

bool TKolomGrid::OpenCalculator(char key, const std::string& text)
{
    const CalculatorHook& calculator = CurrentCalculatorHook();
    // Without a calculator hook the key is not handled; the text is trimmed before it is passed
    // on.
    if (!calculator)
        return false;
    return calculator(window(), this, key, Trim(text));
}

bool TKolomGrid::HandleGridMessage(int message, qintptr wParam, qintptr lParam)
{
    const TGridCoord c = Current();
    const bool validCell = c.X >= 0 && c.X < static_cast<int>(m_columns.size());
    switch (message) {
    case UM_STRIPCELL:
        // The message is taken for any grid index, but only this grid's index with an editable
        // current column strips the cell.
        if (wParam == GridIndex() && validCell && !Column(c.X).Readonly())
            SetCells(c.X, c.Y, StripString(Cells(c.X, c.Y), Column(c.X)));
        return true;
    case UM_CALCRESULT:
        if (!validCell)
            return true;
        // The pending undo is pushed before the cell changes. Text columns get the result appended
        // and numeric columns get it stripped; other types keep their text. The cell is committed
        // in every case.
        PushPendingUndo();
        if (isTextColumn(Column(c.X).Validatie()))
            SetCells(c.X, c.Y, Cells(c.X, c.Y) + WindowData().CalculatorResult());
        else if (IsGridNumeric(Column(c.X).Validatie()))
            SetCells(c.X, c.Y, StripString(WindowData().CalculatorResult(), Column(c.X)));
        CommitCell();
        return true;
    default:
        return TVynDrawGrid::HandleGridMessage(message, wParam, lParam);
    }
}

TKolomPopUp* TKolomGrid::PopUp()
{
    // The popup is made on first use and kept.
    if (m_popup == nullptr)
        m_popup = new TKolomPopUp(*this);
    return m_popup;
}

bool TKolomGrid::GridCommandKey(const QKeyEvent& event, bool run)
{
    // Keys without a popup item are not handled; with run false the call only answers whether the
    // key belongs to the popup.
    const int item = PopupItemOfKey(event);
    if (item < 0)
        return false;
    if (run)
        RunPopupKey(*this, item);
    return true;
}

bool TKolomGrid::SelectCell(int column, int row)
{
    // The undo base of the cell about to be entered is remembered before the base decides on the
    // move.
    RememberPendingUndo(column, row);
    return TVynDrawGrid::SelectCell(column, row);
}

// --- Pending undo ---

void TKolomGrid::RememberPendingUndo(int column, int row)
{
    // A cell already pending is kept as it is. An empty cell remembers nothing, so typing into it
    // adds no undo entry. The entry's text ends in "\r\n".
    if (m_pendingValid && m_pendingCell == TGridCoord{column, row})
        return;
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        return;
    const std::string text = Cells(column, row);
    if (::IsCellEmpty(text, Column(column)))
        return;
    m_pendingCell = {column, row};
    m_pendingText = text + "\r\n";
    m_pendingValid = true;
    m_typingUndoPushed = false;
}

void TKolomGrid::PushPendingUndo()
{
    // The entry is pushed only for the current cell and only once, so later keys push nothing.
    // Without a binding list the pending entry is dropped without being pushed.
    if (!m_pendingValid || !(m_pendingCell == Current()))
        return;
    if (TVarList* list = BindingListOf(this)) {
        list->UndoList().Add(TUndoRec{this, m_pendingCell.X, m_pendingCell.Y, m_pendingText});
        m_typingUndoPushed = true;
    }
    m_pendingValid = false;
}

void TKolomGrid::dropTypingUndo(TGridCoord cell)
{
    TVarList* list = BindingListOf(this);
    const TUndoRec* last = list != nullptr ? list->UndoList().Last() : nullptr;
    // Only an entry that is the last one and belongs to this grid's cell is popped; otherwise the
    // list stays as it is.
    if (last == nullptr || last->Grid.data() != this || last->Column != cell.X || last->Row != cell.Y)
        return;
    TUndoRec entry;
    list->UndoList().Pop(entry);
    m_typingUndoPushed = false;
    // The cell holds its former text again: the next typing pushes the entry anew.
    m_pendingCell = cell;
    m_pendingText = entry.Texts;
    m_pendingValid = true;
}

// --- Typed text not taken yet ---

void TKolomGrid::BeforeEditorKey()
{
    // Every key ends what a full cell said; one the cell cannot take says it again.
    hideFullHint();
    const TGridCoord c = Current();
    // The copy is taken on the first key in a cell; later keys in the same cell keep the text from
    // before the typing.
    if (c.X < 0 || c.X >= static_cast<int>(m_columns.size()) || (m_beforeTyping && m_beforeTyping->first == c))
        return;
    m_beforeTyping.emplace(c, Cells(c.X, c.Y));
}

bool TKolomGrid::RevertPendingInput()
{
    hideFullHint();
    const TGridCoord c = Current();
    // When nothing was saved for this cell, nothing is restored. Stripped forms are compared, so
    // only a real change is put back, and the editor shows it fully selected.
    if (!m_beforeTyping || !(m_beforeTyping->first == c) || c.X >= static_cast<int>(m_columns.size()))
        return false;
    const std::string before = StripString(m_beforeTyping->second, Column(c.X));
    m_beforeTyping.reset();
    if (StripString(Cells(c.X, c.Y), Column(c.X)) == before)
        return false;
    SetCells(c.X, c.Y, before);
    if (TVynInplaceEdit* editor = InplaceEditor(); editor != nullptr && EditorShown()) {
        editor->setText(QtFromCp1252(before));
        editor->selectAll();
    }
    return true;
}

// --- Layout and drawing ---

void TKolomGrid::WriteHeaders()
{
    // Headers are written to row 0 only. Numeric types are right-aligned to TekenKars + 1
    // characters, so TekenKars 5 gives 6.
    if (FixedRows() <= 0)
        return;
    for (int c = 0; c < static_cast<int>(m_columns.size()); ++c) {
        const TColObject& column = Column(c);
        std::string text = Trim(column.KopRegel());
        if (isRightAlignedHeader(column.Validatie()))
            text = AlignRight(text, column.TekenKars() + 1);
        m_cells[0][c] = text;
    }
    viewport()->update();
}

QSize TKolomGrid::sizeHint() const { return m_sizeHint.isValid() ? m_sizeHint : TVynDrawGrid::sizeHint(); }

void TKolomGrid::SetSizeGridGoed()
{
    if (m_destroying)
        return;
    // While the layout runs, ValidateCell accepts every cell; ScopedOverride puts the flag back on
    // exit, also on an exception.
    const ScopedOverride<bool> busy(m_layoutBusy, true);
    try {
        SyncColumns();
        WriteHeaders();
        const int lw = GridLineWidth();
        // x starts past the left line when columns are shown, and adds each shown column and its
        // right line.
        int x = KolomCountShow() > 0 ? lw : 0;
        const QFont cellFont = font();
        const QFont fixedFont = FixedFont();
        for (int c = 0; c < static_cast<int>(m_columns.size()); ++c) {
            const TColObject& column = Column(c);
            // The width is the wider of the sample in the cell font and the header in the fixed
            // font, plus a line and a margin on each side, plus any extra. A 40 px sample, a 30 px
            // header, lw 1 and margin 2 give 46.
            int width = MeasuredAdvance(cellFont, QtFromCp1252(sampleText(column)));
            if (!column.KopRegel().empty())
                width = std::max(width, MeasuredAdvance(fixedFont, QtFromCp1252(column.KopRegel())));
            width += 2 * (lw + m_textMarge);
            if (HasExtraColumnWidth(c, -1))
                width += ExtraColumnWidth();
            SetColWidth(c, width);
            // Only shown columns add to the width, and the labels of those columns are placed from
            // the grid's x.
            if (c < KolomCountShow()) {
                AlignCalcLabels(c, this->x() + x, width);
                x += width + lw;
            }
        }
        // There is one more line than shown rows, plus 1, gaps between the shown rows, and the row
        // heights. Three rows of 17 with lw 1 and no gap give 4 + 1 + 51 = 56.
        int height = lw * (GridRowsShow() + 1) + 1 + std::max(0, GridRowsShow() - 1) * RowGapExtent();
        for (int r = 0; r < GridRowsShow(); ++r)
            height += RowHeight(r);
        UpdateScrollBars();
        const int scrollExtent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        const bool vertical = ScrollBarsValue() == TScrollBars::Vertical || ScrollBarsValue() == TScrollBars::Both;
        const bool horizontal = ScrollBarsValue() == TScrollBars::Horizontal || ScrollBarsValue() == TScrollBars::Both;
        // The viewport gets the cell area; the size hint adds the scroll bars, and the fixed size
        // policy keeps the grid at that hint.
        SetViewportSize(x, height);
        if (vertical)
            x += scrollExtent;
        if (horizontal)
            height += scrollExtent;
        m_sizeHint = QSize(x, height);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        updateGeometry();
        resize(m_sizeHint);
    } catch (const std::exception& e) {
        ShowMessageBox(std::string("Fout bij het schikken van een invoertabel:\n\r") + e.what(), TMsgDlgType::mtError,
                       mbOK, 0);
    }
}

void TKolomGrid::AlignCalcLabels(int column, int left, int width)
{
    QWidget* parent = parentWidget();
    if (parent == nullptr)
        return;
    try {
        const TColObject& col = Column(column);
        const int lw = GridLineWidth();
        const int w = width - lw;
        for (QObject* child : parent->children()) {
            if (auto* label = qobject_cast<TCalcLabel*>(child);
                label != nullptr && label->KolomGrid() == this && label->KolomNr() == column) {
                // Labels take the column's type and length. Other labels stretch over the column;
                // numeric ones take its currency and decimals, are sized unless AutoSize, and end
                // at the column's right.
                label->SetHetType(col.Validatie());
                label->SetMaxLength(col.EffectiveMaxKars());
                if (!IsGridNumeric(label->HetType())) {
                    label->setGeometry(left, label->y(), w, label->height());
                } else {
                    label->SetValutaDisp(col.ValutaDisp());
                    label->SetValutaStr(col.ShownCurrency());
                    label->SetDecimalen(col.Decs());
                    label->setFont(font());
                    if (!label->AutoSize())
                        label->resize(w, label->height());
                    label->SetEind(left + w);
                }
            }
            if (auto* line = qobject_cast<TVynLijn*>(child);
                line != nullptr && line->KolomGrid() == this && line->KolomNr() == column)
                line->setGeometry(left + m_textMarge, line->y(), w - 2 * m_textMarge, line->LineHeight());
        }
    } catch (const std::exception& e) {
        ShowMessageBox(std::string("Fout bij het schikken van de uitkomsten:\r\n") + e.what(), TMsgDlgType::mtError,
                       mbOK, 0);
    }
}

void TKolomGrid::DrawCell(int column, int row, const QRect& rect, TGridDrawState, QPainter& painter)
{
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        return;
    const TColObject& col = Column(column);
    // Header rows are drawn without a currency.
    const TValutaDisp display = row < FixedRows() ? vdGeen : col.ValutaDisp();
    DrawTypedValue(Cells(column, row), rect, painter, col.ValutaStr(), display, col.Validatie(), 2, m_textMarge,
                   &cellText(column, row));
}

TypedValueCache& TKolomGrid::cellText(int column, int row)
{
    // The key puts the row in the high 32 bits and the column in the low ones: row 2, column 3
    // gives 0x0000000200000003.
    const std::uint64_t key =
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(row)) << 32U) | static_cast<std::uint32_t>(column);
    if (const auto kept = m_cellTexts.find(key); kept != m_cellTexts.end())
        return kept->second;
    // A new cell when as many are kept as the grid has: some are of rows or columns that went, all are forgotten.
    const auto cells =
        static_cast<std::size_t>(std::max(ColCount(), 0)) * static_cast<std::size_t>(std::max(RowCount(), 0));
    // Once the cache holds ColCount * RowCount entries it is cleared whole; the reference returned
    // stays good only until the next clear.
    if (m_cellTexts.size() >= cells)
        m_cellTexts.clear();
    return m_cellTexts[key];
}
