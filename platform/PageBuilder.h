#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QGridLayout;
class QLabel;
class QWidget;

// Builds a page or dialog in code: rows of a caption, a control and the control's binding. Each control is
// named (objectName) with the name the program's forms give it, so tests and the program find it with
// findChild; a row's caption label is named after its control with the suffix "Label".
//
//   PageBuilder b(page);
//   auto* grid = b.Row("Naam", "kgNaam", new TKolomGrid(page), [=] { KoppelGridCelStr(0, 0, grid, Str40[1]); });
//   ...
//   // in InitVarList, after the list was reset:
//   b.RegisterBindings();
class PageBuilder
{
public:
    // Lays the rows out in a grid layout on the page (column 0 captions, column 1 controls). The page takes
    // ownership of the layout; a page that already has a grid layout keeps it and rows are appended to it.
    explicit PageBuilder(QWidget* page);

    [[nodiscard]] QWidget* Page() const { return m_page; }
    [[nodiscard]] QGridLayout* Layout() const { return m_layout; }
    [[nodiscard]] int RowCount() const { return m_rows; }

    // A row of caption (cp1252; empty: no label) and control. The control is re-parented to the page and named.
    QWidget* AddRow(std::string_view caption, std::string_view name, QWidget* control,
                    std::function<void()> binding = {});
    // The same with the control's own type.
    template <typename W>
    W* Row(std::string_view caption, std::string_view name, W* control, std::function<void()> binding = {})
    {
        AddRow(caption, name, control, std::move(binding));
        return control;
    }
    // A control over the full width (a heading label, a grid of several columns).
    QWidget* AddWide(std::string_view name, QWidget* control, std::function<void()> binding = {});
    // A text over the full width, named `name`.
    QLabel* AddText(std::string_view name, std::string_view text);
    // Free space below the last row.
    void AddStretch();

    // Runs the rows' bindings in row order (a form's InitVarList does this after resetting the list).
    void RegisterBindings() const;
    [[nodiscard]] int BindingCount() const { return static_cast<int>(m_bindings.size()); }

private:
    QWidget* m_page;
    QGridLayout* m_layout;
    int m_rows = 0;
    std::vector<std::function<void()>> m_bindings;
};
