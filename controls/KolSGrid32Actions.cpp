// The typed grid's clipboard, undo and row operations: every change of cells goes through PasteText.
#include "base/MessageBox.h"
#include "base/ScopeGuard.h"
#include "base/ScopedOverride.h"
#include "base/StrTypes.h"
#include "base/StrTypesText.h"
#include "base/errors.h"
#include "base/wtAlg32.h"
#include "base/wtAlgAllCheck.h"
#include "base/wtAlgAllFormat.h"
#include "controls/GridDialogs.h"
#include "controls/KolSGrid32.h"
#include "controls/KolSGrid32Popup.h"
#include "controls/KolSGrid32Rules.h"
#include "framework/wtAlg32VarList.h"
#include "gui/wtAlgAllForms.h"
#include "platform/Beep.h"
#include "platform/QtText.h"
#include "platform/VynMessages.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>

#include <algorithm>

namespace {

// Both text validations count as text here; the date, calendar and country actions below use this
// to tell text columns from dated ones.
bool isTextColumn(TvalType t) { return t == valTekst || t == valTekstMetAcc; }

// A letter of cp1252 above ASCII (accented letters, not the signs).
bool isCp1252Letter(unsigned char c)
{
    if (c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F)
        return true;
    // From 0xC0 up every code passes except 0xD7 and 0xF7; from 0x80 to 0xBF only the seven codes
    // above pass.
    return c >= 0xC0 && c != 0xD7 && c != 0xF7;
}

std::string clipboardText()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    // Without a clipboard the result is empty, and pasteText then returns Unchanged without
    // touching a cell.
    return clipboard != nullptr ? Cp1252FromQt(clipboard->text()) : std::string();
}

} // namespace

// Keeps tab, LF, CR, printable ASCII 32 to 126 and the cp1252 letters, and drops every other byte,
// so "a\x01b\tc" becomes "ab\tc"; the output is never longer than the input, which is why one
// reserve is enough.
std::string FilterPasteText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == 9 || c == 10 || c == 13 || (c >= 32 && c <= 126) || isCp1252Letter(c))
            out.push_back(ch);
    }
    return out;
}

// Splits on tabs into pieces and on line ends into rows: "1\t2\r\n3" gives {{"1","2"},{"3"}},
// "1\t2\r\n" gives only {{"1","2"}}, "a\t" gives {{"a",""}}, a lone "\r\n" gives {{""}} and empty
// text gives no rows.
std::vector<std::vector<std::string>> SplitClipboardText(std::string_view text)
{
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string piece;
    bool open = false; // something since the last row end
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t') {
            row.push_back(std::move(piece));
            piece.clear();
            open = true;
        } else if (c == '\r' || c == '\n') {
            // A CR followed by LF is one line end, not two, so CRLF text yields no empty rows
            // between lines.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            row.push_back(std::move(piece));
            piece.clear();
            rows.push_back(std::move(row));
            row.clear();
            open = false;
        } else {
            piece.push_back(c);
            open = true;
        }
    }
    // Text that does not end in a line end still yields its last row; text that does end in one
    // adds no empty row after it.
    if (open) {
        row.push_back(std::move(piece));
        rows.push_back(std::move(row));
    }
    return rows;
}

bool ControlEnabledAndVisible(const QWidget* control)
{
    // Walks from the control up through every parent; one disabled or hidden ancestor makes the
    // result false, and a null control ends the loop at once and gives false.
    for (const QWidget* w = control; w != nullptr; w = w->parentWidget())
        if (!w->isEnabled() || !w->isVisible())
            return false;
    return control != nullptr;
}

// --- Emptiness ---

bool TKolomGrid::IsCellEmptyAt(int column, int row) const
{
    // A column outside the column list and a read-only column both count as empty, so only
    // editable columns decide IsRowEmpty.
    if (column < 0 || column >= ColumnListCount())
        return true;
    return IsColumnReadOnly(column) || ::IsCellEmpty(Cells(column, row), Column(column));
}

