/*
 * Binds program variables to form controls and moves values between them. Each variable is reached
 * through a TVarAddress whose storage kind decides its raw layout: a length-prefixed short string,
 * a 32- or 64-bit integer, or an extended number in 10-byte or native form. The Koppel calls find
 * the list of the nearest IBindingOwner up the parent chain, check the control's kind and that the
 * variable's storage fits the value type, then append an entry through KoppelKnown.
 * VarsNaarControls later writes each active entry into its control, and ControlNaarVar writes a
 * control's value back only when it differs. BindingOf, CellBinding and FocusBoundCell map
 * controls and grid cells back to their entries.
 */
#include "framework/wtAlg32VarList.h"

#include "base/ScopeGuard.h"

#include "base/MessageBox.h"
#include "base/VynErrors.h"
#include "base/errors.h"
#include "base/ext10.h"
#include "casecalc/CalcError.h"
#include "framework/VynMainLink.h"
#include "gui/ProgramState.h"
#include "gui/wtAlgAllForms.h"
#include "platform/EventGuard.h"
#include "platform/QtText.h"
#include "platform/VynMessages.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>

#include <QApplication>

namespace {

// The value kind a variable's storage holds; the value kind must be that one (KindOf is the one table).
TWaardeKind kindOfStorage(TVarStorage storage)
{
    // Extended10 and ExtNative both hold an extended value and differ only in byte layout; None
    // has no kind and falls out of the switch.
    switch (storage) {
    case TVarStorage::ShortString:
        return TWaardeKind::Tekst;
    case TVarStorage::Int32:
        return TWaardeKind::Int32;
    case TVarStorage::Extended10:
    case TVarStorage::ExtNative:
        return TWaardeKind::Extended;
    case TVarStorage::Int64:
        return TWaardeKind::Int64;
    case TVarStorage::None:
        break;
    }
    return TWaardeKind::None;
}

// The obsolete types carry no value, so any storage takes them.
bool storageFits(TWaardeKind kind, TVarStorage storage)
{
    // Example: a text value in Int32 storage is refused, but a type whose kind is None fits any
    // storage, None included.
    return kind == TWaardeKind::None || kind == kindOfStorage(storage);
}

std::string controlName(const QWidget* control)
{
    // Used only in the error texts; "(geen)" stands in when there is no control.
    return control != nullptr ? Cp1252FromQt(control->objectName()) : std::string("(geen)");
}

// A binding whose variable cannot hold the value type would read or write the wrong bytes: refused at once.
void checkFits(TvalType type, const TVarAddress& variable, const QWidget* control)
{
    // A null address is refused as well, so every binding made through the checked calls has a
    // variable and becomes Active.
    if (variable.Address == nullptr || !storageFits(KindOf(type), variable.Storage))
        throw EVynFouten("Koppeling van " + controlName(control) + ": de variabele past niet bij waardetype " +
                         std::to_string(static_cast<int>(type)));
}

TVarList& listOf(const QWidget* control)
{
    TVarList* list = BindingListOf(control);
    if (list == nullptr)
        throw EVynFouten("Er is geen variabelenlijst");
    return *list;
}

IBindable* bindableOf(QWidget* control) { return dynamic_cast<IBindable*>(control); }

IBindable& requireBindable(QWidget* control, TBindKind kind)
{
    IBindable* bindable = bindableOf(control);
    // The kind must match exactly: a combo box handed to a check-box call is refused with the same
    // message.
    if (bindable == nullptr || bindable->BindKind() != kind)
        throw EVynFouten("Koppeling van " + controlName(control) + ": geen koppelbaar invoerveld van deze soort");
    return *bindable;
}

// The cell writer of a grid that has none of its own.
void writeThroughGridContract(QWidget& grid, std::int32_t column, std::int32_t row, const TWaardeRec& value)
{
    // Installed by KoppelKnown only when it was given a grid, so this reference cast has an
    // IKolomGrid to find.
    dynamic_cast<IKolomGrid&>(grid).SetCellValue(column, row, value);
}

IKolomGrid& requireGrid(QWidget* grid)
{
    auto* kolomGrid = dynamic_cast<IKolomGrid*>(grid);
    if (kolomGrid == nullptr)
        throw EVynFouten("Koppeling van " + controlName(grid) + ": geen invoerrooster");
    return *kolomGrid;
}

// The three grid calls differ only in the variable they take; the column's type decides what fits.
void koppelGridCel(std::int32_t column, std::int32_t row, QWidget* grid, TVarAddress variable)
{
    IKolomGrid& kolomGrid = requireGrid(grid);
    TVarList& varList = listOf(grid);
    // The column's type is used whichever of the Str, Int or Ext names was called.
    const TvalType type = kolomGrid.GetColumnType(column);
    checkFits(type, variable, grid);
    // Binding cell (0,0) tells the grid the list index its first cell entry will take, since
    // UsedCount is the next free index.
    if (column == 0 && row == 0)
        kolomGrid.SetItemOffset(varList.UsedCount());
    // The item number comes from the grid's CellItemNr rather than the entry index, which is why
    // FindBinding may have to scan.
    varList.KoppelKnown(type, variable, row, column, kolomGrid.CellItemNr(column, row), grid, &kolomGrid, false);
}

void koppelSingle(QWidget* control, TBindKind kind, TvalType type, TVarAddress variable)
{
    IBindable& bindable = requireBindable(control, kind);
    TVarList& varList = listOf(control);
    checkFits(type, variable, control);
    // Taken before KoppelKnown increments the count, so for a single control the item number
    // equals its entry index.
    const int index = varList.UsedCount();
    // A bindable control is no grid.
    varList.KoppelKnown(type, variable, 0, 0, index, control, nullptr, kind == TBindKind::CalcLabel);
    // Lets BindingOf find the entry again from the control alone.
    bindable.SetItemNr(index);
}

// A computed-value label stores the type it shows, whichever call bound it.
void koppelCalcLabel(QWidget* label, TVarAddress variable)
{
    // The label is asked for the type it shows; the Int, Ext or Str name of the calling function
    // has no effect.
    koppelSingle(label, TBindKind::CalcLabel, requireBindable(label, TBindKind::CalcLabel).HetType(), variable);
}

// A radio group bound to an integer stores its item index.
void koppelRadioGroupInt(QWidget* group, TVarAddress variable)
{
    koppelSingle(group, TBindKind::RadioGroup, valInt, variable);
}

// Runs the write with the control enabled when it was switched off on its own (not through a parent).
template <typename F>
void withControlEnabled(QWidget* control, F&& write)
{
    // WA_ForceDisabled is set only by setEnabled(false) on this widget, so a control disabled only
    // through a parent is left alone.
    const bool wasDisabled = control->testAttribute(Qt::WA_ForceDisabled);
    if (wasDisabled)
        control->setEnabled(true);
    // The restore runs even when the write throws, so the control never stays enabled by accident.
    ScopeExit restore([control, wasDisabled] {
        if (wasDisabled)
            control->setEnabled(false);
    });
    write();
}

} // namespace

