#pragma once

#include "base/ValType.h"
#include "base/numeric.h"
#include "base/shortstr.h"
#include "base/wtAlgAll.h"
#include "gui/GridContract.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The variable list: each form's bindings between its controls and the case variables they show and edit. A
// form registers its bindings in InitVarList with the Koppel* calls, which find the form through the control;
// the update pass copies every variable into its control (VarsNaarControls); a control that the user changed
// commits its value through its binding (Commit), which writes it back and, only when it really changed, marks
// the document modified and recalculates the form (framework/CaseEdit.h). Tested in tests/framework/varlist_test.cpp and
// tests/controls/Commit_test.cpp.

// --- Bindable controls ---

// What a bound control is, in the order the transfer tests the classes.
enum class TBindKind : std::uint8_t { CalcLabel, RadioGroup, CheckBox, Memo, ComboBox };

// A control that exchanges values with the binding layer (the typed grid is reached as IKolomGrid instead).
// Controls implement it beside their widget base.
class IBindable
{
public:
    virtual ~IBindable() = default;
    [[nodiscard]] virtual TBindKind BindKind() const = 0;
    // Shows the value (a computed-value label: its SetValue). A record whose kind does not fit the control
    // raises the control's own type error.
    virtual void SetWaarde(const TWaardeRec& value) = 0;
    // The control's value as a record of its own type. Labels are never read.
    virtual void GetWaarde(TWaardeRec& value) = 0;
    // The item number the binding wrote into the control: its binding's index in its form's list.
    virtual void SetItemNr(std::int32_t item) = 0;
    [[nodiscard]] virtual std::int32_t ItemNr() const = 0;
    // The value type a label or combo box stores in its binding; other controls answer their fixed type.
    [[nodiscard]] virtual TvalType HetType() const = 0;
};

// --- Addresses of case variables ---

// How a bound variable is stored.
enum class TVarStorage : std::uint8_t {
    None,
    ShortString, // length byte + capacity bytes of cp1252 text
    Int32, // 4 bytes, little-endian, any alignment
    Extended10, // the 10-byte stored extended of the case records
    ExtNative, // a long double of the program's own
    Int64, // 8 bytes, any alignment
};

// A 4-byte integer field of a case record (alignment 1): converts with get()/set().
template <typename T>
concept PackedInt32 = std::is_trivially_copyable_v<T> && sizeof(T) == 4 && requires(const T& t)
{
    {
        t.get()
        } -> std::same_as<std::int32_t>;
};
// A 10-byte extended field of a case record.
template <typename T>
concept PackedExt10 = std::is_trivially_copyable_v<T> && sizeof(T) == 10 && requires(const T& t)
{
    {
        t.get()
        } -> std::same_as<Ext>;
};

// The address of a bound variable with its storage (and a short string's capacity). Built implicitly from the
// variable, so a binding call reads KoppelGridCelInt(0, 0, grid, Getallen[getal::ErfgenamenOvl1]). Values are
// read and written with memcpy, so any alignment is safe.
struct TVarAddress
{
    void* Address = nullptr;
    TVarStorage Storage = TVarStorage::None;
    int Capacity = 0;

    TVarAddress() = default;
    template <int N>
    TVarAddress(ShortStr<N>& s) : Address(&s), Storage(TVarStorage::ShortString), Capacity(N) // NOLINT
    {}
    TVarAddress(std::int32_t& v) : Address(&v), Storage(TVarStorage::Int32) {} // NOLINT
    TVarAddress(std::int64_t& v) : Address(&v), Storage(TVarStorage::Int64) {} // NOLINT
    TVarAddress(Ext& v) : Address(&v), Storage(TVarStorage::ExtNative) {} // NOLINT
    template <PackedInt32 T>
    TVarAddress(T& v) : Address(&v), Storage(TVarStorage::Int32) // NOLINT
    {}
    template <PackedExt10 T>
    TVarAddress(T& v) : Address(&v), Storage(TVarStorage::Extended10) // NOLINT
    {}

    // A short string of `capacity` characters (1..255) at the address.
    [[nodiscard]] static TVarAddress ShortString(void* address, int capacity);
};

