/*
 * Implements the typed-grid interface over plain fields, so tests can script its answers and read
 * back what the framework did to it. The column types given at construction fix the column count,
 * and each column starts with an empty header. Cell values live in a map keyed by (column, row).
 * Commits go through ValidateCell, so validateResult decides both validation and commit, and the
 * calls bump counters or append to the recorded lists.
 */
#pragma once

#include "base/wtAlgAll.h"
#include "gui/GridContract.h"
#include "gui/ProgramState.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// A recording stand-in for the typed grid in tests of the framework and the walkers. Derive a widget from it
// (TestGrid in tests/doubles/TestGrid.h) where a test needs a grid among controls.
class FakeKolomGrid : public IKolomGrid
{
public:
    // By default there is one valTekst column and one row; m_headers can be sized from m_types
    // because m_types is declared, and so initialised, first.
    explicit FakeKolomGrid(std::vector<TvalType> columnTypes = {valTekst}, std::int32_t rows = 1)
        : m_types(std::move(columnTypes)), m_rows(rows), m_headers(m_types.size())
    {}

    [[nodiscard]] std::int32_t KolomCount() const override { return static_cast<std::int32_t>(m_types.size()); }
    [[nodiscard]] std::int32_t RijCount() const override { return m_rows; }
    [[nodiscard]] std::int32_t ItemOffset() const override { return m_itemOffset; }
    void SetItemOffset(std::int32_t offset) override { m_itemOffset = offset; }
    [[nodiscard]] std::int32_t CellItemNr(std::int32_t column, std::int32_t row) const override
    {
        // Item numbers come from CellItemNrHorz with the current column count and item offset, so
        // a change from SetItemOffset reaches every later lookup.
        return CellItemNrHorz(column, row, KolomCount(), m_itemOffset);
    }
    [[nodiscard]] std::int32_t ComponentIndex() const override { return componentIndex; }

    // at() throws std::out_of_range for a column past the last; a negative column also throws,
    // since idx turns it into a very large size_t.
    [[nodiscard]] TvalType GetColumnType(std::int32_t column) const override { return m_types.at(idx(column)); }
    [[nodiscard]] int ColumnMaxKars(std::int32_t column) const override
    {
        return DefaultMaxKars(0, GetColumnType(column));
    }
    [[nodiscard]] bool ColumnReadOnly(std::int32_t) const override { return false; }
    [[nodiscard]] std::string KopRegel(std::int32_t column) const override { return m_headers.at(idx(column)); }
    void SetKopRegel(std::int32_t column, std::string_view text) override
    {
        m_headers.at(idx(column)) = std::string(text);
    }

    void GetCellValue(std::int32_t column, std::int32_t row, TWaardeRec& value) override
    {
        const auto it = cells.find({column, row});
        // A cell that was never set reads as StringToType of an empty string for its column type.
        value = it != cells.end() ? it->second : StringToType("", GetColumnType(column), 2);
    }
    void SetCellValue(std::int32_t column, std::int32_t row, const TWaardeRec& value) override
    {
        // A value whose type does not fit the column throws EGridFout and leaves cells unchanged.
        if (!ValueFitsType(value.ValType, GetColumnType(column)))
            throw EGridFout("Type fout bij het brengen van waarden naar scherm.");
        cells[{column, row}] = value;
    }

    // Answers validateResult; a commit is accepted when it is 0.
    int ValidateCell() override
    {
        ++validateCalls;
        return validateResult;
    }
    bool CommitCell() override
    {
        ++commitCalls;
        // Each commit also counts as a validation, so after one CommitCell both commitCalls and
        // validateCalls have grown by one.
        return ValidateCell() == 0;
    }
    [[nodiscard]] bool CanEnter() const override { return canEnter; }
    void GotoCell(std::int32_t column, std::int32_t row) override
    {
        // The request is recorded as given, but the current cell clamps a negative column to 0:
        // GotoCell(-1, 3) records (-1, 3) and leaves the current cell at (0, 3).
        gotoCalls.emplace_back(column, row);
        m_current = {column < 0 ? 0 : column, row};
    }
    void GetCurrentCell(std::int32_t& column, std::int32_t& row) const override
    {
        column = m_current.first;
        row = m_current.second;
    }

    void SetFormReadOnly(bool on) override
    {
        // With negeerAlleenLezen set the call is ignored and formReadOnly keeps its previous
        // value.
        if (!negeerAlleenLezen)
            formReadOnly = on;
    }
    [[nodiscard]] bool NegeerAlleenLezen() const override { return negeerAlleenLezen; }
    [[nodiscard]] std::uint8_t OverwriteMode() const override { return overwriteMode; }
    void SetOverwriteMode(std::uint8_t mode) override { overwriteMode = mode; }
    void SetBorderStyle(TGridBorderStyle style) override { borderStyle = style; }
    void SetBorderColor(TColor colour) override { borderColour = colour; }
    void SetSizeGridGoed() override { ++sizeCalls; }
    void PopupUndo() override { editCalls.emplace_back("undo"); }
    void PopupCopy() override { editCalls.emplace_back("copy"); }
    void PopupPaste() override { editCalls.emplace_back("paste"); }
    void PopupCut() override { editCalls.emplace_back("cut"); }
    [[nodiscard]] bool CanUndo() const override { return canUndo; }

    // Scripted answers and what the double saw.
    bool canEnter = true;
    bool canUndo = false;
    int validateResult = 0;
    bool negeerAlleenLezen = false;
    std::int32_t componentIndex = 0;
    bool formReadOnly = false;
    std::uint8_t overwriteMode = 0;
    TGridBorderStyle borderStyle = TGridBorderStyle::bsSingle;
    TColor borderColour = 0;
    int validateCalls = 0;
    int commitCalls = 0;
    int sizeCalls = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> gotoCalls;
    std::vector<std::string> editCalls; // "undo", "copy", "paste", "cut"
    // Public, so a test can preset cell values before the code under test reads them.
    std::map<std::pair<std::int32_t, std::int32_t>, TWaardeRec> cells;

private:
    static std::size_t idx(std::int32_t column) { return static_cast<std::size_t>(column); }

    std::vector<TvalType> m_types;
    std::int32_t m_rows;
    std::vector<std::string> m_headers;
    std::int32_t m_itemOffset = 0;
    std::pair<std::int32_t, std::int32_t> m_current{0, 0};
};
