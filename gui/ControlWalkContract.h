#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What the control-tree walkers need of a control, without any widget library: the controls implement these
// small interfaces, and the walkers of gui find them on the widgets.

// How a walker treats a control: which ones it changes, and which containers it enters.
enum class WalkKind : std::uint8_t {
    Other, // left alone, not entered
    Form, // a form
    Panel, // a panel
    NotebookPage, // one page of a notebook
    Notebook, // the program's notebook (its pages)
    ScrollBox, // a scroll box
    GroupBox, // a group box
    Grid, // the typed data-entry grid
    CardBox, // the card box (holds a grid)
    RadioGroup,
    CheckBox,
    ComboBox,
    MultiLineLabel, // a label of several lines
    Label, // a one-line label
};

// A control that says how the walkers treat it (otherwise IKolomGrid or its widget class decides).
class IWalkKind
{
public:
    virtual ~IWalkKind() = default;
    [[nodiscard]] virtual WalkKind ControlWalkKind() const = 0;
};

// The form-wide read-only switch of a control other than a grid (grids answer it as IKolomGrid); the control
// ignores it when it is told to.
class IFormReadOnly
{
public:
    virtual ~IFormReadOnly() = default;
    virtual void SetFormReadOnly(bool on) = 0;
};

class IKolomGrid;

// A control that holds a typed grid (the card box). The grid itself is found as IKolomGrid (gui/GridContract.h).
class IWalkGridHolder
{
public:
    virtual ~IWalkGridHolder() = default;
    [[nodiscard]] virtual IKolomGrid* WalkGrid() = 0;
};

// The caption texts of a control that may hold edition placeholders: the lines of a multi-line label, the
// caption of a label, the items of a radio group. cp1252. (A grid's column headers are reached through
// IKolomGrid.)
class IMacroTexts
{
public:
    virtual ~IMacroTexts() = default;
    [[nodiscard]] virtual std::size_t MacroTextCount() const = 0;
    [[nodiscard]] virtual std::string MacroTextAt(std::size_t index) const = 0;
    virtual void SetMacroTextAt(std::size_t index, std::string_view text) = 0;
};

// A form that answers placeholders other than the edition's: "###" followed by `letter` becomes the text it
// gives. The base forms give the placeholder back unchanged.
class IMacroTextSource
{
public:
    virtual ~IMacroTextSource() = default;
    [[nodiscard]] virtual std::string MacroText(char letter) const = 0;
};

// The text with every placeholder "###" + letter replaced: "#" the base year ("2021"), "+" the edition year
// ("2022"), "-" the year before the base year ("2020"), "2" the year after the edition ("2023"); any other letter
// by the form's MacroText, or left as it is without a form. The scan goes on one character after the start of
// each inserted text, so "####+" gives "2021+".
[[nodiscard]] std::string ExpandMacros(std::string_view text, const IMacroTextSource* form);