bool TKolomGrid::IsRowEmpty(int row) const
{
    for (int c = 0; c < ColumnListCount(); ++c)
        if (!IsCellEmptyAt(c, row))
            return false;
    return true;
}

// --- Undo ---

bool TKolomGrid::CanUndo() const
{
    // True as soon as the bound list holds any entry, whatever grid it names; UndoRunnable adds
    // the test that the named grid and all its parents are enabled and visible.
    TVarList* list = BindingListOf(this);
    return list != nullptr && list->UndoList().Count() > 0;
}

bool TKolomGrid::UndoRunnable() const
{
    TVarList* list = BindingListOf(this);
    const TUndoRec* last = list != nullptr ? list->UndoList().Last() : nullptr;
    return last != nullptr && ControlEnabledAndVisible(last->Grid.data());
}

TUndoRec TKolomGrid::blockUndo(int startColumn, int startRow, const std::string& text) const
{
    // The block of every line, not only the first: undo restores each cell the paste may change.
    const auto rows = SplitClipboardText(text);
    // The width is the widest line and the height at least one, both clipped to the grid's current
    // last column and row. Example: "a\tb\r\nc" at (2,5) saves
    // Cells(2,5)\tCells(3,5)\r\nCells(2,6)\tCells(3,6)\r\n.
    std::size_t width = 1;
    for (const auto& r : rows)
        width = std::max(width, r.size());
    const int height = std::max<int>(1, static_cast<int>(rows.size()));
    const int lastColumn = std::min(startColumn + static_cast<int>(width) - 1, ColCount() - 1);
    const int lastRow = std::min(startRow + height - 1, RowCount() - 1);
    std::string former;
    for (int r = startRow; r <= lastRow; ++r) {
        for (int c = startColumn; c <= lastColumn; ++c) {
            if (c > startColumn)
                former += '\t';
            former += Cells(c, r);
        }
        former += "\r\n";
    }
    // The saved texts are in paste form, so DoUndo puts them back by pasting them at the same
    // top-left cell.
    return TUndoRec{const_cast<TKolomGrid*>(this), startColumn, startRow, former};
}

void TKolomGrid::PushBlockUndo(int startColumn, int startRow, const std::string& text)
{
    // A grid with no bound list records nothing.
    if (TVarList* list = BindingListOf(this))
        list->UndoList().Add(blockUndo(startColumn, startRow, text));
}

bool TKolomGrid::DoUndo()
{
    TVarList* list = BindingListOf(this);
    const TUndoRec* last = list != nullptr ? list->UndoList().Last() : nullptr;
    if (last == nullptr || !ControlEnabledAndVisible(last->Grid.data())) {
        MessageBeep();
        return false;
    }
    // A nonzero result stops the undo before the entry is popped, so the list is left as it was.
    if (ValidateCell(-1, -1) != 0)
        return false;
    // An edit still queued was made on what the undo puts back.
    DropQueuedEdits();
    TUndoRec entry;
    // The entry is popped before the replay, and the replay pastes with withUndo false, so undoing
    // records no new entry.
    list->UndoList().Pop(entry);
    // The list can hold entries of other grids, so the replay runs on the grid the entry names,
    // not necessarily this one.
    auto* grid = qobject_cast<TKolomGrid*>(entry.Grid.data());
    if (grid == nullptr)
        return false;
    // PasteAtCurrentCell pastes at the current cell, so the grid first moves to the block's
    // top-left cell.
    grid->MoveCurrent(entry.Column, entry.Row, true, true);
    grid->UpdateEdit();
    // An undo the figures cannot take is refused as a whole: the entry stays for another try.
    if (grid->PasteAtCurrentCell(entry.Texts, false) == TEditResult::Refused) {
        list->UndoList().Add(std::move(entry));
        return true;
    }
    // The message value packs the column plus 256 times the row counted from the first non-fixed
    // row: column 3 at FixedRows()+2 gives 3 + 512 = 515.
    PostVynMessage(grid, UM_GOTOCELL, grid->GridIndex(),
                   grid->Current().X + 256 * (grid->Current().Y - grid->FixedRows()));
    return true;
}