// --- Addresses ---

TVarAddress TVarAddress::ShortString(void* address, int capacity)
{
    // Byte 0 holds the length, so at most 255 characters fit.
    CheckRange("short string capacity", capacity, 1, 255);
    TVarAddress var;
    var.Address = address;
    var.Storage = TVarStorage::ShortString;
    var.Capacity = capacity;
    return var;
}

std::string ReadShortString(const TVarAddress& var)
{
    // Layout: length byte, then the characters. The length is clamped to Capacity, e.g. bytes
    // {3,'a','b','c'} with capacity 10 read as "abc".
    const auto* bytes = static_cast<const unsigned char*>(var.Address);
    const int length = std::min<int>(bytes[0], var.Capacity);
    return std::string(reinterpret_cast<const char*>(bytes + 1), static_cast<std::size_t>(length));
}

void WriteShortString(const TVarAddress& var, std::string_view text)
{
    auto* bytes = static_cast<unsigned char*>(var.Address);
    // Example: capacity 5 and text "abcdefg" store length 5 and "abcde"; text "ab" stores length 2
    // and zeroes the 3 bytes after it. The buffer must therefore hold Capacity + 1 bytes.
    const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(var.Capacity));
    bytes[0] = static_cast<unsigned char>(n);
    if (n > 0)
        std::memcpy(bytes + 1, text.data(), n);
    // Zero padding leaves no tail of a longer earlier text in the buffer.
    std::memset(bytes + 1 + n, 0, static_cast<std::size_t>(var.Capacity) - n);
}

std::int32_t ReadInt32(const TVarAddress& var)
{
    // memcpy reads the value whatever the alignment of the variable's address.
    std::int32_t value;
    std::memcpy(&value, var.Address, sizeof value);
    return value;
}

