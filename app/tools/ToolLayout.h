#pragma once

#include "base/ValType.h"

#include <string_view>

class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QWidget;
class TCalcLabel;
class TKolomGrid;

// Lays out a calculation tool: rows of caption, value and unit, then a button panel at the bottom. Inputs are
// one-column typed grids, results computed-value labels; every control is named as the program names it.
class ToolLayout
{
public:
    explicit ToolLayout(QWidget* dialog);

    QWidget* Caption(std::string_view name, std::string_view text, int rowOffset = 0);
    QWidget* Note(std::string_view name, std::string_view text);
    // A one-column grid of `rows` rows of the type, `width` characters wide.
    TKolomGrid* Cell(std::string_view name, TvalType type, int width, int rows = 1);
    QWidget* Unit(std::string_view name, std::string_view text);
    // An amount in whole euros.
    TCalcLabel* Amount(std::string_view name, TvalType type = valInt);
    // A plain text value (set with SetValueText).
    QWidget* Value(std::string_view name);
    void NextRow(int rows = 1) { m_row += rows; }
    QWidget* ButtonPanel(std::string_view name);
    QPushButton* Button(std::string_view name, std::string_view caption, std::string_view hint);
    // Sizes the dialog to its contents.
    void Finish();

private:
    QWidget* m_dialog;
    QGridLayout* m_grid;
    QWidget* m_panel = nullptr;
    QHBoxLayout* m_buttons = nullptr;
    int m_row = 0;
};

void SetValueText(QWidget* value, std::string_view text);
void SetFontSize(QWidget* widget, int points);
