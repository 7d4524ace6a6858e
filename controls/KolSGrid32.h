#pragma once

#include "framework/PendingInput.h"
#include "framework/wtAlg32VarList.h"

#include "base/wtAlgAll.h"
#include "controls/KolBGrid32.h"
#include "controls/KolSGrid32Column.h"
#include "gui/GridContract.h"
#include "gui/wtAlgAllDraw.h"

#include <QLabel>
#include <QPointer>
#include <QSize>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class TKolomGrid;
class TKolomPopUp;

class QContextMenuEvent;

// The typed data-entry grid: one typed column per column, sparse cell texts, item numbers for the binding
// layer, the input pipeline (keystroke filter, strip, check, bind, format) and its own layout.
class TKolomGrid : public TVynDrawGrid, public IKolomGrid, public IPendingInput
{
    Q_OBJECT

public:
    explicit TKolomGrid(QWidget* parent = nullptr);
    ~TKolomGrid() override;

    // After the form set counts and columns: columns, read-only state, current column, headers and layout.
    void Loaded();

    // --- Columns ---
    [[nodiscard]] TColObject& Column(int column);
    [[nodiscard]] const TColObject& Column(int column) const;
    [[nodiscard]] int ColumnListCount() const { return static_cast<int>(m_columns.size()); }
    void SetColumnReadOnly(int column, bool on) { Column(column).SetReadonly(on); }
    [[nodiscard]] bool FormReadOnly() const { return m_formReadOnly; }
    void SetNegeerAlleenLezen(bool on);
    [[nodiscard]] int TextMarge() const { return m_textMarge; }
    // Obsolete: the decimals belong to the columns. Every assignment is stored and reported.
    [[nodiscard]] std::uint8_t Decimalen() const { return m_decimalen; }
    void SetDecimalen(std::uint8_t value);
    [[nodiscard]] TNummerStyle NummerStyle() const { return m_nummerStyle; }
    void SetNummerStyle(TNummerStyle style) { m_nummerStyle = style; }
    void MoveToEditableColumn();
    void UpdateReadOnlyState();
    void WriteHeaders();
    void AlignCalcLabels(int column, int left, int width);
    [[nodiscard]] bool LayoutBusy() const { return m_layoutBusy; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

    // --- Cells (grid positions) ---
    [[nodiscard]] std::string Cells(int column, int row) const;
    void SetCells(int column, int row, std::string_view text);
    void SetCellInt(int column, int row, std::int32_t value);
    void SetCellKar(int column, int row, std::string_view text);
    void SetCellText(int column, int row, std::string_view text);
    // EGridFout "Type fout bij het halen van string-waarde van scherm." for a column that holds no text.
    [[nodiscard]] std::string GetCellString(int column, int row);
    // A data row or a column whose bound values are shown as empty: a figure that does not apply to the case
    // (a survivor's tax where there is no partner). The value written to the cell is kept out of sight, not changed.
    void SetRowShownEmpty(int dataRow, bool empty);
    void SetColumnShownEmpty(int column, bool empty);
    void SetCellShownEmpty(int column, int dataRow, bool empty);
    // A column whose bound values are shown as a fixed text ("n.v.t." for a share of nothing); none: the values.
    void SetColumnShownText(int column, std::optional<std::string> text);

    // --- Pipeline ---
    [[nodiscard]] const std::string& MessageText() const { return m_message; }
    [[nodiscard]] TGridCellRef MakeCellRef() const;
    // May veto leaving a cell: sender, raw text, can-exit.
    std::function<void(TKolomGrid&, const std::string&, bool&)> OnExitField;

    // --- IKolomGrid ---
    [[nodiscard]] std::int32_t KolomCount() const override { return TVynGridModel::KolomCount(); }
    [[nodiscard]] std::int32_t RijCount() const override { return TVynGridModel::RijCount(); }
    [[nodiscard]] std::int32_t ItemOffset() const override { return m_itemOffset; }
    void SetItemOffset(std::int32_t offset) override { m_itemOffset = offset; }
    [[nodiscard]] std::int32_t CellItemNr(std::int32_t column, std::int32_t row) const override;
    [[nodiscard]] std::int32_t ComponentIndex() const override { return GridIndex(); }
    [[nodiscard]] TvalType GetColumnType(std::int32_t column) const override { return Column(column).Validatie(); }
    [[nodiscard]] int ColumnMaxKars(std::int32_t column) const override { return Column(column).MaxKars(); }
    [[nodiscard]] bool ColumnReadOnly(std::int32_t column) const override { return Column(column).Readonly(); }
    [[nodiscard]] std::string KopRegel(std::int32_t column) const override { return Column(column).KopRegel(); }
    void SetKopRegel(std::int32_t column, std::string_view text) override;
    void GetCellValue(std::int32_t column, std::int32_t row, TWaardeRec& value) override;
    void SetCellValue(std::int32_t column, std::int32_t row, const TWaardeRec& value) override;
    [[nodiscard]] TCellWriter CellWriter() const override { return &writeCell; }
    int ValidateCell() override { return ValidateCell(-1, -1); }
    bool CommitCell() override;
    [[nodiscard]] bool CanEnter() const override { return CanEnterGrid(); }
    void GotoCell(std::int32_t column, std::int32_t row) override { GotoCellData(column, row); }
    void GetCurrentCell(std::int32_t& column, std::int32_t& row) const override;
    void SetFormReadOnly(bool on) override;
    [[nodiscard]] bool NegeerAlleenLezen() const override { return m_negeerAlleenLezen; }
    [[nodiscard]] std::uint8_t OverwriteMode() const override { return OverwriteModeValue(); }
    void SetOverwriteMode(std::uint8_t mode) override { SetOverwriteModeValue(mode); }
    void SetBorderStyle(TGridBorderStyle style) override { SetBorderStyleValue(style); }
    void SetBorderColor(TColor colour) override { SetBorderColorValue(colour); }
    void SetSizeGridGoed() override;
    void PopupUndo() override;
    void PopupCopy() override;
    void PopupPaste() override;
    void PopupCut() override;
    [[nodiscard]] bool CanUndo() const override;
    // The newest undo entry can be undone now: its grid and all the grid's parents are visible and enabled.
    [[nodiscard]] bool UndoRunnable() const;

    // --- The context menu's actions (KolSGrid32Actions.cpp) ---
    void PopupInsertRow();
    void PopupClearRow();
    void PopupEuroToGulden() { ConvertCurrency(true); }
    void PopupGuldenToEuro() { ConvertCurrency(false); }
    void PopupCalculator();
    void PopupCalendar();
    void PopupToday();
    void PopupCountryCode();
    void PopupIban() {}
    void PopupMultiCell();
    void PopupFillDown() { FillDown(); }
    // The context menu, built on first use.
    [[nodiscard]] TKolomPopUp* PopUp();

    // --- Clipboard, undo and row operations ---
    bool DoCopy();
    bool DoCut();
    bool DoPaste();
    bool DoUndo();
    bool DoInsertRow();
    // Pastes at the current cell as one edit; with undo, the block it covers becomes an undo entry when cells
    // were written and the edit was not refused. Landed when cells were written and kept.
    TEditResult PasteAtCurrentCell(const std::string& text, bool withUndo);
    // Sends every piece of a clipboard text (grid positions) through the input pipeline, asking nothing, and
    // commits what was accepted as one edit: one recalculation. False when nothing was left after filtering.
    bool PasteText(int startColumn, int startRow, const std::string& text);
    // A single value into the cell editor; true when the cell took it.
    bool PasteIntoEditor(const std::string& text);
    void PushBlockUndo(int startColumn, int startRow, const std::string& text);
    bool ClearRow();
    void ClearBlock(int left, int top, int bottom, int right);
    void FillDown();
    void ConvertCurrency(bool euroToGulden);
    [[nodiscard]] bool IsCellEmptyAt(int column, int row) const;
    [[nodiscard]] bool IsRowEmpty(int row) const;
    // A paste or insert reached the row after the last one: a subclass may add a row.
    virtual void AppendRow() {}

    // --- Hooks of the base grid ---
    int ValidateCell(int nextColumn, int nextRow) override;
    bool IgnoreMouseDown(int x, int y) override;
    void DrawCell(int column, int row, const QRect& rect, TGridDrawState state, QPainter& painter) override;
    [[nodiscard]] bool IsColumnReadOnly(int column) const override;
    bool IsNumericColumn(TvalType& type) const override;
    std::string GetEditText(int column, int row) override { return Cells(column, row); }
    void SetEditText(int column, int row, const std::string& text) override;
    bool EditorKeyPress(char& ch) override;
    bool OpenCalculator(char key, const std::string& text) override;
    void DoEnter() override;
    void DoExit() override;
    bool HandleGridMessage(int message, qintptr wParam, qintptr lParam) override;
    bool GridCommandKey(const QKeyEvent& event, bool run) override;
    virtual bool HasExtraColumnWidth(int /*column*/, int /*row*/) const { return false; }
    [[nodiscard]] virtual int ExtraColumnWidth() const { return 0; }

    // --- Pending undo (the undo list of the binding list) ---
    void RememberPendingUndo(int column, int row);
    void PushPendingUndo() override;

    // --- Typed text not taken yet (Escape puts the cell back) ---
    void BeforeEditorKey() override;
    bool RevertPendingInput() override;

protected:
    bool SelectCell(int column, int row) override;
    void SyncColumns() override;
    void ColumnMoved(int from, int to) override;
    void RowMoved(int from, int to) override;
    void MultiCellEdit() override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The cell writer of a grid of this class (its CellWriter).
    static void writeCell(QWidget& grid, std::int32_t column, std::int32_t row, const TWaardeRec& value);
    void columnReadonlyChanged(TColObject& column);
    // Commits the pasted values with one recalculation (the recalculation alone when none changed).
    TEditResult commitPaste(const std::vector<TBindingValue>& values, const TQueuedOutcome& whenQueued);
    TEditResult pasteText(int startColumn, int startRow, const std::string& text, bool& written,
                          const TQueuedOutcome& whenQueued);
    [[nodiscard]] TUndoRec blockUndo(int startColumn, int startRow, const std::string& text) const;
    // The typing of the edited cell pushed its former text: a refused edit takes the entry off again.
    void dropTypingUndo(TGridCoord cell);
    void unbindAlignedControls();
    [[nodiscard]] std::string displayText(const TColObject& column, std::string_view raw) const;
    // Asks for the paint of the cells written since the last such call whose text is not the one they show,
    // leaving out those `painting` (a paint about to start) covers.
    void repaintChangedCells(const QRegion& painting);
    void BeforePaint(const QRegion& region) override;
    // The kept drawing of a cell's text.
    [[nodiscard]] TypedValueCache& cellText(int column, int row);

    std::vector<std::unique_ptr<TColObject>> m_columns;
    std::map<int, std::map<int, std::string>> m_cells; // grid row -> column -> text; absent cells are ''
    // The cells written since their last paint was asked for, with the text they show.
    std::map<std::pair<int, int>, std::string> m_unpainted; // column, grid row
    bool m_layoutBusy = false;
    bool m_destroying = false;
    int m_editUpdate = 0;
    std::int32_t m_itemOffset = 0;
    // Set while a paste runs: a validated cell adds its value here instead of committing it.
    std::vector<TBindingValue>* m_pasteValues = nullptr;
    TNummerStyle m_nummerStyle = nsHorz;
    std::set<int> m_emptyRows; // data rows
    std::set<int> m_emptyColumns;
    std::set<std::pair<int, int>> m_emptyCells; // column, data row
    std::map<int, std::string> m_columnTexts;
    // Each painted cell's text as last drawn, by grid row and column (see cellText).
    std::unordered_map<std::uint64_t, TypedValueCache> m_cellTexts;
    bool m_formReadOnly = false;
    bool m_negeerAlleenLezen = false;
    int m_textMarge = 2;
    std::uint8_t m_decimalen = 0;
    std::string m_message;
    QSize m_sizeHint;
    bool m_pendingValid = false;
    TGridCoord m_pendingCell{-1, -1};
    std::string m_pendingText;
    bool m_typingUndoPushed = false;
    // The current cell's text before the user typed in it; cleared when the cell is taken or left.
    std::optional<std::pair<TGridCoord, std::string>> m_beforeTyping;
    TKolomPopUp* m_popup = nullptr;
    // Says beside the cell what a full cell cannot take, without a box that would take the keys typed after it.
    void showFullHint(const std::string& text);
    void hideFullHint();
    QPointer<QLabel> m_fullHint;
    QPointer<QTimer> m_fullHintTimer;
};

// The clipboard text of a block: TAB between cells, CR LF after every row. Split gives the rows' pieces; CR LF,
// a lone CR and a lone LF all end a row, and a last row without an end counts too.
[[nodiscard]] std::vector<std::vector<std::string>> SplitClipboardText(std::string_view text);
// Keeps TAB, CR, LF, the printable ASCII and the cp1252 letters.
[[nodiscard]] std::string FilterPasteText(std::string_view text);
// The control and every parent up to the top are enabled and visible.
[[nodiscard]] bool ControlEnabledAndVisible(const QWidget* control);