void TKolomGrid::PopupUndo()
{
    // As the cell editor's undo message: the grid's undo list first, else the editor undoes its own typing.
    if (DoUndo())
        return;
    TVynInplaceEdit* editor = InplaceEditor();
    // The editor's own undo runs only when it is shown and the grid allows editing.
    if (editor != nullptr && EditorShown() && CanEditModify())
        editor->undo();
}

// --- Clipboard ---

bool TKolomGrid::DoCopy()
{
    TVynInplaceEdit* editor = InplaceEditor();
    // Only the editor's selected text is copied, never whole cells; the method returns true
    // whether or not anything was copied.
    if (editor != nullptr && editor->hasSelectedText())
        QGuiApplication::clipboard()->setText(editor->selectedText());
    return true;
}

bool TKolomGrid::DoCut()
{
    TVynInplaceEdit* editor = InplaceEditor();
    // Nothing is cut from a read-only column, without an editor or without a selection, and the
    // result is still true.
    if (!CanEditModify() || IsColumnReadOnly(Current().X) || editor == nullptr || !editor->hasSelectedText())
        return true;
    // The pending entry is pushed before the clipboard and editor change, so the deletion can be
    // undone.
    PushPendingUndo();
    QGuiApplication::clipboard()->setText(editor->selectedText());
    editor->del();
    return true;
}

bool TKolomGrid::DoPaste()
{
    if (!CanEditModify() || IsColumnReadOnly(Current().X))
        return true;
    // The clipboard text takes the same path as any paste and gets an undo entry.
    PasteAtCurrentCell(clipboardText(), true);
    return true;
}

void TKolomGrid::PopupCopy() { DoCopy(); }
void TKolomGrid::PopupPaste() { DoPaste(); }
void TKolomGrid::PopupCut() { DoCut(); }

// --- Paste ---

TEditResult TKolomGrid::PasteAtCurrentCell(const std::string& text, bool withUndo)
{
    const TGridCoord c = Current();
    // The entry holds the block's texts before the paste; it is pushed only when the paste landed.
    TUndoRec undo = withUndo ? blockUndo(c.X, c.Y, text) : TUndoRec{};
    bool written = false;
    // A paste queued behind a running recalculation gets its entry when it lands, never when it is refused.
    TQueuedOutcome whenQueued;
    if (withUndo)
        whenQueued = [grid = QPointer<TKolomGrid>(this), undo](bool landed) {
            if (landed && grid != nullptr)
                if (TVarList* list = BindingListOf(grid.data()))
                    list->UndoList().Add(undo);
        };
    const TEditResult result = pasteText(c.X, c.Y, text, written, whenQueued);
    // Here only an immediate outcome is recorded: a refused paste or one with nothing written adds
    // nothing, and a queued one is left to the callback.
    if (withUndo && written && result != TEditResult::Refused && result != TEditResult::Queued)
        if (TVarList* list = BindingListOf(this))
            list->UndoList().Add(std::move(undo));
    // The block entry covers the paste (or the undo restored the cell): a later edit of the cell starts from the
    // text it holds now.
    m_pendingValid = false;
    RememberPendingUndo(Current().X, Current().Y);
    // A paste that wrote cells but changed no bound value is reported as Landed, not Unchanged.
    return written && result == TEditResult::Unchanged ? TEditResult::Landed : result;
}

bool TKolomGrid::PasteText(int startColumn, int startRow, const std::string& text)
{
    bool written = false;
    (void)pasteText(startColumn, startRow, text, written, {});
    // Pastes without undo or queued callback, and returns whether the filtered text had anything
    // in it, not whether it landed.
    return !FilterPasteText(text).empty();
}

