#pragma once

#include "base/ValType.h"

#include <QMenu>

#include <array>

class TKolomGrid;
class QAction;
class QKeyEvent;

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

// What PopupItemOfKey gives for Shift+F10, the key that opens the menu.
inline constexpr int kPopupOpenKey = 100;

// The menu item whose operation a key runs in the grid: the items' shortcuts, and Shift+Ins and Shift+Del for
// paste and cut; kPopupOpenKey for Shift+F10; -1 for any other key. The grid's key handling runs them, so they
// work whether or not the menu was ever built, and before any shortcut of the window.
[[nodiscard]] int PopupItemOfKey(const QKeyEvent& event);
// The state of the grid as the rules see it.
[[nodiscard]] TPopupState PopupGridState(const TKolomGrid& grid);
// Runs the item's grid operation (a click on the item).
void RunPopupItem(TKolomGrid& grid, int number);
// Runs the operation of a key's item when the rules allow it now. The editing items (undo, copy, paste, cut)
// always run: their operations check for themselves.
void RunPopupKey(TKolomGrid& grid, int number);

// The context menu of the typed grid: 18 items in a fixed order with their shortcuts shown, and the opening
// rules. The grid builds it when it is first opened.
class TKolomPopUp final : public QMenu
{
    Q_OBJECT

public:
    explicit TKolomPopUp(TKolomGrid& grid);

    [[nodiscard]] QAction* Item(int number) const { return m_items.at(static_cast<std::size_t>(number)); }
    // The state of the grid as the rules see it.
    [[nodiscard]] TPopupState GridState() const { return PopupGridState(m_grid); }
    // Applies the rules to the items.
    void ApplyRules();
    // Opens the menu at the current cell (Shift+F10).
    void PopupAtCurrentCell();

private:
    TKolomGrid& m_grid;
    std::array<QAction*, kPopupItemCount> m_items{};
};