// memcpy-safe accessors. A short string reads at most its capacity (a damaged length byte reads as the
// capacity); a write stores at most the capacity and fills the rest with zero bytes. Extended10 reads throw
// RangeError for bytes that hold no finite value.
[[nodiscard]] std::string ReadShortString(const TVarAddress& var);
void WriteShortString(const TVarAddress& var, std::string_view text);
[[nodiscard]] std::int32_t ReadInt32(const TVarAddress& var);
void WriteInt32(const TVarAddress& var, std::int32_t value);
[[nodiscard]] Ext ReadExtended(const TVarAddress& var);
void WriteExtended(const TVarAddress& var, Ext value);
[[nodiscard]] std::int64_t ReadInt64(const TVarAddress& var);
void WriteInt64(const TVarAddress& var, std::int64_t value);

// --- The grid undo list ---

// One undone-able grid edit: the grid, the top-left cell of the block and its former texts (clipboard format).
struct TUndoRec
{
    QPointer<QWidget> Grid;
    std::int32_t Column = 0;
    std::int32_t Row = 0;
    std::string Texts;
};

// The undo stack of grid edits: at most 20 entries, the oldest dropped. Emptied whenever a form registers.
class TUndoList
{
public:
    static constexpr int kMaxEntries = 20;
    void Add(TUndoRec rec);
    [[nodiscard]] int Count() const { return static_cast<int>(m_entries.size()); }
    // The newest entry; null when empty.
    [[nodiscard]] const TUndoRec* Last() const { return m_entries.empty() ? nullptr : &m_entries.back(); }
    // Removes and gives the newest entry; false when empty.
    bool Pop(TUndoRec& rec);
    void ClearAll() { m_entries.clear(); }

private:
    std::deque<TUndoRec> m_entries;
};

// --- The list ---

class TVarList;

// One binding.
struct TTransClass
{
    TvalType ValType = valTekst;
    TVarAddress Variable;
    QPointer<QWidget> Control; // a destroyed control reads as none and is skipped
    std::int32_t ItemNr = 0;
    std::int32_t Column = 0;
    std::int32_t Row = 0;
    bool Active = false; // Variable is set
    // The cell writer of a grid control (KoppelVar takes it from the grid): the update pass writes the cell
    // through it. None for other controls.
    IKolomGrid::TCellWriter WriteCell = nullptr;
    bool Label = false; // a computed-value label: it takes no place in the tab order
};

struct TEditLanding;

// What a recalculation request (a command's, a posted one's or an edit's) does now, as the owner's state decides.
enum class TRecalcStep : std::uint8_t {
    Nothing, // before the first pass or during one
    Calculation, // the calculation alone: the focused input is committed, and the leave refreshes after it
    TakenInput, // the input was taken: a page form refreshes whole, keeping the focus (RefreshTakenInput)
    Pass, // the calculation and every binding written to its control
};

// The form that owns a binding list: the page form or dialog whose controls the list binds. A bound control
// reaches its list through the nearest owner among itself and its parents. An edit of its variables runs its
// part through these (TCaseEdit, framework/CaseEdit.h).
class IBindingOwner
{
public:
    virtual ~IBindingOwner() = default;
    [[nodiscard]] virtual TVarList& Bindings() = 0;
    // What an edit (or a request) runs now; an owner without passes: its calculation alone.
    [[nodiscard]] virtual TRecalcStep RecalcStep() const { return TRecalcStep::Calculation; }
    // The owner's own calculation after an edit (a dialog's; a page form's edit runs the case's recalculation in
    // its place when the main window gives one). A failure thrown here refuses the edit.
    virtual void CalcAfterEdit() = 0;
    // The refresh of TRecalcStep::TakenInput.
    virtual void RefreshTakenInput() {}
    // An edit that recalculated the owner landed: its display follows (`landing.Refreshed`: after its bindings).
    virtual void EditLanded(const TEditLanding& /*landing*/) {}
    // The owner's recalculation runs now: a commit meanwhile waits until it has ended.
    [[nodiscard]] virtual bool Recalculating() const { return false; }
};

class TVarList
{
public:
    explicit TVarList(IBindingOwner* owner = nullptr);
    TVarList(const TVarList&) = delete;
    TVarList& operator=(const TVarList&) = delete;