TEditResult TKolomGrid::pasteText(int startColumn, int startRow, const std::string& raw, bool& written,
                                  const TQueuedOutcome& whenQueued)
{
    written = false;
    // Everything after this works on the filtered text, so a text of only dropped bytes changes no
    // cell.
    const std::string text = FilterPasteText(raw);
    if (text.empty())
        return TEditResult::Unchanged;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor on every return and when an exception leaves the method.
    const ScopeExit cursor([] { QApplication::restoreOverrideCursor(); });
    // The former texts of the cells written, for when the recalculation cannot take the pasted values.
    std::vector<std::pair<TGridCoord, std::string>> former;
    // The pasted values, committed together: no question on the way, one recalculation, one rollback.
    std::vector<TBindingValue> values;
    // The editor's selection before a single value, given back with the text when the edit is refused.
    std::pair<int, int> selection{-1, 0};
    {
        // m_pasteValues points at the local vector only inside this block; the guard clears it
        // before commitPaste, so the pointer never outlives the vector.
        m_pasteValues = &values;
        const ScopeExit pasting([this] { m_pasteValues = nullptr; });
        // Text without tab or line end is one value and goes into the current cell through
        // PasteIntoEditor, whatever startColumn and startRow say.
        if (text.find_first_of("\t\r\n") == std::string::npos) {
            const TGridCoord c = Current();
            const std::string before = Cells(c.X, c.Y);
            if (const TVynInplaceEdit* editor = InplaceEditor(); editor != nullptr && EditorShown())
                selection = {editor->selectionStart(), static_cast<int>(editor->selectedText().size())};
            if (PasteIntoEditor(text))
                former.emplace_back(c, before);
        } else {
            bool rejected = false;
            std::string message;
            const auto rows = SplitClipboardText(text);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const int row = startRow + static_cast<int>(i);
                // A row just past the end is appended; if the append added nothing, or the start
                // lies beyond the grid, the loop stops.
                if (row == RowCount())
                    AppendRow();
                if (row >= RowCount())
                    break;
                for (std::size_t j = 0; j < rows[i].size(); ++j) {
                    const int column = startColumn + static_cast<int>(j);
                    if (column >= ColCount() || column >= ColumnListCount())
                        break;
                    // Fixed cells and read-only columns are skipped but keep their position, so
                    // later pieces of the line stay in their own columns.
                    if (row < FixedRows() || column < FixedCols() || IsColumnReadOnly(column))
                        continue;
                    const TColObject& col = Column(column);
                    const std::string piece = StripString(
                        NormalizeInputText(rows[i][j], col.SpecStr(), col.Validatie(), col.Decs(), col.MaxTypeLength()),
                        col);
                    std::string why;
                    // A piece the column refuses is skipped and the rest goes on; only the last
                    // refusal's message is shown, once, after the loop.
                    if (CheckCellText(piece, col, why) != 0) {
                        rejected = true;
                        message = why;
                        continue;
                    }
                    // The former text is saved before the write, in the order of writing, for the
                    // rollback below.
                    former.emplace_back(TGridCoord{column, row}, Cells(column, row));
                    SetCells(column, row, displayText(col, piece));
                    // Only cells with a binding give a value to commit; their row is counted from
                    // the first non-fixed row.
                    if (const TBinding binding = CellBinding(this, column, row - FixedRows())) {
                        TBindingValue value{binding, {}};
                        GetCellValue(column, row - FixedRows(), value.Value);
                        values.push_back(std::move(value));
                    }
                }
            }
            // After a block the current cell returns to the block's top-left cell.
            MoveCurrent(startColumn, startRow, true, true);
            UpdateEdit();
            if (rejected)
                ShowMessageBox(message, TMsgDlgType::mtWarning, mbOK, 0);
            const TGridCoord c = Current();
            if (c.X >= 0 && c.X < ColumnListCount())
                SetCells(c.X, c.Y, StripString(Cells(c.X, c.Y), Column(c.X)));
        }
    }
    const TEditResult result = commitPaste(values, whenQueued);
    if (result == TEditResult::Refused) {
        // The transaction put the case and the bound cells back and said why; cells bound nowhere follow.
        for (auto it = former.rbegin(); it != former.rend(); ++it)
            SetCells(it->first.X, it->first.Y, it->second);
        UpdateEdit();
        TVynInplaceEdit* editor = InplaceEditor();
        // Only the single-value path sets selection.first, so only that path gets its editor text
        // and selection back.
        if (selection.first >= 0 && editor != nullptr && EditorShown()) {
            const TGridCoord c = Current();
            editor->setText(QtFromCp1252(Cells(c.X, c.Y)));
            editor->setSelection(selection.first, selection.second);
        }
        return result;
    }
    // written is true only when the commit was not refused and at least one cell was written.
    written = !former.empty();
    return result;
}

