/*
 * Builds and runs a modal block-editing dialog over a TKolomGrid. RunGridCopyDialog copies every
 * grid cell into TGridCopyDlg, whose visible Grid1 holds the shown texts and hidden Grid2 the raw
 * texts at the same coordinates. The user drags a rectangle in Grid1; Selection clamps it to the
 * data cells and SelectionText reads the matching raw texts from Grid2 for the clipboard. SetSize
 * must run before SetCell, because it sets the table sizes and the fixed-area bounds that SetCell
 * and Selection read. On mrYes the selected editable cells are cleared, their bound values
 * committed as one edit, and one undo record keeps the block's former texts.
 */
#include "controls/GridCopyDlg.h"

#include "base/ScopedOverride.h"
#include "base/StrTypes.h"
#include "base/wtAlg32.h"
#include "base/wtAlgAllFormat.h"
#include "controls/GridDialogsInternal.h"
#include "controls/KolSGrid32.h"
#include "controls/KolSGrid32Rules.h"
#include "framework/wtAlg32VarList.h"
#include "gui/wtAlgAllForms.h"
#include "platform/QtText.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

// The block dialog ("Bewerken meerdere cellen") over a grid.

TGridCopyDlg::TGridCopyDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GridCopyDlg"));
    setWindowTitle(QStringLiteral("Bewerken meerdere cellen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_grid1 = new QTableWidget(this);
    m_grid1->setObjectName(QStringLiteral("Grid1"));
    m_grid1->horizontalHeader()->hide();
    m_grid1->verticalHeader()->hide();
    // The user can drag only one rectangle; Selection still takes the bounding box of every range
    // it is given.
    m_grid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Grid1 routes its own key presses through eventFilter, so Delete, Ctrl+C and Ctrl+X close the
    // dialog from the table.
    m_grid1->installEventFilter(this);
    layout->addWidget(m_grid1);
    // Grid2 is never laid out or shown; as a child of the dialog it is deleted with it, and only
    // SelectionText reads it.
    m_grid2 = new QTableWidget(this);
    m_grid2->setObjectName(QStringLiteral("Grid2"));
    m_grid2->hide();

    auto* buttons = new QHBoxLayout;
    auto* kopieer = new QPushButton(QStringLiteral("Kopiëren"), this);
    kopieer->setObjectName(QStringLiteral("bbKopieer"));
    kopieer->setDefault(true);
    auto* wissen = new QPushButton(QStringLiteral("Wissen"), this);
    wissen->setObjectName(QStringLiteral("bbWissen"));
    auto* knippen = new QPushButton(QStringLiteral("Knippen"), this);
    knippen->setObjectName(QStringLiteral("bbKnippen"));
    auto* cancel = new QPushButton(QStringLiteral("Annuleren"), this);
    cancel->setObjectName(QStringLiteral("bbCancel"));
    buttons->addStretch();
    for (QPushButton* b : {kopieer, wissen, knippen, cancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    // Result codes: Kopiëren copies and closes with mrOk, Wissen closes with mrYes without
    // copying, Knippen copies and then closes with mrYes, Annuleren gives mrCancel.
    // RunGridCopyDialog clears cells only for mrYes.
    connect(kopieer, &QPushButton::clicked, this, [this] {
        bbKopieerClick();
        done(mrOk);
    });
    connect(wissen, &QPushButton::clicked, this, [this] { done(mrYes); });
    connect(knippen, &QPushButton::clicked, this, [this] {
        bbKopieerClick();
        done(mrYes);
    });
    connect(cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TGridCopyDlg::SetSize(int columns, int rows, int fixedCols, int fixedRows)
{
    // Stored before any SetCell call, which greys cells by these bounds; Selection clamps by them
    // too.
    m_fixedCols = fixedCols;
    m_fixedRows = fixedRows;
    // Both tables get the same size, so a (column, row) in Grid1 addresses the same cell's raw
    // text in Grid2.
    for (QTableWidget* g : {m_grid1, m_grid2}) {
        g->setColumnCount(columns);
        g->setRowCount(rows);
    }
}

void TGridCopyDlg::SetCell(int column, int row, const std::string& shown, const std::string& raw)
{
    auto* item = new QTableWidgetItem(QtFromCp1252(shown));
    // Fixed cells keep only ItemIsEnabled, so they cannot be selected, and get the button colour;
    // the Grid2 item keeps default flags because it is only read.
    if (column < m_fixedCols || row < m_fixedRows) {
        item->setFlags(Qt::ItemIsEnabled);
        item->setBackground(palette().button());
    }
    m_grid1->setItem(row, column, item);
    m_grid2->setItem(row, column, new QTableWidgetItem(QtFromCp1252(raw)));
}

void TGridCopyDlg::SetCurrent(int column, int row) { m_grid1->setCurrentCell(row, column); }

// Takes the bounding box of all selected ranges, then pushes its left and top past the fixed area.
// Example: columns 0..3 and rows 0..2 selected with one fixed column and one fixed row give the
// rectangle (1,1)-(3,2).
QRect TGridCopyDlg::Selection() const
{
    const QList<QTableWidgetSelectionRange> ranges = m_grid1->selectedRanges();
    if (ranges.isEmpty())
        return {};
    int left = ranges.front().leftColumn();
    int top = ranges.front().topRow();
    int right = ranges.front().rightColumn();
    int bottom = ranges.front().bottomRow();
    for (const QTableWidgetSelectionRange& r : ranges) {
        left = std::min(left, r.leftColumn());
        top = std::min(top, r.topRow());
        right = std::max(right, r.rightColumn());
        bottom = std::max(bottom, r.bottomRow());
    }
    left = std::max(left, m_fixedCols);
    top = std::max(top, m_fixedRows);
    // A selection wholly inside the fixed area, such as only column 0 with one fixed column,
    // leaves left 1 > right 0 and yields an empty rectangle.
    if (left > right || top > bottom)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

std::string TGridCopyDlg::SelectionText() const
{
    const QRect s = Selection();
    std::string text;
    if (s.isEmpty())
        return text;
    // Example: a 2×2 block of raw texts a, b / c, d gives "a\tb\r\nc\td\r\n"; a cell without a
    // Grid2 item adds nothing between its tabs.
    for (int row = s.top(); row <= s.bottom(); ++row) {
        for (int column = s.left(); column <= s.right(); ++column) {
            if (const QTableWidgetItem* item = m_grid2->item(row, column))
                text += Cp1252FromQt(item->text());
            if (column < s.right())
                text += '\t';
        }
        text += "\r\n";
    }
    return text;
}

// SelectionText is cp1252, so it is converted to a QString first; an empty selection puts an empty
// text on the clipboard.
void TGridCopyDlg::bbKopieerClick() { QGuiApplication::clipboard()->setText(QtFromCp1252(SelectionText())); }

bool TGridCopyDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        // Delete closes with mrYes and leaves the clipboard as it was, like the Wissen button.
        if (key->key() == Qt::Key_Delete) {
            done(mrYes);
            return true;
        }
        // Ctrl+C ends with mrOk and Ctrl+X with mrYes, both after copying; every other key goes on
        // to the table.
        if (ctrl && (key->key() == Qt::Key_C || key->key() == Qt::Key_X)) {
            bbKopieerClick();
            done(key->key() == Qt::Key_C ? mrOk : mrYes);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Each column's width is the largest of gridWidth(column) and every text's advance plus margin.
// Heading rows count word by word, value rows count their whole text. Example: a heading with word
// advances 40 and 50, margin 12 and gridWidth 60 gives 62.
int FitCopyColumns(QTableWidget& table, int headerRows, const std::function<int(int)>& gridWidth)
{
    const QFontMetrics metrics(table.font());
    // Room for the focus frame on both sides plus a fixed 8 pixels of padding.
    const int margin = 2 * table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table) + 8;
    int width = 0;
    for (int column = 0; column < table.columnCount(); ++column) {
        int needed = gridWidth(column);
        for (int row = 0; row < table.rowCount(); ++row) {
            const QTableWidgetItem* item = table.item(row, column);
            if (item == nullptr)
                continue;
            // A heading may wrap between its words; a value stays on one line.
            if (row < headerRows) {
                for (const QString& word : item->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    needed = std::max(needed, metrics.horizontalAdvance(word) + margin);
            } else {
                needed = std::max(needed, metrics.horizontalAdvance(item->text()) + margin);
            }
        }
        table.setColumnWidth(column, needed);
        // The returned total adds one pixel per column on top of the column widths.
        width += needed + 1;
    }
    // Wrapping is switched on and only the heading rows are resized to their contents; value rows
    // keep the height the caller gave them.
    table.setWordWrap(true);
    for (int row = 0; row < headerRows && row < table.rowCount(); ++row)
        table.resizeRowToContents(row);
    return width;
}

// Copies the grid into the dialog, sizes and places the dialog over the grid, runs it, and on
// mrYes clears the chosen block.
bool RunGridCopyDialog(TKolomGrid& grid)
{
    const int dataRows = grid.RowCount() - grid.FixedRows();
    const int columns = grid.ColCount() - grid.FixedCols();
    // Example: one data row and one data column gives 1 and 1, so no dialog opens; the in-place
    // editor's text is selected instead and the result is false.
    if (dataRows <= 1 && columns <= 1) {
        if (TVynInplaceEdit* editor = grid.InplaceEditor())
            editor->selectAll();
        return false;
    }
    TGridCopyDlg dialog(&grid);
    dialog.setFont(grid.font());
    dialog.SetSize(grid.ColCount(), grid.RowCount(), grid.FixedCols(), grid.FixedRows());
    const TGridCoord current = grid.Current();
    const TVynInplaceEdit* editor = grid.InplaceEditor();
    // Only a visible editor counts, since that is when the current cell's text is still
    // unformatted editor input.
    const bool editing = editor != nullptr && editor->isVisible();
    for (int row = 0; row < grid.RowCount(); ++row) {
        // Every row starts at the grid's default height; FitCopyColumns may then make the heading
        // rows taller.
        dialog.Grid1()->setRowHeight(row, grid.DefaultRowHeight());
        for (int column = 0; column < grid.ColCount(); ++column) {
            const std::string text = grid.Cells(column, row);
            // Only non-fixed rows in columns that have a column object get column formatting;
            // other cells show and copy their text as is.
            const bool dataCell = row >= grid.FixedRows() && column < grid.ColumnListCount();
            if (editing && current == TGridCoord{column, row} && dataCell) {
                const TColObject& c = grid.Column(column);
                // The edited cell is shown formatted by its column's rules, while its raw copy
                // keeps the text as typed.
                dialog.SetCell(column, row,
                               FormatValueText(text, c.DisplayNul(), c.Decs(), c.Validatie(), c.CellWidthChars(),
                                               c.ValutaDisp() != vdGeen, c.ShownCurrency()),
                               text);
            } else {
                // For the other data cells StripString gives the raw text to copy; the shown text
                // is the grid's own.
                dialog.SetCell(column, row, text, dataCell ? StripString(text, grid.Column(column)) : text);
            }
        }
    }
    // Must run before the heights are summed, because wrapped heading rows grow here.
    int width =
        FitCopyColumns(*dialog.Grid1(), grid.FixedRows(), [&grid](int column) { return grid.ColWidth(column); });
    dialog.SetCurrent(current.X, current.Y);
    // Height is 8 plus each row's height plus one; it is later raised to at least the grid's own
    // height.
    int height = 8;
    for (int row = 0; row < dialog.Grid1()->rowCount(); ++row)
        height += dialog.Grid1()->rowHeight(row) + 1;
    // At least 460 pixels wide, with 60 pixels added under the rows for the button bar.
    dialog.resize(std::max(460, width + 8), std::max(height, grid.height()) + 60);
    // Placed over the grid, 4 pixels up and left of its top-left corner.
    dialog.move(grid.mapToGlobal(QPoint(-4, -4)));
    const int result = dialog.exec();
    if (result != mrYes)
        return false;

    // Read after exec returns, from the selection the dialog still holds.
    const QRect block = dialog.Selection();
    if (block.isEmpty())
        return false;
    // One undo entry for the block: its former texts, pasted back at its top-left cell.
    std::string former;
    // Covers the whole block, read-only cells and cells without a column object included, in the
    // same tab and CR LF layout as the clipboard.
    for (int row = block.top(); row <= block.bottom(); ++row) {
        for (int column = block.left(); column <= block.right(); ++column) {
            former += grid.Cells(column, row);
            if (column < block.right())
                former += '\t';
        }
        former += "\r\n";
    }
    // The cleared cells are one edit: one recalculation, and when it is refused the cells get their texts back
    // and no undo entry is left.
    std::vector<std::pair<QPoint, std::string>> cleared;
    std::vector<TBindingValue> values;
    for (int row = block.top(); row <= block.bottom(); ++row) {
        // Columns without a column object are never cleared; read-only and already empty cells are
        // skipped, so they are not recorded for restoring.
        for (int column = block.left(); column <= block.right() && column < grid.ColumnListCount(); ++column) {
            if (grid.IsColumnReadOnly(column) || grid.Cells(column, row).empty())
                continue;
            // The text is saved before clearing so a refused commit can put it back.
            cleared.emplace_back(QPoint(column, row), grid.Cells(column, row));
            grid.SetCells(column, row, "");
            // The bound value is read after clearing, so it holds the cleared cell's value; cells
            // with no binding are cleared but add nothing to commit.
            if (const TBinding binding = CellBinding(&grid, column, row - grid.FixedRows())) {
                TBindingValue value{binding, {}};
                grid.GetCellValue(column, row - grid.FixedRows(), value.Value);
                values.push_back(std::move(value));
            }
        }
    }
    // Nothing was cleared, so nothing is committed and no undo entry is added.
    if (cleared.empty())
        return false;
    TVarList* list = BindingListOf(&grid);
    const TEditResult edit = Commit(values);
    // Refused: every cleared cell gets its saved text back and UpdateEdit runs, with no undo entry
    // left behind.
    if (edit == TEditResult::Refused) {
        for (const auto& [cell, text] : cleared)
            grid.SetCells(cell.x(), cell.y(), text);
        grid.UpdateEdit();
        return false;
    }
    // The undo entry is added only once the commit was not refused.
    if (list != nullptr)
        list->UndoList().Add(TUndoRec{&grid, block.left(), block.top(), former});
    // No value changed, nothing to recalculate: the bound cells show their values again.
    if (edit == TEditResult::Unchanged && list != nullptr)
        VarsNaarControls(*list);
    return true;
}
