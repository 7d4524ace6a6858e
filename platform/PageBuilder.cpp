/*
 * Builds pages in code. Every control passes through name, which re-parents it to the page or
 * panel and sets its object name from cp1252 text; it then goes into the page's QGridLayout
 * (PageBuilder) or the panel's GridTableLayout (GridTableBuilder). Texts come from MakeCaption,
 * which calls the installed caption factory or else makes a QLabel. PageBuilder keeps m_rows, the
 * first row below every placed cell, so the Add calls append. Bindings are only stored until
 * RegisterBindings runs them.
 */
#include "platform/PageBuilder.h"

#include "platform/QtText.h"

#include <QGridLayout>
#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

// Shared by every builder; when empty, MakeCaption makes its own QLabel.
CaptionFactory s_captionFactory;

void name(QWidget* control, QWidget* parent, std::string_view objectName)
{
    // Re-parenting makes the page or panel own the control, so findChild on it finds the control
    // by this name.
    control->setParent(parent);
    control->setObjectName(QtFromCp1252(objectName));
}

} // namespace

// The previous factory is handed back; passing an empty function brings back the QLabel default.
CaptionFactory SetCaptionFactory(CaptionFactory factory) { return std::exchange(s_captionFactory, std::move(factory)); }

QWidget* MakeCaption(TCaptionRole role, std::string_view text, QWidget* parent)
{
    // An installed factory gets the raw cp1252 text and the role, and its widget is used as is;
    // the bold heading below applies only to the default.
    if (s_captionFactory)
        return s_captionFactory(role, text, parent);
    auto* label = new QLabel(QtFromCp1252(text), parent);
    // Only Heading changes the font; Caption and Note look alike by default.
    if (role == TCaptionRole::Heading) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// --- PageBuilder ---

PageBuilder::PageBuilder(QWidget* page) : m_page(page)
{
    // An existing grid layout is reused, so a second builder on the same page appends below the
    // first one's rows.
    m_layout = qobject_cast<QGridLayout*>(page->layout());
    if (m_layout == nullptr)
        m_layout = new QGridLayout(page);
    // An empty QGridLayout still reports one row, so it counts as 0 and the first AddRow goes to
    // row 0; a layout filled on rows 0 to 2 gives 3.
    m_rows = m_layout->rowCount() == 1 && m_layout->count() == 0 ? 0 : m_layout->rowCount();
}

QWidget* PageBuilder::Place(std::string_view objectName, QWidget* control, int row, int column, int rowSpan,
                            int columnSpan, Qt::Alignment alignment)
{
    name(control, m_page, objectName);
    m_layout->addWidget(control, row, column, rowSpan, columnSpan, alignment);
    // m_rows only grows: a cell at row 5 with span 2 makes it 7, and a later cell at row 0 leaves
    // it 7.
    m_rows = std::max(m_rows, row + rowSpan);
    return control;
}

QWidget* PageBuilder::Text(std::string_view objectName, std::string_view text, int row, int column, int rowSpan,
                           int columnSpan, TCaptionRole role)
{
    return Place(objectName, MakeCaption(role, text, m_page), row, column, rowSpan, columnSpan);
}

GridTableBuilder PageBuilder::Table(std::string_view objectName, int row, int column, int rowSpan, int columnSpan)
{
    // The panel is aligned left and top, so it takes its size hint instead of stretching over the
    // cell.
    auto* panel = new QWidget(m_page);
    Place(objectName, panel, row, column, rowSpan, columnSpan, Qt::AlignLeft | Qt::AlignTop);
    // GridTableBuilder reuses the panel's layout, so several builders on one panel fill the same
    // table.
    return GridTableBuilder(panel);
}

QWidget* PageBuilder::AddRow(std::string_view caption, std::string_view objectName, QWidget* control,
                             std::function<void()> binding)
{
    // The row is read once, so caption and control share it; Place then raises m_rows to row + 1.
    const int row = m_rows;
    if (!caption.empty()) {
        QWidget* label = MakeCaption(TCaptionRole::Caption, caption, m_page);
        // For a control named "edtX" the caption is named "edtXLabel".
        Place(std::string(objectName) + "Label", label, row, 0);
        // Only a QLabel gets the control as buddy; a factory widget of another type gets none.
        if (auto* qlabel = qobject_cast<QLabel*>(label))
            qlabel->setBuddy(control);
    }
    Place(objectName, control, row, 1);
    // An empty binding is not stored, so BindingCount counts only real ones.
    if (binding)
        Bind(std::move(binding));
    return control;
}

QWidget* PageBuilder::AddWide(std::string_view objectName, QWidget* control, std::function<void()> binding)
{
    // Column 0 with a span of 2 covers both the caption and the control column.
    Place(objectName, control, m_rows, 0, 1, 2);
    if (binding)
        Bind(std::move(binding));
    return control;
}

QWidget* PageBuilder::AddText(std::string_view objectName, std::string_view text)
{
    return AddWide(objectName, MakeCaption(TCaptionRole::Caption, text, m_page));
}

void PageBuilder::AddStretch()
{
    // The stretch goes on the empty row below the last one and takes the spare height, keeping the
    // rows above at the top; later rows go below it.
    m_layout->setRowStretch(m_rows, 1);
    ++m_rows;
}

// Nothing runs here, so the order of Bind calls, not of placing, decides the order at
// RegisterBindings.
void PageBuilder::Bind(std::function<void()> binding) { m_bindings.push_back(std::move(binding)); }

void PageBuilder::RegisterBindings() const
{
    // Each call runs every binding again.
    for (const auto& binding : m_bindings)
        binding();
}

// --- GridTableBuilder ---

GridTableBuilder::GridTableBuilder(QWidget* panel) : m_panel(panel)
{
    // Reusing the panel's GridTableLayout lets a later builder on the same panel continue the same
    // table.
    m_layout = dynamic_cast<GridTableLayout*>(panel->layout());
    if (m_layout == nullptr)
        m_layout = new GridTableLayout(panel);
}

QWidget* GridTableBuilder::AddGrid(std::string_view objectName, QWidget* grid, std::string_view heading)
{
    name(grid, m_panel, objectName);
    // Without a heading the layout gets null for it.
    QWidget* headingWidget = nullptr;
    if (!heading.empty()) {
        headingWidget = MakeCaption(TCaptionRole::Heading, heading, m_panel);
        // The heading is named after the grid with the suffix "Kop".
        name(headingWidget, m_panel, std::string(objectName) + "Kop");
    }
    m_layout->AddGrid(grid, headingWidget);
    return grid;
}

void GridTableBuilder::RowCaptions(std::string_view prefix, const std::vector<std::string>& captions)
{
    // The number is raised before use, so names start at 1: prefix "lblRij" with three captions
    // gives lblRij1, lblRij2 and lblRij3.
    int number = 0;
    for (const std::string& text : captions) {
        QWidget* caption = MakeCaption(TCaptionRole::Caption, text, m_panel);
        name(caption, m_panel, std::string(prefix) + std::to_string(++number));
        m_layout->AddRowCaption(caption);
    }
}

int GridTableBuilder::Row(std::string_view captionName, std::string_view caption)
{
    QWidget* captionWidget = nullptr;
    // An empty caption makes no widget, yet a row is still added and its index returned.
    if (!caption.empty()) {
        captionWidget = MakeCaption(TCaptionRole::Caption, caption, m_panel);
        name(captionWidget, m_panel, captionName);
    }
    return m_layout->AddTiedRow(captionWidget);
}

int GridTableBuilder::Row(std::string_view captionName, QWidget* caption)
{
    // The caller's widget is re-parented to the panel; null gives a row without caption.
    if (caption != nullptr)
        name(caption, m_panel, captionName);
    return m_layout->AddTiedRow(caption);
}

void GridTableBuilder::addColumnLabel(int row, std::string_view objectName, QWidget* label, QWidget* grid)
{
    // This only names and adds the label; ColumnLabel ties it to the grid column afterwards.
    name(label, m_panel, objectName);
    m_layout->AddTiedLabel(row, label, grid);
}

QWidget* GridTableBuilder::Note(std::string_view objectName, std::string_view text)
{
    // The Note role lets the factory style it apart from captions.
    QWidget* note = MakeCaption(TCaptionRole::Note, text, m_panel);
    name(note, m_panel, objectName);
    m_layout->AddNote(note);
    return note;
}