    [[nodiscard]] IBindingOwner* Owner() const { return m_owner; }
    // UsedCount := 1 and the undo list emptied; the entries stay for reuse.
    void Reset();
    // Fills the entry at UsedCount (appending one when all are in use) and counts it.
    void KoppelVar(TvalType type, TVarAddress variable, std::int32_t row, std::int32_t column, std::int32_t itemNr,
                   QWidget* control);
    // KoppelVar of a control whose grid contract (null: it is no grid) and kind the caller has already found.
    void KoppelKnown(TvalType type, TVarAddress variable, std::int32_t row, std::int32_t column, std::int32_t itemNr,
                     QWidget* control, IKolomGrid* grid, bool label);
    // The index of the binding with that item number, or -1: the entry at the item number's own index first,
    // else the first match of entries 1 .. UsedCount - 1.
    [[nodiscard]] int FindBinding(std::int32_t itemNr) const;
    // The index of the binding of a grid cell, or -1.
    [[nodiscard]] int FindCell(const QWidget* grid, std::int32_t column, std::int32_t row) const;
    [[nodiscard]] QWidget* FirstFocusableControl() const;
    [[nodiscard]] QWidget* LastFocusableControl() const;
    // Gives each bound window control a tab order in binding order (labels get none).
    void SetBoundTabOrder() const;

    [[nodiscard]] int UsedCount() const { return m_usedCount; }
    // Entries in the list, in use or idle, entry 0 included.
    [[nodiscard]] int Count() const { return static_cast<int>(m_entries.size()); }
    // Entry 1 .. Count() - 1 (RangeError otherwise).
    [[nodiscard]] TTransClass& Entry(int index);
    [[nodiscard]] const TTransClass& Entry(int index) const;
    [[nodiscard]] TUndoList& UndoList() { return m_undoList; }
    // Set while VarsNaarControls writes the controls; commits meanwhile are ignored.
    [[nodiscard]] bool Transferring() const { return m_transferring; }

private:
    friend void VarsNaarControls(TVarList& list, std::uint8_t mode);
    std::vector<TTransClass> m_entries; // [0] is the empty slot
    int m_usedCount = 1;
    TUndoList m_undoList;
    IBindingOwner* m_owner = nullptr;
    bool m_transferring = false;
};

// The list of the form that owns the control (the nearest owner among the control and its parents); null when
// the control is on no such form.
[[nodiscard]] TVarList* BindingListOf(const QWidget* control);

// Item numbers from here on are never bound (labels use 29999 while they ignore values).
inline constexpr std::int32_t kFirstUnboundItem = 25000;

// --- Binding calls (each appends one entry to the list of the form that owns the control) ---

// A grid cell: value type the column's, item number the cell's CellItemNr; cell (0,0) first sets the grid's
// ItemOffset to the index this entry receives. `grid` must implement IKolomGrid.
void KoppelGridCelStr(std::int32_t column, std::int32_t row, QWidget* grid, TVarAddress variable);
void KoppelGridCelInt(std::int32_t column, std::int32_t row, QWidget* grid, TVarAddress variable);
void KoppelGridCelExt(std::int32_t column, std::int32_t row, QWidget* grid, TVarAddress variable);
// Single controls: the item number is the entry's index and is written into the control.
void KoppelRadioGroupStr(QWidget* group, TVarAddress variable); // val1KarStr
void KoppelRadioGroupInt(QWidget* group, TVarAddress variable); // valInt
void KoppelRadioGroupExtInt(QWidget* group, TVarAddress variable); // valInt
void KoppelCheckBoxStr(QWidget* checkBox, TVarAddress variable); // val1KarStr
void KoppelCheckBoxInt(QWidget* checkBox, TVarAddress variable); // valInt
void KoppelCalcLabelInt(QWidget* label, TVarAddress variable); // the label's HetType
void KoppelCalcLabelExt(QWidget* label, TVarAddress variable);
void KoppelCalcLabelStr(QWidget* label, TVarAddress variable);
void KoppelComboBox(QWidget* comboBox, TVarAddress variable); // the combo box's HetType
// A control without a variable, only for the tab order.
void KoppelControl(QWidget* control);

// --- Transfer ---

