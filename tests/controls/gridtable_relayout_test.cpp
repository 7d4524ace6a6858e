/*
 * Checks that a GridTableLayout changed after layout ends in the same geometry as one built fresh
 * from the changed state. Table builds a panel holding two fixed-size grids with headings, row
 * captions, a row of totals tied to the grids and a note, then flushes layout requests. Change
 * applies a TableState through the labels and the panel font. Geometry records each widget's
 * rectangle plus the layout's size hint, so two tables compare as plain vectors.
 */
#include "tests/framework/FrameworkTestSupport.h"

#include "controls/VynLabel.h"
#include "framework/VynPalette.h"
#include "platform/GridTable.h"
#include "platform/ScreenInfo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QWidget>

#include <array>
#include <memory>
#include <string>
#include <vector>

using namespace fwtest;

namespace {

// What a table shows: the texts of its labels, the panel's font size and which labels are hidden.
struct TableState
{
    std::string headingA = "Bezit";
    std::string headingB = "Schulden";
    std::vector<std::string> rowCaptions = {"Woning", "Spaargeld", "Effecten"};
    std::string totalCaption = "Totaal";
    std::string totalA = "1.234";
    std::string totalB = "567";
    std::string note = "Bedragen in euro";
    // The point size set on the panel, which the labels take up as their font.
    int pointSize = 8;
    bool totalAHidden = false;
    bool headingBHidden = false;
    bool noteHidden = false;
};

// Two grids side by side under headings, captions beside the first, a row of totals under both and a note. The
// labels are sized by the table, as the totals on the pages are.
class Table
{
public:
    // Builds in a fixed order: grids with their headings, row captions, the tied row of totals,
    // then the note. The panel is shown before settling.
    explicit Table(const TableState& state)
    {
        m_panel->setFont(fontOf(state));
        m_layout = new GridTableLayout(m_panel.get());
        m_grids = {grid(200, 90), grid(150, 90)};
        m_headings = {label(state.headingA), label(state.headingB)};
        // Hidden widgets are still added to the layout, so hiding one later must give the same
        // result as building it hidden.
        m_headings[1]->setHidden(state.headingBHidden);
        m_layout->AddGrid(m_grids[0], m_headings[0]);
        m_layout->AddGrid(m_grids[1], m_headings[1]);
        for (const std::string& text : state.rowCaptions) {
            m_rowCaptions.push_back(label(text));
            m_layout->AddRowCaption(m_rowCaptions.back());
        }
        m_totalCaption = label(state.totalCaption);
        const int row = m_layout->AddTiedRow(m_totalCaption);
        // Across, as a grid places its column's label: under the grid's last 80 pixels.
        m_totals = {label(state.totalA), label(state.totalB)};
        // Grid 0 is 200 wide, so its last 80 pixels start at 120; grid 1 is 150 wide, so they
        // start at 70.
        m_totals[0]->setGeometry(120, 0, 80, 16);
        m_totals[0]->setHidden(state.totalAHidden);
        m_totals[1]->setGeometry(70, 0, 80, 16);
        m_layout->AddTiedLabel(row, m_totals[0], m_grids[0]);
        m_layout->AddTiedLabel(row, m_totals[1], m_grids[1]);
        m_note = label(state.note);
        m_note->setHidden(state.noteHidden);
        m_layout->AddNote(m_note);
        m_panel->show();
        Settle();
    }

    // Brings the table to `state` as the program changes it: texts through the labels, the font on the panel.
    void Change(const TableState& state)
    {
        // Texts, then font, then visibility change before one settle, so the layout weighs them
        // together. Indexing state.rowCaptions by m_rowCaptions assumes the same number of
        // captions, which every case keeps.
        m_headings[0]->SetCaption(state.headingA);
        m_headings[1]->SetCaption(state.headingB);
        for (std::size_t i = 0; i < m_rowCaptions.size(); ++i)
            m_rowCaptions[i]->SetCaption(state.rowCaptions[i]);
        m_totalCaption->SetCaption(state.totalCaption);
        m_totals[0]->SetCaption(state.totalA);
        m_totals[1]->SetCaption(state.totalB);
        m_note->SetCaption(state.note);
        m_panel->setFont(fontOf(state));
        m_totals[0]->setHidden(state.totalAHidden);
        m_headings[1]->setHidden(state.headingBHidden);
        m_note->setHidden(state.noteHidden);
        Settle();
    }