TEditResult TKolomGrid::commitPaste(const std::vector<TBindingValue>& values, const TQueuedOutcome& whenQueued)
{
    const TEditResult result = Commit(values, whenQueued);
    const TGridCoord c = Current();
    // Without a changed value the page is still recalculated, as after any paste.
    if (result == TEditResult::Unchanged && AutoRecalc && c.X >= 0 && c.X < ColumnListCount() && c.Y >= FixedRows())
        if (TVarList* list = BindingListOf(this)) {
            try {
                RecalcBindings(*list);
            } catch (const CalcLimitError&) {
                ShowMessageBox(kCalcOverflowMessage, TMsgDlgType::mtError, mbOK, 0);
            } catch (const std::exception& error) {
                ShowMessageBox(error.what(), TMsgDlgType::mtError, mbOK, 0);
            }
        }
    return result;
}

bool TKolomGrid::PasteIntoEditor(const std::string& text)
{
    const TGridCoord c = Current();
    if (c.X < 0 || c.X >= ColumnListCount() || IsColumnReadOnly(c.X))
        return false;
    const TColObject& col = Column(c.X);
    TVynInplaceEdit* editor = InplaceEditor();
    const bool useEditor = editor != nullptr && EditorShown();
    const QString before = useEditor ? editor->text() : QtFromCp1252(Cells(c.X, c.Y));
    // The piece goes at the selection if there is one, else at the editor's cursor, else at the
    // end of the cell's text.
    const int selStart = useEditor && editor->hasSelectedText() ? editor->selectionStart()
                         : useEditor                            ? editor->cursorPosition()
                                                                : static_cast<int>(before.size());
    const int selLength = useEditor && editor->hasSelectedText() ? static_cast<int>(editor->selectedText().size()) : 0;
    // Room is the maximum length less the current length plus what the selection replaces: maximum
    // 10, text "12345" and 2 selected give 7; a negative room is passed on as 0.
    const int room = col.MaxTypeLength() - static_cast<int>(before.size()) + selLength;
    const std::string normalized =
        NormalizeInputText(text, col.SpecStr(), col.Validatie(), col.Decs(), std::max(room, 0));
    // Nothing of the value fits the column ("abc" for a date): refused with the check's message, not emptied.
    if (Trim(normalized).empty() && !Trim(text).empty() && room > 0) {
        std::string why;
        // When the check finds no fault in the text, a fixed entry of CheckMessages with a line
        // end is shown instead.
        if (CheckCellText(StripString(text, col), col, why) == 0)
            why = std::string(CheckMessages[1]) + "\r\n";
        ShowMessageBox(why, TMsgDlgType::mtWarning, mbOK, 0);
        return false;
    }
    const QString piece = QtFromCp1252(normalized);
    // Example: "abcdef", start 2, length 3 and piece "XY" give "abXYf".
    const QString after = before.left(selStart) + piece + before.mid(selStart + selLength);
    if (useEditor)
        editor->setText(after);
    SetCells(c.X, c.Y, Cp1252FromQt(after));
    // The cell is marked as edited before ValidateCell checks it.
    SetEditedCell(c);
    // A failed check puts back the former text in both editor and cell and restores the selection.
    if (ValidateCell(c.X, c.Y) != 0) {
        if (useEditor) {
            editor->setText(before);
            editor->setSelection(selStart, selLength);
        }
        SetCells(c.X, c.Y, Cp1252FromQt(before));
        return false;
    }
    if (useEditor)
        editor->setSelection(selStart, static_cast<int>(piece.size()));
    return true;
}