void WriteInt32(const TVarAddress& var, std::int32_t value) { std::memcpy(var.Address, &value, sizeof value); }

Ext ReadExtended(const TVarAddress& var)
{
    // The 10-byte form is converted through decodeExt10; native storage holds the Ext bytes as
    // they are.
    if (var.Storage == TVarStorage::Extended10)
        return decodeExt10(static_cast<const std::uint8_t*>(var.Address));
    Ext value;
    std::memcpy(&value, var.Address, sizeof value);
    return value;
}

void WriteExtended(const TVarAddress& var, Ext value)
{
    if (var.Storage == TVarStorage::Extended10) {
        const Ext10Bytes bytes = encodeExt10(value);
        std::memcpy(var.Address, bytes.data(), bytes.size());
    } else {
        std::memcpy(var.Address, &value, sizeof value);
    }
}

std::int64_t ReadInt64(const TVarAddress& var)
{
    std::int64_t value;
    std::memcpy(&value, var.Address, sizeof value);
    return value;
}

void WriteInt64(const TVarAddress& var, std::int64_t value) { std::memcpy(var.Address, &value, sizeof value); }

// --- Undo list ---

void TUndoList::Add(TUndoRec rec)
{
    // The list is bounded: when kMaxEntries is reached, the oldest record is dropped to make room.
    if (static_cast<int>(m_entries.size()) >= kMaxEntries)
        m_entries.pop_front();
    m_entries.push_back(std::move(rec));
}

bool TUndoList::Pop(TUndoRec& rec)
{
    // Pop returns the most recently added record; on an empty list rec is left untouched.
    if (m_entries.empty())
        return false;
    rec = std::move(m_entries.back());
    m_entries.pop_back();
    return true;
}

// --- The list ---

TVarList::TVarList(IBindingOwner* owner) : m_owner(owner)
{
    // Entry 0 is a placeholder, so valid binding indices start at 1 and every loop over the list
    // begins there.
    m_entries.emplace_back(); // entry 0: never a binding
    Reset();
}

void TVarList::Reset()
{
    // The entries stay allocated; new bindings overwrite them from index 1. The undo records are
    // cleared with them.
    m_usedCount = 1;
    m_undoList.ClearAll();
}

void TVarList::KoppelVar(TvalType type, TVarAddress variable, std::int32_t row, std::int32_t column,
                         std::int32_t itemNr, QWidget* control)
{
    // Works out the grid pointer and the label flag from the control, where KoppelKnown is given
    // them.
    const IBindable* bindable = bindableOf(control);
    KoppelKnown(type, variable, row, column, itemNr, control, dynamic_cast<IKolomGrid*>(control),
                bindable != nullptr && bindable->BindKind() == TBindKind::CalcLabel);
}

void TVarList::KoppelKnown(TvalType type, TVarAddress variable, std::int32_t row, std::int32_t column,
                           std::int32_t itemNr, QWidget* control, IKolomGrid* grid, bool label)
{
    // The vector grows only when every allocated entry is in use; after Reset, old entries are
    // reused with every field overwritten below.
    if (m_usedCount == Count())
        m_entries.emplace_back();
    TTransClass& entry = m_entries[static_cast<std::size_t>(m_usedCount)];
    entry.ValType = type;
    entry.Variable = variable;
    entry.Control = control;
    entry.ItemNr = itemNr;
    entry.Column = column;
    entry.Row = row;
    // A binding without an address (KoppelControl) is inactive: transfers skip it, but it still
    // counts for focus and tab order.
    entry.Active = variable.Address != nullptr;
    entry.WriteCell = nullptr;
    entry.Label = label;
    if (grid != nullptr) {
        // The grid's own cell writer is preferred; without one, writes go through the IKolomGrid
        // interface.
        entry.WriteCell = grid->CellWriter();
        if (entry.WriteCell == nullptr)
            entry.WriteCell = &writeThroughGridContract;
    }
    ++m_usedCount;
}

int TVarList::FindBinding(std::int32_t itemNr) const
{
    // Fast path for single controls, whose item number equals their index; grid cells numbered by
    // the grid need the scan, which returns the first match.
    if (itemNr < 1 || itemNr >= m_usedCount)
        return -1;
    if (m_entries[static_cast<std::size_t>(itemNr)].ItemNr == itemNr)
        return itemNr;
    for (int i = 1; i < m_usedCount; ++i)
        if (m_entries[static_cast<std::size_t>(i)].ItemNr == itemNr)
            return i;
    return -1;
}

