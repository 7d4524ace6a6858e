#pragma once

#include "base/ValType.h"
#include "base/VynErrors.h"
#include "base/errors.h"
#include "base/numeric.h"
#include "gui/ProgramState.h"
#include "platform/GridRowCount.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

struct TWaardeRec;
class QWidget;

// What the framework, the labels and the walkers use of the typed data-entry grid (TKolomGrid). The grid
// implements IKolomGrid next to its widget base, so a control is a grid when dynamic_cast<IKolomGrid*> says so.
// A recording double for tests is in tests/doubles/FakeKolomGrid.h.

// The grid's own failure, e.g. "Type fout bij het brengen van waarden naar scherm." from SetCellValue.
class EGridFout final : public EVynFouten
{
public:
    using EVynFouten::EVynFouten;
};

// How cell item numbers are counted: row by row or column by column.
enum TNummerStyle : std::uint8_t { nsHorz, nsVert };

enum class TGridBorderStyle : std::uint8_t { bsNone, bsSingle };

// The item number of a cell with nsHorz: row x KolomCount + ItemOffset + column. IntOverflowError on overflow.
[[nodiscard]] inline std::int32_t CellItemNrHorz(std::int32_t column, std::int32_t row, std::int32_t kolomCount,
                                                 std::int32_t itemOffset)
{
    return add32(add32(mul32(row, kolomCount), itemOffset), column);
}

// A rejected cell as the grid reports it to the binding layer, laid out like a window message: WParam the
// grid's component index (kNoValidCell without a valid current cell); LParam byte 0 the column, byte 1 the row,
// the high 16 bits the item number.
struct TGridCellRef
{
    static constexpr std::int32_t kNoValidCell = std::numeric_limits<std::int32_t>::max();

    std::uint32_t Msg = 0;
    std::int32_t WParam = 0;
    std::uint32_t LParam = 0;
    std::int32_t Result = 0;

    // RangeError for a column or row outside 0..255 or an item number outside 0..65535.
    [[nodiscard]] static TGridCellRef Make(std::int32_t wParam, std::int32_t column, std::int32_t row,
                                           std::int32_t itemNr)
    {
        CheckRange("column", column, 0, 255);
        CheckRange("row", row, 0, 255);
        CheckRange("item number", itemNr, 0, 65535);
        TGridCellRef ref;
        ref.WParam = wParam;
        ref.LParam = static_cast<std::uint32_t>(column) | (static_cast<std::uint32_t>(row) << 8) |
                     (static_cast<std::uint32_t>(itemNr) << 16);
        return ref;
    }

    [[nodiscard]] int Column() const { return static_cast<int>(LParam & 0xFF); }
    [[nodiscard]] int Row() const { return static_cast<int>((LParam >> 8) & 0xFF); }
    [[nodiscard]] int ItemNr() const { return static_cast<int>(LParam >> 16); }
};
static_assert(sizeof(TGridCellRef) == 16);

// The typed data-entry grid as the rest of the program sees it. Columns and rows are data indexes from 0.
// RijCount comes from IGridRowCount.
class IKolomGrid : public IGridRowCount
{
public:
    ~IKolomGrid() override = default;

    // Counts and item numbers.
    [[nodiscard]] virtual std::int32_t KolomCount() const = 0;
    [[nodiscard]] virtual std::int32_t ItemOffset() const = 0;
    virtual void SetItemOffset(std::int32_t offset) = 0;
    // IntOverflowError when the number does not fit.
    [[nodiscard]] virtual std::int32_t CellItemNr(std::int32_t column, std::int32_t row) const = 0;
    // The grid's index among its form's components: the WParam of its TGridCellRef and UM_GOTOCELL.
    [[nodiscard]] virtual std::int32_t ComponentIndex() const = 0;

    // Columns.
    [[nodiscard]] virtual TvalType GetColumnType(std::int32_t column) const = 0; // the column's Validatie
    [[nodiscard]] virtual int ColumnMaxKars(std::int32_t column) const = 0;
    [[nodiscard]] virtual bool ColumnReadOnly(std::int32_t column) const = 0;
    [[nodiscard]] virtual std::string KopRegel(std::int32_t column) const = 0;
    // The column header; only a different text is stored.
    virtual void SetKopRegel(std::int32_t column, std::string_view text) = 0;

    // Typed cell values. SetCellValue throws EGridFout when the record's kind does not fit the column.
    virtual void GetCellValue(std::int32_t column, std::int32_t row, TWaardeRec& value) = 0;
    virtual void SetCellValue(std::int32_t column, std::int32_t row, const TWaardeRec& value) = 0;
    // SetCellValue as a plain function of the grid's widget, which the binding layer keeps per bound cell: a grid
    // class reaches its own SetCellValue from it without the adjustor a call through this interface needs. None:
    // the binding layer writes through this interface.
    using TCellWriter = void (*)(QWidget& grid, std::int32_t column, std::int32_t row, const TWaardeRec& value);
    [[nodiscard]] virtual TCellWriter CellWriter() const { return nullptr; }

    // Validation, commit and focus. ValidateCell: 0 when the current cell was accepted. CommitCell validates the
    // current cell without moving and answers whether it was accepted.
    virtual int ValidateCell() = 0;
    virtual bool CommitCell() = 0;
    // The grid can take the focus, is active, and not every editable column is read-only. No side effect.
    [[nodiscard]] virtual bool CanEnter() const = 0;
    // Makes the cell current (the column raised to the first data column).
    virtual void GotoCell(std::int32_t column, std::int32_t row) = 0;
    virtual void GetCurrentCell(std::int32_t& column, std::int32_t& row) const = 0;

    // Appearance and read-only.
    // The form-wide read-only switch; ignored while NegeerAlleenLezen is set.
    virtual void SetFormReadOnly(bool on) = 0;
    [[nodiscard]] virtual bool NegeerAlleenLezen() const = 0;
    [[nodiscard]] virtual std::uint8_t OverwriteMode() const = 0;
    virtual void SetOverwriteMode(std::uint8_t mode) = 0;
    virtual void SetBorderStyle(TGridBorderStyle style) = 0;
    virtual void SetBorderColor(TColor colour) = 0;
    // Sizes the columns from their validations and aligns the labels and lines that name this grid.
    virtual void SetSizeGridGoed() = 0;

    // The Edit commands of the main window: undo, copy, paste and cut on the current cell.
    virtual void PopupUndo() = 0;
    virtual void PopupCopy() = 0;
    virtual void PopupPaste() = 0;
    virtual void PopupCut() = 0;
    // The undo query: the undo list holds an entry.
    [[nodiscard]] virtual bool CanUndo() const = 0;
};