// --- Rows and blocks ---

namespace {

std::string emptyRow(int from, int to)
{
    // Gives to-from tabs and a line end, one empty piece per column: 2 to 5 gives "\t\t\t\r\n",
    // four empty pieces; to below from gives one empty piece.
    return std::string(static_cast<std::size_t>(std::max(to - from, 0)), '\t') + "\r\n";
}

} // namespace

bool TKolomGrid::DoInsertRow()
{
    const TGridCoord former = Current();
    int first = -1;
    // The first editable column after the fixed ones; the columns before it are fixed or read-only
    // and do not move.
    for (int c = FixedCols(); c < ColCount(); ++c) {
        if (!IsColumnReadOnly(c)) {
            first = c;
            break;
        }
    }
    if (first < 0)
        return false;
    const int last = ColCount() - 1;
    // Shifting drops the last row, so that row must be empty or newly appended.
    if (!IsRowEmpty(RowCount() - 1)) {
        const int rows = RowCount();
        AppendRow();
        // Moving down would lose the last row's texts: refuse.
        if (RowCount() == rows) {
            MessageBeep();
            return false;
        }
    }
    // An empty row followed by rows former.Y to RowCount()-2, pasted at former.Y, moves each row
    // one down and empties the current row. Example: with rows 3 to 6, rows 3, 4 and 5 land in 4,
    // 5 and 6.
    std::string text = emptyRow(first, last);
    for (int r = former.Y; r < RowCount() - 1; ++r) {
        for (int c = first; c <= last; ++c) {
            if (c > first)
                text += '\t';
            text += Cells(c, r);
        }
        text += "\r\n";
    }
    MoveCurrent(first, former.Y, true, true);
    UpdateEdit();
    // The whole shift is one paste and so one undo entry.
    PasteAtCurrentCell(text, true);
    // The cursor is sent back to the cell it was on.
    PostVynMessage(this, UM_GOTOCELL, GridIndex(), former.X + 256 * (former.Y - FixedRows()));
    return true;
}

void TKolomGrid::PopupInsertRow() { DoInsertRow(); }

bool TKolomGrid::ClearRow()
{
    const TGridCoord former = Current();
    int first = -1;
    for (int c = FixedCols(); c < ColCount(); ++c) {
        if (!IsColumnReadOnly(c)) {
            first = c;
            break;
        }
    }
    if (first < 0)
        return false;
    MoveCurrent(first, former.Y, true, true);
    UpdateEdit();
    // Empty pieces from the first editable column to the last column clear the current row in one
    // undo entry; read-only columns are skipped by the paste.
    PasteAtCurrentCell(emptyRow(first, ColCount() - 1), true);
    PostVynMessage(this, UM_GOTOCELL, GridIndex(), former.X + 256 * (former.Y - FixedRows()));
    return true;
}

void TKolomGrid::PopupClearRow() { ClearRow(); }

// The arguments run left, top, bottom, right.
void TKolomGrid::ClearBlock(int left, int top, int bottom, int right)
{
    std::string text;
    for (int r = top; r <= bottom; ++r)
        text += emptyRow(left, right);
    MoveCurrent(left, top, true, true);
    UpdateEdit();
    PasteAtCurrentCell(text, true);
}

