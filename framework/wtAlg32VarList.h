#pragma once

#include "base/GridContract.h"
#include "base/ValType.h"
#include "base/numeric.h"
#include "base/shortstr.h"
#include "base/wtAlgAll.h"

#include <QPointer>
#include <QWidget>

#include <concepts>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The variable list: the program-wide list of bindings between the controls of the form that registered last
// and the case variables they show and edit. A form registers its bindings in InitVarList with the Koppel*
// calls; the update pass copies every variable into its control (VarsNaarControls); a control that the user
// changed reports its item number to ControlChanged, which copies the value back and, only when it really
// changed, marks the document modified and asks for a recalculation. Tested in tests/framework/varlist_test.cpp.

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
    // The item number the binding wrote into the control; the control reports changes with it.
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
};

class TVarList
{
public:
    TVarList();
    TVarList(const TVarList&) = delete;
    TVarList& operator=(const TVarList&) = delete;

    // UsedCount := 1 and the undo list emptied; the entries stay for reuse.
    void Reset();
    // Fills the entry at UsedCount (appending one when all are in use) and counts it.
    void KoppelVar(TvalType type, TVarAddress variable, std::int32_t row, std::int32_t column, std::int32_t itemNr,
                   QWidget* control);
    // The index of the binding with that item number, or -1: the entry at the item number's own index first,
    // else the first match of entries 1 .. UsedCount - 1.
    [[nodiscard]] int FindBinding(std::int32_t itemNr) const;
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

private:
    std::vector<TTransClass> m_entries; // [0] is the empty slot
    int m_usedCount = 1;
    TUndoList m_undoList;
};

// The program-wide list; null before start-up created it.
[[nodiscard]] TVarList* VarList();
// Creates the list when there is none; destroys it.
TVarList& CreateVarList();
void DestroyVarList();
// Installs CreateVarList as start-up's creator (SetVarListCreator of base/ProgramState.h).
void InstallVarListCreator();

// Set while VarsNaarControls writes the controls; changes reported meanwhile are ignored.
extern bool Transferring;

// Item numbers from here on are never bound (labels use 29999 while they ignore values).
inline constexpr std::int32_t kFirstUnboundItem = 25000;

// --- Binding calls (each appends one entry to the program-wide list) ---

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
// Copies one bound variable into its control (a disabled grid, check box, memo or combo box is enabled for the
// write). The mode byte has no effect.
void VarNaarControl(const TTransClass& entry, std::uint8_t mode = 0);
// Every binding in order, with Transferring set.
void VarsNaarControls(std::uint8_t mode = 0);
// Copies a control's value into its variable when it differs (extended values within 1e-8 count as equal);
// then DocumentModified and RequestRecalc with the item number. True when the variable was written.
bool ControlNaarVar(const TTransClass& entry);
// A bound control changed: InputAccepted := true, then ControlNaarVar for its binding (not while Transferring,
// not for item numbers from 25000, not for a control that is not the bound one).
void ControlChanged(std::int32_t itemNr, QWidget* control);
// A grid rejected a cell: InputAccepted := false and, when the cell's item is bound to this grid, the focus
// back to the grid and UM_GOTOCELL posted to it.
void FocusBoundCell(QWidget* grid, const TGridCellRef& ref);