int TVarList::FindCell(const QWidget* grid, std::int32_t column, std::int32_t row) const
{
    // A linear scan; the first entry with this grid, column and row wins.
    for (int i = 1; i < m_usedCount; ++i) {
        const TTransClass& entry = m_entries[static_cast<std::size_t>(i)];
        if (entry.Control.data() == grid && entry.Column == column && entry.Row == row)
            return i;
    }
    return -1;
}

QWidget* TVarList::FirstFocusableControl() const
{
    for (int i = 1; i < m_usedCount; ++i) {
        QWidget* focusable = nullptr;
        // CanTakeFocus reports the widget that should actually receive the focus in focusable;
        // bindings are tried in binding order.
        if (CanTakeFocus(m_entries[static_cast<std::size_t>(i)].Control.data(), focusable))
            return focusable;
    }
    return nullptr;
}

QWidget* TVarList::LastFocusableControl() const
{
    // The same search backwards, for a focus move coming from the end.
    for (int i = m_usedCount - 1; i >= 1; --i) {
        QWidget* focusable = nullptr;
        if (CanTakeFocus(m_entries[static_cast<std::size_t>(i)].Control.data(), focusable))
            return focusable;
    }
    return nullptr;
}

void TVarList::SetBoundTabOrder() const
{
    // A control bound more than once takes the place of its last binding.
    std::map<QWidget*, int> lastIndex;
    // Labels and destroyed controls get no tab stop. Example: bindings A(1), B(2), A(3) give A the
    // index 3, so the order becomes B, A.
    for (int i = 1; i < m_usedCount; ++i) {
        const TTransClass& entry = m_entries[static_cast<std::size_t>(i)];
        QWidget* control = entry.Control.data();
        if (control == nullptr || entry.Label)
            continue;
        lastIndex[control] = i;
    }
    std::vector<std::pair<int, QWidget*>> order;
    order.reserve(lastIndex.size());
    for (const auto& [control, index] : lastIndex)
        order.emplace_back(index, control);
    // The map is keyed by pointer, so sorting the (index, control) pairs restores binding order.
    std::sort(order.begin(), order.end());
    // Qt chains tab order only within one window; a pair across windows is skipped and the chain
    // goes on from the next control.
    for (std::size_t i = 1; i < order.size(); ++i)
        if (order[i - 1].second->window() == order[i].second->window())
            QWidget::setTabOrder(order[i - 1].second, order[i].second);
}

TTransClass& TVarList::Entry(int index)
{
    // Index 0, the placeholder, is refused.
    CheckRange("binding", index, 1, Count() - 1);
    return m_entries[static_cast<std::size_t>(index)];
}

const TTransClass& TVarList::Entry(int index) const
{
    CheckRange("binding", index, 1, Count() - 1);
    return m_entries[static_cast<std::size_t>(index)];
}

TVarList* BindingListOf(const QWidget* control)
{
    // The control itself counts, so the nearest owner wins and a nested form's controls go to that
    // form's list.
    for (const QWidget* w = control; w != nullptr; w = w->parentWidget())
        if (auto* owner = dynamic_cast<IBindingOwner*>(const_cast<QWidget*>(w)))
            return &owner->Bindings();
    return nullptr;
}

// --- Binding calls ---

// The three grid calls, the three label calls and the two integer radio-group calls are names of one binding
// each; the names stay because the pages read by them.
void KoppelGridCelStr(std::int32_t column, std::int32_t row, QWidget* grid, TVarAddress variable)
{
    koppelGridCel(column, row, grid, variable);
}

void KoppelGridCelInt(std::int32_t column, std::int32_t row, QWidget* grid, TVarAddress variable)
{
    koppelGridCel(column, row, grid, variable);
}

void KoppelGridCelExt(std::int32_t column, std::int32_t row, QWidget* grid, TVarAddress variable)
{
    koppelGridCel(column, row, grid, variable);
}

void KoppelRadioGroupStr(QWidget* group, TVarAddress variable)
{
    // A radio group bound to a text stores a one-character string.
    koppelSingle(group, TBindKind::RadioGroup, val1KarStr, variable);
}