void TKolomGrid::FillDown()
{
    const TGridCoord c = Current();
    if (c.X < 0 || c.X >= ColumnListCount())
        return;
    const std::string value = Cells(c.X, c.Y);
    std::string text;
    // The current row is included and rewritten with its own text; an empty value gives a run of
    // line ends, which clears the cells below.
    for (int r = c.Y; r < RowCount(); ++r)
        text += value + "\r\n";
    PasteAtCurrentCell(text, true);
}

void TKolomGrid::ConvertCurrency(bool euroToGulden)
{
    const TGridCoord c = Current();
    if (c.X < 0 || c.X >= ColumnListCount() || IsColumnReadOnly(c.X))
        return;
    const TColObject& col = Column(c.X);
    int decimals = 0;
    // Text columns convert with 2 decimals, integer columns with 0, extended ones with the
    // column's Decs; other validations leave the cell as it is.
    switch (col.Validatie()) {
    case valTekst:
    case valTekstMetAcc:
        decimals = 2;
        break;
    case valPosInt:
    case valInt:
    case valPosInt64:
    case valInt64:
        decimals = 0;
        break;
    case valPosExt:
    case valExt:
        decimals = col.Decs();
        break;
    default:
        return;
    }
    const std::string amount = StripString(Cells(c.X, c.Y), col);
    PushPendingUndo();
    SetCells(c.X, c.Y, euroToGulden ? EuroToGulden(amount, decimals) : GuldenToEuro(amount, decimals));
    CommitCell();
}

// --- Dates, country, calculator, dialog ---

void TKolomGrid::PopupToday()
{
    const TGridCoord c = Current();
    if (c.X < 0 || c.X >= ColumnListCount() || IsColumnReadOnly(c.X))
        return;
    const TvalType t = Column(c.X).Validatie();
    std::string text;
    // Text columns get the long date formatted, valDatum the short date and valDatumEE the long
    // one; other columns return before an undo entry is pushed.
    if (isTextColumn(t))
        text = FormatDateLong(TodayLong());
    else if (t == valDatum)
        text = TodayShort();
    else if (t == valDatumEE)
        text = TodayLong();
    else
        return;
    PushPendingUndo();
    SetCells(c.X, c.Y, text);
    CommitCell();
}

void TKolomGrid::PopupCalendar()
{
    const TGridCoord c = Current();
    if (c.X < 0 || c.X >= ColumnListCount() || IsColumnReadOnly(c.X))
        return;
    const TvalType t = Column(c.X).Validatie();
    // Only text columns and valDatumEE take the calendar; valDatum does not.
    if (!isTextColumn(t) && t != valDatumEE)
        return;
    PushPendingUndo();
    // The picker writes and commits on OK; a cancelled calendar changes nothing.
    RunDatePicker(*this, c.X, c.Y);
}

void TKolomGrid::PopupCountryCode()
{
    const TGridCoord c = Current();
    // Only a text column that is not read-only gets the country dialog.
    if (c.X < 0 || c.X >= ColumnListCount() || IsColumnReadOnly(c.X) || !isTextColumn(Column(c.X).Validatie()))
        return;
    PushPendingUndo();
    RunCountryDialog(*this, c.X, c.Y);
    CommitCell();
}

void TKolomGrid::PopupCalculator() { OpenCalculator(0, std::string()); }

void TKolomGrid::PopupMultiCell()
{
    // When either count exceeds one the copy dialog runs; otherwise the editor's whole text is
    // selected.
    if (RijCount() > 1 || KolomCount() > 1) {
        RunGridCopyDialog(*this);
        return;
    }
    if (TVynInplaceEdit* editor = InplaceEditor())
        editor->selectAll();
}

void TKolomGrid::MultiCellEdit() { PopupMultiCell(); }

void TKolomGrid::contextMenuEvent(QContextMenuEvent* event)
{
    // The popup opens at the event's screen position, and the event is accepted so it is not
    // passed on.
    PopUp()->popup(event->globalPos());
    event->accept();
}
