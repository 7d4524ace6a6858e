/*
 * Builds a tool's widgets on a grid: captions go in column 0, values in column 1 and units in
 * column 2, with a button panel below the grid. Callers add a row's widgets and then call NextRow.
 * ButtonPanel must come before Button, which adds to the panel and layout that ButtonPanel creates
 * (both null until then). Finish stretches column 3 and the row after the last one, so the content
 * stays at the top left.
 */
#include "app/tools/ToolLayout.h"

#include "controls/KolSGrid32.h"
#include "controls/VynLabel.h"
#include "platform/QtText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

ToolLayout::ToolLayout(QWidget* dialog) : m_dialog(dialog), m_grid(new QGridLayout)
{
    // The outer layout has no margins; the body gets stretch 1, so the button panel stays at the
    // bottom.
    auto* outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* body = new QWidget(dialog);
    body->setObjectName(QStringLiteral("pnlInvoer"));
    body->setLayout(m_grid);
    m_grid->setContentsMargins(10, 10, 10, 10);
    m_grid->setHorizontalSpacing(8);
    outer->addWidget(body, 1);
}

QWidget* ToolLayout::Caption(std::string_view name, std::string_view text, int rowOffset)
{
    TNewLabel* label = NewCaptionLabel(loNormaal, text, m_dialog);
    label->setObjectName(QtFromCp1252(name));
    // rowOffset places a caption on a row other than the current one without advancing it.
    m_grid->addWidget(label, m_row + rowOffset, 0, Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QWidget* ToolLayout::Note(std::string_view name, std::string_view text)
{
    TNewLabel* label = NewCaptionLabel(loInfo, text, m_dialog);
    label->setObjectName(QtFromCp1252(name));
    // A note spans columns 0 to 2.
    m_grid->addWidget(label, m_row, 0, 1, 3);
    return label;
}

TKolomGrid* ToolLayout::Cell(std::string_view name, TvalType type, int width, int rows)
{
    auto* grid = new TKolomGrid(m_dialog);
    grid->setObjectName(QtFromCp1252(name));
    grid->SetKolomCount(1);
    // The grid's rows are used for both row counts, and the cell spans as many grid rows.
    grid->SetRijCounts(rows, rows);
    grid->Column(0).SetValidatie(type);
    grid->Column(0).SetMaxKars(width);
    grid->Loaded();
    m_grid->addWidget(grid, m_row, 1, rows, 1, Qt::AlignLeft | Qt::AlignVCenter);
    return grid;
}

QWidget* ToolLayout::Unit(std::string_view name, std::string_view text)
{
    TNewLabel* label = NewCaptionLabel(loNormaal, text, m_dialog);
    label->setObjectName(QtFromCp1252(name));
    m_grid->addWidget(label, m_row, 2, Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

TCalcLabel* ToolLayout::Amount(std::string_view name, TvalType type)
{
    auto* label = new TCalcLabel(m_dialog);
    label->setObjectName(QtFromCp1252(name));
    label->SetHetType(type);
    // The default width of 11 characters can be changed afterwards, as the interest tool does with
    // 7.
    label->SetMaxLength(11);
    label->setMinimumWidth(90);
    m_grid->addWidget(label, m_row, 1, Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QWidget* ToolLayout::Value(std::string_view name)
{
    TNewLabel* label = NewCaptionLabel(loNormaal, "", m_dialog);
    label->setObjectName(QtFromCp1252(name));
    label->setMinimumWidth(60);
    m_grid->addWidget(label, m_row, 1, Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QWidget* ToolLayout::ButtonPanel(std::string_view name)
{
    m_panel = new QWidget(m_dialog);
    m_panel->setObjectName(QtFromCp1252(name));
    m_buttons = new QHBoxLayout(m_panel);
    // The stretch goes in first, which pushes the buttons to the right.
    m_buttons->addStretch(1);
    // The panel goes into the dialog's outer layout below the body, so it needs the layout the
    // constructor made.
    m_dialog->layout()->addWidget(m_panel);
    return m_panel;
}

QPushButton* ToolLayout::Button(std::string_view name, std::string_view caption, std::string_view hint)
{
    auto* button = new QPushButton(QtFromCp1252(caption), m_panel);
    button->setObjectName(QtFromCp1252(name));
    button->setToolTip(QtFromCp1252(hint));
    // The buttons never become the default button, so Enter in a grid does not click them.
    button->setAutoDefault(false);
    m_buttons->addWidget(button);
    return button;
}

void ToolLayout::Finish()
{
    m_grid->setColumnStretch(3, 1);
    // m_row is then the row after the last NextRow, and it takes the spare height.
    m_grid->setRowStretch(m_row, 1);
    m_dialog->adjustSize();
}

void SetValueText(QWidget* value, std::string_view text)
{
    // A widget that is not a label is ignored without effect.
    if (auto* label = dynamic_cast<TVynCustomLabel*>(value))
        label->SetCaption(text);
}

void SetFontSize(QWidget* widget, int points)
{
    QFont font = widget->font();
    font.setPointSize(points);
    widget->setFont(font);
}