void KoppelRadioGroupInt(QWidget* group, TVarAddress variable) { koppelRadioGroupInt(group, variable); }

void KoppelRadioGroupExtInt(QWidget* group, TVarAddress variable) { koppelRadioGroupInt(group, variable); }

void KoppelCheckBoxStr(QWidget* checkBox, TVarAddress variable)
{
    koppelSingle(checkBox, TBindKind::CheckBox, val1KarStr, variable);
}

void KoppelCheckBoxInt(QWidget* checkBox, TVarAddress variable)
{
    koppelSingle(checkBox, TBindKind::CheckBox, valInt, variable);
}

void KoppelCalcLabelInt(QWidget* label, TVarAddress variable) { koppelCalcLabel(label, variable); }

void KoppelCalcLabelExt(QWidget* label, TVarAddress variable) { koppelCalcLabel(label, variable); }

void KoppelCalcLabelStr(QWidget* label, TVarAddress variable) { koppelCalcLabel(label, variable); }

void KoppelComboBox(QWidget* comboBox, TVarAddress variable)
{
    koppelSingle(comboBox, TBindKind::ComboBox, requireBindable(comboBox, TBindKind::ComboBox).HetType(), variable);
}

void KoppelControl(QWidget* control)
{
    TVarList& varList = listOf(control);
    // No address and no type check: the entry is inactive, and its item number is simply its
    // index.
    varList.KoppelVar(valInt, TVarAddress(), 0, 0, varList.UsedCount(), control);
}

// --- Transfer ---

TWaardeRec BindingToValueRecord(const TTransClass& entry)
{
    // The record starts with type 0 and no text; an inactive entry still gets its type but no
    // value is read.
    TWaardeRec rec;
    rec.ValType = static_cast<TvalType>(0);
    rec.Tekst.clear();
    switch (KindOf(entry.ValType)) {
    case TWaardeKind::Tekst:
        // val1KarStr and valJN are both reported as val1KarStr; every other text type as valTekst.
        rec.ValType = entry.ValType == val1KarStr || entry.ValType == valJN ? val1KarStr : valTekst;
        if (entry.Active)
            rec.Tekst.assign(ReadShortString(entry.Variable));
        break;
    case TWaardeKind::Int32:
        rec.ValType = valInt;
        if (entry.Active)
            rec.IntWaarde = ReadInt32(entry.Variable);
        break;
    case TWaardeKind::Extended:
        rec.ValType = valExt;
        if (entry.Active)
            rec.ExtWaarde = ReadExtended(entry.Variable);
        break;
    case TWaardeKind::Int64:
        rec.ValType = valInt64;
        if (entry.Active)
            rec.Int64Waarde = ReadInt64(entry.Variable);
        break;
    case TWaardeKind::None:
        break;
    }
    return rec;
}

void VarNaarControl(const TTransClass& entry, std::uint8_t)
{
    QWidget* control = entry.Control.data();
    // An inactive binding, or one whose control is gone, is skipped.
    if (!entry.Active || control == nullptr)
        return;
    if (entry.WriteCell != nullptr) {
        // A grid takes a value enabled or not; enabling a disabled one for the write would paint it again on
        // every pass.
        entry.WriteCell(*control, entry.Column, entry.Row, BindingToValueRecord(entry));
        return;
    }
    IBindable* bindable = bindableOf(control);
    // A label takes its value directly; its enabled state is not touched.
    if (bindable != nullptr && bindable->BindKind() == TBindKind::CalcLabel) {
        bindable->SetWaarde(BindingToValueRecord(entry));
        return;
    }
    if (bindable == nullptr)
        return;
    const TWaardeRec rec = BindingToValueRecord(entry);
    // Radio groups take the value as they are; any other bindable control is enabled for the write
    // if it was disabled on its own.
    if (bindable->BindKind() == TBindKind::RadioGroup)
        bindable->SetWaarde(rec);
    else
        withControlEnabled(control, [&] { bindable->SetWaarde(rec); });
}

void VarsNaarControls(TVarList& list, std::uint8_t mode)
{
    // While set, FocusBoundCell ignores requests; the guard clears it even when a write throws.
    list.m_transferring = true;
    ScopeExit done([&list] { list.m_transferring = false; });
    for (int i = 1; i < list.UsedCount(); ++i)
        VarNaarControl(list.Entry(i), mode);
}