// The value record of a binding: all zero, typed by the binding's storage class, the value copied when Active.
[[nodiscard]] TWaardeRec BindingToValueRecord(const TTransClass& entry);
// Copies one bound variable into its control (a disabled check box, memo or combo box is enabled for the write; a
// grid takes it as it is). The mode byte has no effect.
void VarNaarControl(const TTransClass& entry, std::uint8_t mode = 0);
// Every binding of the list in order, with the list's Transferring set.
void VarsNaarControls(TVarList& list, std::uint8_t mode = 0);
// Copies a value into the binding's variable when it differs (extended values within 1e-8 count as equal; a
// text is compared as it would be stored). True when the variable was written. EVynFouten when the value's kind
// does not fit the variable.
bool ControlNaarVar(const TTransClass& entry, const TWaardeRec& value);
// True when ControlNaarVar would leave the variable as it is; false for a value whose kind does not fit it.
[[nodiscard]] bool VarHoldsValue(const TTransClass& entry, const TWaardeRec& value);

// --- The commit of an edit ---

// One binding of one list; empty when the control or cell is bound nowhere.
struct TBinding
{
    TVarList* List = nullptr;
    int Index = 0;
    explicit operator bool() const { return List != nullptr && Index > 0; }
};
// The binding a single control serves (by the index its binding wrote into it) and the binding of a grid cell.
[[nodiscard]] TBinding BindingOf(QWidget* control);
[[nodiscard]] TBinding CellBinding(QWidget* grid, std::int32_t column, std::int32_t row);

// A value for a binding, for a commit of several at once (a paste, a cleared block).
struct TBindingValue
{
    TBinding Binding;
    TWaardeRec Value;
};

// The box of a recalculation that an edit made overflow.
inline constexpr std::string_view kCalcOverflowMessage = "Er is een rekenfout opgetreden doordat een eind- \n\r"
                                                         "of tussenresultaat groter is dan toegestaan.\n\r"
                                                         "Voer een kleiner getal in.";

// What became of an edit.
enum class TEditResult : std::uint8_t {
    Unchanged, // no variable changed (and nothing was recalculated)
    Landed, // written, recalculated, the window told
    Refused, // the recalculation failed: the case, the flag and the controls are as before, the user was told
    Queued, // a recalculation was running: the edit runs as a whole transaction right after it
};

// The one door of an edit: the main window's edit object (TCaseEdit in framework/CaseEdit.h, where the path of
// one key is written down) runs it as one transaction. Commit writes the values (ControlNaarVar); when one changed
// it recalculates the owner of every list it wrote (not while AutoRecalc is off), marks the document modified and
// tells the main window once. When the recalculation fails, everything goes back: the whole case (inputs and
// results, the main window's case transaction), a bound variable outside the case and every control of the lists
// written, and the document's modified flag is left alone; then the user is told once (an overflow:
// kCalcOverflowMessage; any other failure: its text) and the result is Refused. A commit arriving while an edit
// or its owner's recalculation runs is Queued. Ignored while the list writes its controls, and for a control
// that is disabled. The caller puts back what only it knows of (a grid's undo entry, an unbound cell).
// A queued edit belongs to the case and the form it was made in: when either is gone before it runs
// (DropQueuedEdits) it is dropped. `whenQueued` hears, for a Queued result only, whether the edit landed once it
// ran (false: refused or dropped), so a caller keeps an undo entry only for an edit that landed.
using TQueuedOutcome = std::function<void(bool landed)>;
TEditResult Commit(const TBinding& binding, const TWaardeRec& value);
TEditResult Commit(const std::vector<TBindingValue>& values, const TQueuedOutcome& whenQueued = {});
// The case or the form of the edits still queued is gone (New, Open, an undo, a dialog hidden): they are dropped.
void DropQueuedEdits();
// A single control's value, read once from the control, through Commit.
TEditResult CommitControl(QWidget* control);
// The owner's part of an edit on its own, as an edit runs it (a paste with no changed value still recalculates
// once): no transaction and no landing, as the case did not change.
void RecalcBindings(TVarList& list);
// A grid rejected a cell: when the cell is bound to this grid, the focus back to the grid and UM_GOTOCELL
// posted to it.
void FocusBoundCell(QWidget* grid, const TGridCellRef& ref);
