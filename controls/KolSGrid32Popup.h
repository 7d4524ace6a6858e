#pragma once

#include "base/ValType.h"

#include <QMenu>

#include <array>

class TKolomGrid;
class QAction;

// What the opening rules of the grid's context menu look at.
struct TPopupState
{
    bool ReadOnlyColumn = false;
    bool Editable = false; // the grid lets the current cell be edited
    TvalType Type = valTekst;
    int MaxKars = 0;
    bool CanUndo = false;
    bool HasSelection = false;
    bool ClipboardHasText = false;
    int RijCount = 0;
    int KolomCount = 0;
    bool HasDataCell = false; // a cell beside the fixed columns and below the fixed rows
    bool RowBelow = false;
};

inline constexpr int kPopupItemCount = 18;

struct TPopupItems
{
    std::array<bool, kPopupItemCount> Visible{};
    std::array<bool, kPopupItemCount> Enabled{};
    // The item can be run: shown and enabled.
    [[nodiscard]] bool Runs(int item) const { return Visible.at(item) && Enabled.at(item); }
};

// The opening rules: which items show and which are enabled. Run when the menu opens and when a shortcut fires.
[[nodiscard]] TPopupItems PopupRules(const TPopupState& state);

// The context menu of the typed grid: 18 items in a fixed order, their shortcuts on the grid (they work with the
// menu closed and the cell editor focused) and the opening rules.
class TKolomPopUp final : public QMenu
{
    Q_OBJECT

public:
    explicit TKolomPopUp(TKolomGrid& grid);

    [[nodiscard]] QAction* Item(int number) const { return m_items.at(static_cast<std::size_t>(number)); }
    // The state of the grid as the rules see it.
    [[nodiscard]] TPopupState GridState() const;
    // Applies the rules to the items.
    void ApplyRules();
    // Runs the item's grid operation when the rules allow it now.
    void RunShortcut(int number);
    // Opens the menu at the current cell (Shift+F10).
    void PopupAtCurrentCell();

private:
    void run(int number);

    TKolomGrid& m_grid;
    std::array<QAction*, kPopupItemCount> m_items{};
};