namespace {

// The text as the variable would store it: a text longer than the variable keeps its first Capacity characters.
std::string_view storedText(const TTransClass& entry, const TWaardeRec& value)
{
    // Example: capacity 3 and value "abcd" give "abc", so comparing and writing see the same text.
    return value.Tekst.view().substr(
        0, std::min<std::size_t>(value.Tekst.view().size(), static_cast<std::size_t>(entry.Variable.Capacity)));
}

} // namespace

bool VarHoldsValue(const TTransClass& entry, const TWaardeRec& value)
{
    // A value of kind None counts as held, so it never causes a write.
    const TWaardeKind kind = KindOf(value.ValType);
    if (kind == TWaardeKind::None)
        return true;
    // A storage mismatch counts as not held; ControlNaarVar throws on it before this check is
    // reached.
    if (!storageFits(kind, entry.Variable.Storage))
        return false;
    switch (kind) {
    case TWaardeKind::Tekst:
        return ReadShortString(entry.Variable) == storedText(entry, value);
    case TWaardeKind::Int32:
        return ReadInt32(entry.Variable) == value.IntWaarde;
    case TWaardeKind::Extended:
        // Absolute tolerance: 1.000000001 and 1.0 count as equal, so no write happens.
        return std::fabs(ReadExtended(entry.Variable) - value.ExtWaarde) <= 1e-8L;
    case TWaardeKind::Int64:
        return ReadInt64(entry.Variable) == value.Int64Waarde;
    case TWaardeKind::None:
        break;
    }
    return true;
}

bool ControlNaarVar(const TTransClass& entry, const TWaardeRec& value)
{
    const TWaardeKind kind = KindOf(value.ValType);
    // A value without kind writes nothing and reports no change.
    if (kind == TWaardeKind::None)
        return false;
    if (!storageFits(kind, entry.Variable.Storage))
        throw EVynFouten("Type fout bij het overnemen van " + controlName(entry.Control.data()) +
                         " in zijn variabele.");
    // False means the variable was left as it was; true means it was written.
    if (VarHoldsValue(entry, value))
        return false;
    switch (kind) {
    case TWaardeKind::Tekst:
        WriteShortString(entry.Variable, storedText(entry, value));
        break;
    case TWaardeKind::Int32:
        WriteInt32(entry.Variable, value.IntWaarde);
        break;
    case TWaardeKind::Extended:
        WriteExtended(entry.Variable, value.ExtWaarde);
        break;
    case TWaardeKind::Int64:
        WriteInt64(entry.Variable, value.Int64Waarde);
        break;
    case TWaardeKind::None:
        break;
    }
    return true;
}

// --- Bindings of controls and cells ---

TBinding BindingOf(QWidget* control)
{
    const IBindable* bindable = bindableOf(control);
    TVarList* list = BindingListOf(control);
    if (bindable == nullptr || list == nullptr)
        return {};
    // The entry must point back at this control, so an item number from another list or an old
    // binding gives an empty result.
    const int index = bindable->ItemNr();
    if (index < 1 || index >= list->UsedCount() || list->Entry(index).Control.data() != control)
        return {};
    return {list, index};
}

TBinding CellBinding(QWidget* grid, std::int32_t column, std::int32_t row)
{
    TVarList* list = BindingListOf(grid);
    if (list == nullptr)
        return {};
    const int index = list->FindCell(grid, column, row);
    return index > 0 ? TBinding{list, index} : TBinding{};
}

void FocusBoundCell(QWidget* grid, const TGridCellRef& ref)
{
    auto* kolomGrid = dynamic_cast<IKolomGrid*>(grid);
    TVarList* list = BindingListOf(grid);
    // No focus move during a transfer, into a grid that cannot be entered, or for a reference
    // naming no valid cell.
    if (kolomGrid == nullptr || list == nullptr || list->Transferring() || !kolomGrid->CanEnter() ||
        ref.WParam == TGridCellRef::kNoValidCell)
        return;
    // The entry found must belong to this grid; a number from another grid is ignored.
    const int index = list->FindBinding(ref.ItemNr());
    if (index < 1 || index >= list->UsedCount() || list->Entry(index).Control.data() != grid)
        return;
    grid->setFocus();
    // The grid gets the focus first; the cell itself is chosen later, when the posted UM_GOTOCELL
    // with the same parameters arrives.
    PostVynMessage(grid, UM_GOTOCELL, ref.WParam, static_cast<qintptr>(ref.LParam));
}
