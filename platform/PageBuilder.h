#pragma once

#include "platform/GridTable.h"

#include <QtGlobal>

#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QGridLayout;
class QWidget;

// Builds a page or dialog in code. Controls go into the cells of a grid layout on the page (with row and column
// spans), typed grids into a grid table (platform/GridTable.h). Each control is named (objectName) with the name
// the program's forms give it, so tests and the program find it with findChild.
//
// The binding list is apart from the layout: Bind appends a binding, and RegisterBindings (run by the form's
// InitVarList after the list was reset) runs them in the order they were given. That order fixes the item numbers
// and the Tab order, whatever the place of the controls on the page.
//
//   PageBuilder b(page);
//   b.Text("lblKop", "Bezit   Gezamenlijk vermogen", 0, 0, 1, 2, TCaptionRole::Heading);
//   GridTableBuilder t = b.Table("pnlBezit", 1, 0, 1, 2);
//   auto* grid = t.Grid("kgWaardeGez", new TKolomGrid(...));
//   t.RowCaptions("lblRij", {"Liquidatiewaarde OV", ...});
//   const int totals = t.Row("lblTotaal", "Totaal");
//   auto* total = t.ColumnLabel(totals, "clTotGez", new TCalcLabel(...), grid, 0);
//   b.Bind([=] { KoppelCalcLabelInt(total, Getallen[getal::WaardeGezamenlijk]); });     // bound first: item 1
//   b.Bind([=] { ... grid cells ... });
//
// The caption rows of the simple pages (caption | control) remain: AddRow binds in row order.

// What a text made by the builder is for; the caption factory styles it by role.
enum class TCaptionRole { Caption, Heading, Note };

// Makes the texts of every page (cp1252 text; the builder names them). The default makes a QLabel; the user
// interface installs its own labels.
using CaptionFactory = std::function<QWidget*(TCaptionRole role, std::string_view text, QWidget* parent)>;
// Installs a factory (none: the default) and gives back the previous one.
CaptionFactory SetCaptionFactory(CaptionFactory factory);
// A text from the factory in use.
[[nodiscard]] QWidget* MakeCaption(TCaptionRole role, std::string_view text, QWidget* parent);

class GridTableBuilder;

class PageBuilder
{
public:
    // Uses the page's grid layout, or gives the page one. The page owns the layout.
    explicit PageBuilder(QWidget* page);

    [[nodiscard]] QWidget* Page() const { return m_page; }
    [[nodiscard]] QGridLayout* Layout() const { return m_layout; }
    // The first row after every row used so far.
    [[nodiscard]] int RowCount() const { return m_rows; }

    // --- Cells ---
    // Puts the control (re-parented to the page, named) in a cell, spanning rows and columns.
    QWidget* Place(std::string_view name, QWidget* control, int row, int column, int rowSpan = 1, int columnSpan = 1,
                   Qt::Alignment alignment = {});
    template <typename W>
    W* At(std::string_view name, W* control, int row, int column, int rowSpan = 1, int columnSpan = 1,
          Qt::Alignment alignment = {})
    {
        Place(name, control, row, column, rowSpan, columnSpan, alignment);
        return control;
    }
    // A text of the caption factory in a cell (several on one row: one call per cell).
    QWidget* Text(std::string_view name, std::string_view text, int row, int column, int rowSpan = 1,
                  int columnSpan = 1, TCaptionRole role = TCaptionRole::Caption);
    // A grid table in a cell (a plain panel, walked like any panel).
    GridTableBuilder Table(std::string_view name, int row, int column, int rowSpan = 1, int columnSpan = 1);

    // --- Caption rows (column 0 caption, column 1 control), appended below the last row ---
    // A row of caption (cp1252; empty: no caption) and control; the caption is named after the control with the
    // suffix "Label". The binding, if any, is appended to the binding list.
    QWidget* AddRow(std::string_view caption, std::string_view name, QWidget* control,
                    std::function<void()> binding = {});
    template <typename W>
    W* Row(std::string_view caption, std::string_view name, W* control, std::function<void()> binding = {})
    {
        AddRow(caption, name, control, std::move(binding));
        return control;
    }
    // A control over the full width (a heading label, a grid of several columns).
    QWidget* AddWide(std::string_view name, QWidget* control, std::function<void()> binding = {});
    // A text over the full width, named `name`.
    QWidget* AddText(std::string_view name, std::string_view text);
    // Free space below the last row.
    void AddStretch();

    // --- Bindings ---
    void Bind(std::function<void()> binding);
    // Runs the bindings in the order given.
    void RegisterBindings() const;
    [[nodiscard]] int BindingCount() const { return static_cast<int>(m_bindings.size()); }

private:
    QWidget* m_page;
    QGridLayout* m_layout;
    int m_rows = 0;
    std::vector<std::function<void()>> m_bindings;
};

// Fills one grid table (see GridTableLayout).
class GridTableBuilder
{
public:
    explicit GridTableBuilder(QWidget* panel);

    [[nodiscard]] QWidget* Panel() const { return m_panel; }
    [[nodiscard]] GridTableLayout* Layout() const { return m_layout; }

    // A grid right of the previous one, named, under a heading of the factory (empty: none; the heading is named
    // `name` + "Kop").
    QWidget* AddGrid(std::string_view name, QWidget* grid, std::string_view heading = {});
    template <typename W>
    W* Grid(std::string_view name, W* grid, std::string_view heading = {})
    {
        AddGrid(name, grid, heading);
        return grid;
    }
    // Captions of the first grid's data rows, named `prefix` + row number from 1.
    void RowCaptions(std::string_view prefix, const std::vector<std::string>& captions);
    // A row under the grids with a caption (empty: none) named `captionName`; gives the row's index.
    int Row(std::string_view captionName, std::string_view caption);
    // The same with a caption widget made by the caller in place of the factory's (null: none); the table takes
    // it and names it `captionName`.
    int Row(std::string_view captionName, QWidget* caption);
    // A label on that row, tied to a grid column: the grid places it across, the table down.
    template <typename W>
    requires std::derived_from<W, QWidget> && std::derived_from<W, IGridColumnTie> W*
    ColumnLabel(int row, std::string_view name, W* label, QWidget* grid, int column)
    {
        addColumnLabel(row, name, label, grid);
        label->SetKolomGrid(grid, column);
        return label;
    }
    // A note under the table (factory text, role Note).
    QWidget* Note(std::string_view name, std::string_view text);

private:
    void addColumnLabel(int row, std::string_view name, QWidget* label, QWidget* grid);

    QWidget* m_panel;
    GridTableLayout* m_layout;
};