    [[nodiscard]] std::vector<QRect> Geometry() const
    {
        std::vector<QRect> rects;
        for (const QWidget* widget : widgets())
            rects.push_back(widget->isHidden() ? QRect() : widget->geometry());
        // The size hint is appended last, so a change in the whole table's size shows too.
        rects.emplace_back(QPoint(0, 0), m_layout->sizeHint());
        return rects;
    }

private:
    static QFont fontOf(const TableState& state)
    {
        QFont font = QApplication::font();
        font.setPointSize(state.pointSize);
        return font;
    }

    static void Settle()
    {
        // Handling a layout request can post another, so several rounds are flushed to let the
        // chain settle.
        for (int i = 0; i < 5; ++i)
            QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }

    QWidget* grid(int width, int height)
    {
        auto* widget = new QWidget(m_panel.get());
        widget->setFixedSize(width, height);
        return widget;
    }

    TNewLabel* label(const std::string& text)
    {
        auto* widget = new TNewLabel(m_panel.get());
        // AutoSize off leaves the label's size to the layout.
        widget->SetAutoSize(false);
        widget->SetCaption(text);
        return widget;
    }

    [[nodiscard]] std::vector<const QWidget*> widgets() const
    {
        std::vector<const QWidget*> all{m_totalCaption, m_note};
        all.insert(all.end(), m_grids.begin(), m_grids.end());
        all.insert(all.end(), m_headings.begin(), m_headings.end());
        all.insert(all.end(), m_totals.begin(), m_totals.end());
        all.insert(all.end(), m_rowCaptions.begin(), m_rowCaptions.end());
        return all;
    }

    // The panel owns every grid and label as its children, so they are destroyed with the Table.
    std::unique_ptr<QWidget> m_panel = std::make_unique<QWidget>();
    GridTableLayout* m_layout = nullptr;
    std::array<QWidget*, 2> m_grids{};
    std::array<TNewLabel*, 2> m_headings{}; // above the grids
    std::vector<TNewLabel*> m_rowCaptions;
    TNewLabel* m_totalCaption = nullptr;
    std::array<TNewLabel*, 2> m_totals{}; // under the grids
    TNewLabel* m_note = nullptr;
};

class GridTableRelayoutTest : public ::testing::Test
{
protected:
    StateGuard state;
    PaletteSaver palette;
    ScopedScreenInfo screen{ScreenInfo{1280, 1024, 96}};
};

// Whatever changes in a laid-out table, and however little of it the table weighs again, it ends where a table
// built as it now is stands.
TEST_F(GridTableRelayoutTest, ChangedTableStandsAsAFreshOne)
{
    struct Case
    {
        const char* name;
        void (*change)(TableState&);
    };
    // Each case changes one or a few parts of the default state: a text wider or taller, an
    // emptied total, a larger font, or a widget hidden.
    const Case cases[] = {
        {"a total with more digits", [](TableState& s) { s.totalA = "12.345.678"; }},
        {"a total on two lines", [](TableState& s) { s.totalB = "567\n890"; }},
        {"an emptied total", [](TableState& s) { s.totalA.clear(); }},
        {"a wider row caption", [](TableState& s) { s.rowCaptions[1] = "Spaargeld en deposito's"; }},
        {"a taller row caption only", [](TableState& s) { s.rowCaptions[0] = "Woning\nWoning"; }},
        {"a wider caption of the totals", [](TableState& s) { s.totalCaption = "Totaal van alle bezittingen"; }},
        {"a taller heading", [](TableState& s) { s.headingB = "Schulden\nper 1 januari"; }},
        {"a longer note", [](TableState& s) { s.note = "Bedragen in euro, afgerond op hele euro's naar beneden"; }},
        {"a larger font", [](TableState& s) { s.pointSize = 14; }},
        {"a hidden total", [](TableState& s) { s.totalAHidden = true; }},
        {"a hidden heading", [](TableState& s) { s.headingBHidden = true; }},
        {"a hidden note with a new text",
         [](TableState& s) {
             s.noteHidden = true;
             s.note = "Verborgen";
         }},
        {"totals and a font at once",
         [](TableState& s) {
             s.totalA = "9.999.999";
             s.totalB = "1";
             s.pointSize = 11;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableState changed;
        c.change(changed);
        Table table{TableState{}};
        table.Change(changed);
        // The changed table is compared with a fresh Table built from changed, which lives only
        // for this comparison.
        EXPECT_EQ(table.Geometry(), Table{changed}.Geometry());
        // And back: what was hidden shows again where it stood.
        table.Change(TableState{});
        EXPECT_EQ(table.Geometry(), Table{TableState{}}.Geometry());
    }
}

} // namespace
