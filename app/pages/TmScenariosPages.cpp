/*
 * Builds the six tab pages of the Scenarios form and stores the controls it keeps in the form's
 * Private record. Pages 1 to 4 share ColumnPage, which puts a title in row 0 and a header row
 * next: the child count, the previous and next arrows and three column captions. Each later row
 * number is reserved by advancing its row counter, gets a caption in layout column 0 and one
 * control per shown scenario in columns 1 to 3. Small factories give grids and labels a common
 * column definition and size, and names are built from a stem plus the column number. Branch rows,
 * sum rows and the choose-who-dies-first lines are created hidden, and survivor controls are
 * gathered into lists in the Private record.
 */
#include "app/pages/TmScenariosPrivate.h"

#include "app/pages/Pages.h"
#include "casecalc/TmCalcScenarioNames.h"
#include "controls/GraphBtn.h"
#include "controls/KolSGrid32.h"
#include "controls/VynComps.h"
#include "controls/VynLabel.h"
#include "controls/VynRBgrp.h"
#include "platform/PageBuilder.h"
#include "platform/QtText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <string_view>
#include <type_traits>

// The six pages of the Scenarios form, one builder each.

namespace {

// The layout columns of pages 1 to 4: captions, then the three scenarios.
constexpr int kCaptionColumn = 0;
// The j-th shown scenario, 1 to 3, sits in layout column j, right of the caption column 0.
constexpr int scenarioColumn(int j) { return j; }

// One grid column's definition.
struct ColDef
{
    TvalType type = valInt;
    int decs = 0;
    int maxKars = 0;
    int intik = 0;
    const char* allowed = ""; // the characters the cell accepts; "" any
    // The largest value as text, such as "100" for the legal rate; "" leaves the column's own
    // maximum in place.
    const char* max = "";
    bool readOnly = false;
    bool displayNul = false;
};

// The validation type, read-only flag and display flag are always written. decs, maxKars and intik
// are applied only when above zero, and allowed and max only when non-empty, so a default ColDef
// changes nothing else. Example: {.type = valPosExt, .decs = 1, .maxKars = 3, .max = "100"} sets
// one decimal, three characters and the maximum, and leaves the accepted characters as they were.
void defineColumn(TColObject& column, const ColDef& def)
{
    column.SetValidatie(def.type);
    // Narrowed to the uint8_t that SetDecs takes; the definitions in this file use 1 to 5
    // decimals.
    if (def.decs > 0)
        column.SetDecs(static_cast<std::uint8_t>(def.decs));
    if (def.maxKars > 0)
        column.SetMaxKars(def.maxKars);
    if (def.intik > 0)
        column.SetMaxIntikLengte(def.intik);
    if (*def.allowed != '\0')
        column.SetSpecStr(def.allowed);
    if (*def.max != '\0')
        column.SetMaxValueStr(def.max);
    column.SetReadonly(def.readOnly);
    column.SetDisplayNul(def.displayNul);
}

// A grid of one column and `rows` rows; rows of a multi-row grid keep the pitch of the page's caption rows.
TKolomGrid* makeGrid(QWidget* parent, const ColDef& def, int rows = 1)
{
    // The column is defined before Loaded, the order amountWidth and the results grid keep too.
    // Only multi-row grids get the 20-pixel row height; one-row grids keep the grid's default.
    auto* grid = new TKolomGrid(parent);
    grid->SetRijCounts(rows, rows);
    if (rows > 1)
        grid->SetDefaultRowHeight(20);
    defineColumn(grid->Column(0), def);
    grid->Loaded();
    return grid;
}

// The width of an amount grid, so the amounts of a label stand under those of the grids above it.
int amountWidth()
{
    // Measured once, on the first call, from an unparented default valInt grid and cached in a
    // function-local static. Every later call returns that first width.
    static const int width = [] {
        TKolomGrid grid;
        grid.Column(0).SetValidatie(valInt);
        grid.Loaded();
        return grid.width();
    }();
    return width;
}

// A computed label; numbers end where the numbers of an amount grid end.
TCalcLabel* makeCalc(QWidget* parent, TvalType type, int decimals = 0, int width = -1)
{
    auto* label = new TCalcLabel(parent);
    label->SetHetType(type);
    label->SetDecimalen(decimals);
    // By default the label is one pixel narrower than an amount grid, so 79 wide for an 80-wide
    // grid. A positive width such as 24 for the child counts is taken as given, and the height is
    // always 16.
    label->setFixedSize(width > 0 ? width : amountWidth() - 1, 16);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter); // texts; numbers draw themselves at the right
    return label;
}

// An inheritance shown: debts above the assets leave nothing to inherit, not a negative amount.
class TInheritanceLabel final : public TCalcLabel
{
public:
    using TCalcLabel::TCalcLabel;
    void SetWaarde(const TWaardeRec& value) override
    {
        TWaardeRec shown = value;
        // Only IntWaarde is clamped: -12500 shows as 0 and 12500 as 12500, while the other fields
        // pass unchanged.
        shown.IntWaarde = std::max(shown.IntWaarde, 0);
        TCalcLabel::SetWaarde(shown);
    }
};

// A figure of a computed row; kNoFigure leaves the cell empty.
class TOptionalFigureLabel final : public TCalcLabel
{
public:
    using TCalcLabel::TCalcLabel;
    void SetWaarde(const TWaardeRec& value) override
    {
        // The sentinel kNoFigure empties the caption instead of being formatted; any other value
        // is drawn by TCalcLabel as usual.
        if (value.IntWaarde == kNoFigure)
            SetCaption("");
        else
            TCalcLabel::SetWaarde(value);
    }
};

// The same as makeCalc(parent, valInt) at the default width, but with the clamping label. Page 1's
// "Erfenis bij Ovl1" row uses it.
TCalcLabel* makeInheritance(QWidget* parent)
{
    auto* label = new TInheritanceLabel(parent);
    label->SetHetType(valInt);
    label->setFixedSize(amountWidth() - 1, 16);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// Arrows are 20 by 20. The caption boxes and the results page's count box copy that height with
// addStrut(20). `next` picks the right arrow and the "Volgend scenario" tooltip.
TVynSpeedButton* makeArrow(QWidget* parent, bool next)
{
    auto* button = new TVynSpeedButton(parent);
    button->setArrowType(next ? Qt::RightArrow : Qt::LeftArrow);
    button->setToolTip(next ? QStringLiteral("Volgend scenario") : QStringLiteral("Vorig scenario "));
    button->setFixedSize(20, 20);
    return button;
}

// Every chart button is 190 by 24 and created disabled, so no chart can open from it until it is
// enabled.
TSpecBtn* makeChartButton(QWidget* parent, std::string_view caption, std::string_view hint)
{
    auto* button = new TSpecBtn(parent);
    button->SetCaption(caption);
    button->setToolTip(QtFromCp1252(hint));
    button->setFixedSize(190, 24);
    button->setEnabled(false);
    return button;
}

// Two controls side by side in one cell, with an optional text between them.
QWidget* pair(QWidget* parent, QWidget* first, QWidget* second, std::string_view between = {})
{
    // The box has no margins and 3 pixels between items, and its trailing stretch keeps both
    // controls packed to the left of a wide column. With between = "/", as for the share fractions
    // of page 2, the cell reads as top / bottom.
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(first);
    if (!between.empty())
        layout->addWidget(MakeCaption(TCaptionRole::Caption, between, box));
    layout->addWidget(second);
    layout->addStretch();
    return box;
}

// For example, name("kgOvl1Testament", 2) gives "kgOvl1Testament2". The number is the shown
// column, 1 to 3, not the scenario number.
std::string name(std::string_view stem, int j) { return std::string(stem) + std::to_string(j); }

// Builds pages 1 to 4: a title, then the row of child count, arrows and column captions.
struct ColumnPage
{
    // The title takes row 0 across four layout columns: the captions and the three scenarios. Row
    // is then 1, so Header fills row 1 and the page's own rows start at 2.
    ColumnPage(QWidget* page, TNewLabel*& title, const char* titleName) : b(page)
    {
        b.Layout()->setContentsMargins(4, 4, 4, 4);
        b.Layout()->setVerticalSpacing(1);
        b.Layout()->setHorizontalSpacing(3);
        title = NewCaptionLabel(loSubKop, "", b.Page());
        b.At(titleName, title, row++, 0, 1, 4);
    }
    // "Aantal kinderen =" with its label, the arrows and the column captions.
    void Header(const char* countName, TCalcLabel*& count, const char* previousName, const char* nextName,
                const char* captionStem, std::array<TNewLabel*, 3>& captions, TfScenarios* form,
                std::array<QToolButton*, 2>& arrows)
    {
        // All of the header goes on the single row `row`, which is advanced once at the end. The
        // count and the previous arrow go in the caption column, each caption in its scenario
        // column, and the next arrow in the third caption's box. arrows gets the previous button
        // at 0 and the next at 1.
        auto* countBox = new QWidget(b.Page());
        auto* layout = new QHBoxLayout(countBox);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(MakeCaption(TCaptionRole::Caption, "Aantal kinderen =", countBox));
        // The count is 24 wide instead of an amount's width.
        count = makeCalc(countBox, valInt, 0, 24);
        count->setObjectName(QString::fromLatin1(countName));
        // The figure draws its text at the top of its box and the caption in the middle of the arrows' height:
        // at the bottom of that height the figure stands on the caption's line.
        layout->addWidget(count, 0, Qt::AlignBottom);
        layout->addStretch();
        auto* previous = makeArrow(countBox, false);
        previous->setObjectName(QString::fromLatin1(previousName));
        layout->addWidget(previous);
        arrows[0] = previous;
        // The form is the connection's context object, so Qt drops the connection when the form is
        // destroyed.
        QObject::connect(previous, &QToolButton::clicked, form, [form] { form->esbVOvl1VorigScenarioClick(); });
        b.At(std::string(countName) + "Box", countBox, row, kCaptionColumn);
        for (int j = 1; j <= 3; ++j) {
            auto* caption = NewCaptionLabel(loKolomKop, "", b.Page());
            caption->setObjectName(QtFromCp1252(name(captionStem, j)));
            captions[static_cast<std::size_t>(j - 1)] = caption;
            // Every caption in a box as high as the arrows, so the three stand on one line; the next button
            // stands right of the last.
            auto* box = new QWidget(b.Page());
            auto* boxLayout = new QHBoxLayout(box);
            boxLayout->setContentsMargins(0, 0, 0, 0);
            boxLayout->addStrut(20);
            boxLayout->addWidget(caption, 0, Qt::AlignVCenter);
            boxLayout->addStretch();
            if (j == 3) {
                auto* next = makeArrow(box, true);
                next->setObjectName(QString::fromLatin1(nextName));
                boxLayout->addWidget(next);
                arrows[1] = next;
                QObject::connect(next, &QToolButton::clicked, form, [form] { form->esbVOvl1VolgendScenarioClick(); });
            }
            b.At(name(captionStem, j) + "Box", box, row, scenarioColumn(j));
        }
        ++row;
    }
    QWidget* Caption(std::string_view text, int at = -1)
    {
        // Captions at `at`, or at the current row when `at` is negative, and never advances row;
        // the builders do that. The name is "lblRij" plus the row, such as "lblRij5", so each row
        // should be captioned once.
        const int r = at < 0 ? row : at;
        return b.Text("lblRij" + std::to_string(r), text, r, kCaptionColumn);
    }
    // A caption of two texts in one cell.
    QWidget* Caption2(std::string_view first, std::string_view second, int at, TCaptionRole secondRole)
    {
        // The two texts are placed as one box under Caption's naming, so the pair counts as the
        // row's single caption. secondRole gives the second text its own role: Note for the
        // survivor's share and Caption for the child's share.
        auto* box = new QWidget(b.Page());
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(MakeCaption(TCaptionRole::Caption, first, box));
        layout->addWidget(MakeCaption(secondRole, second, box));
        layout->addStretch();
        return b.At("lblRij" + std::to_string(at), box, at, kCaptionColumn);
    }
    template <typename W>
    W* Cell(const std::string& controlName, W* control, int j, int at = -1, int rowSpan = 1)
    {
        // Computed labels are centred vertically in their row. Grids, radio groups and paired
        // boxes, including grids that span several rows, start at the top of their first row.
        // Everything is left-aligned in its scenario column.
        const Qt::Alignment vertical = std::is_base_of_v<TCalcLabel, W> ? Qt::AlignVCenter : Qt::AlignTop;
        return b.At(controlName, control, at < 0 ? row : at, scenarioColumn(j), rowSpan, 1, Qt::AlignLeft | vertical);
    }
    void Finish()
    {
        // Only the caption column stretches, so the three scenario columns keep the width of their
        // widest control.
        b.Layout()->setColumnStretch(kCaptionColumn, 1);
        b.AddStretch();
    }

    PageBuilder b;
    // The next free layout row. Caption and Cell place at it by default, and the builders advance
    // it.
    int row = 0;
};

// Three rows per child from `row` on for the branch of grandchildren that takes its place; hidden until a branch is
// represented at the page's death.
template <typename Rows>
void buildBranchRows(ColumnPage& p, Rows& rows, std::string_view stem)
{
    // Each child slot of rows adds three rows, so two slots take six. Tags join the stem, the slot
    // and the row: stem "Ovl1", slot index 0 and row 2 give "Ovl1Tak1_2", with caption
    // "lblOvl1Tak1_2" and cells "clOvl1Tak1_2_1" to "clOvl1Tak1_2_3". p.row advances past every
    // row even though all of them start hidden.
    for (std::size_t c = 0; c < rows.size(); ++c) {
        for (std::size_t r = 0; r < 3; ++r) {
            const std::string tag = std::string(stem) + "Tak" + std::to_string(c + 1) + "_" + std::to_string(r);
            auto* caption = NewCaptionLabel(loNormaal, "", p.b.Page());
            rows[c].captions[r] = caption;
            p.b.At("lbl" + tag, caption, p.row, kCaptionColumn);
            caption->hide();
            for (int j = 1; j <= 3; ++j) {
                TCalcLabel* cell = p.Cell(name("cl" + tag + "_", j), makeCalc(p.b.Page(), valInt), j);
                rows[c].cells[r][static_cast<std::size_t>(j - 1)] = cell;
                cell->hide();
            }
            ++p.row;
        }
    }
}

// The rows that with the survivor's and the branches' make up the total of a death, from `row` on; each is hidden
// until a shown scenario has a figure for it.
template <typename Rows>
void buildSumRows(ColumnPage& p, Rows& rows, std::string_view stem)
{
    // There is one row per caption slot, tagged "Ovl1Som0", "Ovl1Som1" and so on. Its cells are
    // TOptionalFigureLabel, so a kNoFigure value leaves a cell blank even in a shown row.
    for (std::size_t r = 0; r < rows.captions.size(); ++r) {
        const std::string tag = std::string(stem) + "Som" + std::to_string(r);
        auto* caption = NewCaptionLabel(loNormaal, "", p.b.Page());
        rows.captions[r] = caption;
        p.b.At("lbl" + tag, caption, p.row, kCaptionColumn);
        caption->hide();
        for (int j = 1; j <= 3; ++j) {
            // Built by hand instead of through makeCalc to get the optional-figure label, with the
            // same type, width, height and alignment.
            auto* cell = new TOptionalFigureLabel(p.b.Page());
            cell->SetHetType(valInt);
            cell->setFixedSize(amountWidth() - 1, 16);
            cell->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            rows.cells[r][static_cast<std::size_t>(j - 1)] = p.Cell(name("cl" + tag + "_", j), cell, j);
            cell->hide();
        }
        ++p.row;
    }
}

// The line of a page of a couple for whom nobody chose who dies first: where to choose and what the page then
// shows; hidden until then.
QWidget* chooseFirstToDieLine(PageBuilder& b, int page, std::string_view shows, int row, int columns)
{
    // Named "lblKiesWieEerst" plus the page number and placed at `row`. It spans `columns` layout
    // columns: 4 on the column pages and 3 on the results page, whose layout has three columns.
    QWidget* line =
        b.Text("lblKiesWieEerst" + std::to_string(page), ChooseFirstToDieText("bij Start", shows), row, 0, 1, columns);
    // It wraps only when Text returned a QLabel; any other widget is left as built.
    if (auto* text = qobject_cast<QLabel*>(line))
        text->setWordWrap(true);
    // Its text leaves the scenario columns' widths alone.
    line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->hide();
    return line;
}

} // namespace

// The page "Start": the fictitious date, who dies first, the second death and the rates.
void TfScenarios::buildStartPage(QWidget* page)
{
    Private& c = *d;
    PageBuilder b(page);
    b.Layout()->setContentsMargins(6, 4, 6, 4);
    b.Layout()->setVerticalSpacing(6);
    // The heading takes row 0 across three columns. Rows 1 to 6 follow, each with a caption in
    // column 0, a control in column 1 and a unit or explanation in column 2.
    b.Text("lblUitgangssituatie", "Uitgangssituatie", 0, 0, 1, 3, TCaptionRole::Heading);
    const auto cell = [&b](const char* controlName, QWidget* control, int row, int column, int rowSpan = 1,
                           int columnSpan = 1) {
        b.At(controlName, control, row, column, rowSpan, columnSpan, Qt::AlignLeft | Qt::AlignVCenter);
    };
    b.Text("lblDatBerek", "Fictieve datum eerste overlijden", 1, 0);
    cell("kgDatBerek", c.kgDatBerek = makeGrid(page, {.type = valDatumEE}), 1, 1);
    // Which parent dies first is asked of a couple only, as is the second death.
    c.secondDeathLine.push_back(b.Text("lblWieEerst", "Welke ouder overlijdt \"op papier\" als eerste?", 2, 0));
    // A single character, and only 1 or 2.
    cell("kgWieEerst", c.kgWieEerst = makeGrid(page, {.type = val1KarStr, .allowed = "12"}), 2, 1);
    // secondDeathLine gathers every widget of rows 2 to 4 as one list: the captions, this grid,
    // its explanation and both boxes of the second death.
    c.secondDeathLine.push_back(c.kgWieEerst);
    c.secondDeathLine.push_back(b.Text("lblWieEerstUitleg", "(1 = ouder 1   /   2 = ouder 2)", 2, 2));
    c.secondDeathLine.push_back(b.Text("lblTweedeOverl", "Tweede overlijden na", 3, 0));
    // The expectancy or the entered years, each with its text, on two lines.
    const auto line = [&](const char* boxName, QWidget* control, std::string_view text, int row) {
        auto* box = new QWidget(page);
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(control);
        layout->addWidget(MakeCaption(TCaptionRole::Caption, text, box));
        layout->addStretch();
        cell(boxName, box, row, 1, 1, 2);
        c.secondDeathLine.push_back(box);
    };
    // Three decimals and at least 40 wide. The width below is the larger of 40 and the advance of
    // "88,888" plus 8, in the label's own font. With 7-pixel characters that is max(40, 42 + 8) =
    // 50.
    c.clTweedeOverl = makeCalc(page, valExt, 3, 40);
    // Room for two whole years and three decimals ("22,230") in the page's font.
    c.clTweedeOverl->setFixedWidth(
        std::max(40, c.clTweedeOverl->fontMetrics().horizontalAdvance(QStringLiteral("88,888")) + 8));
    c.clTweedeOverl->setObjectName(QStringLiteral("clTweedeOverl"));
    {
        // Hidden until the order of the deaths is chosen, without moving the text beside it.
        QSizePolicy policy = c.clTweedeOverl->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        c.clTweedeOverl->setSizePolicy(policy);
    }
    line("pnlTweedeOverl", c.clTweedeOverl, "jaar (levensverwachting) of", 3);
    // At most two characters for the years after the first death.
    c.kgTweedeNa = makeGrid(page, {.type = valInt, .maxKars = 2});
    c.kgTweedeNa->setObjectName(QStringLiteral("kgTweedeNa"));
    line("pnlTweedeNa", c.kgTweedeNa, "jaar na eerste overlijden", 4);
    b.Text("lblWettelijkeRente", "Wettelijke rente", 5, 0);
    // Up to 3 characters with 1 decimal, capped at "100".
    cell("KGwettelijkeRente",
         c.KGwettelijkeRente = makeGrid(page, {.type = valPosExt, .decs = 1, .maxKars = 3, .max = "100"}), 5, 1);
    b.Text("lblWettelijkeRentePerc", "%", 5, 2);
    b.Text("lblOprentP", "Oprentingspercentage erf-/schenkbelasting", 6, 0);
    // Three decimals with maxKars 2, capped at "20".
    cell("kgOprentP", c.kgOprentP = makeGrid(page, {.type = valPosExt, .decs = 3, .maxKars = 2, .max = "20"}), 6, 1);
    b.Text("lblOprentPerc", "%", 6, 2);
    // Column 2 takes the spare width, so columns 0 and 1 keep their natural width.
    b.Layout()->setColumnStretch(2, 1);
    b.AddStretch();
}

// The page "Voor eerste ovl": the scenarios up to the first death.
void TfScenarios::buildBeforeFirstDeathPage(QWidget* page)
{
    Private& c = *d;
    // The title goes in row 0 and the header in row 1 with arrows[1]. arrows is indexed by page
    // number, 1 to 4 here.
    ColumnPage p(page, c.lblTitelVoorOvl1, "lblTitelVoorOvl1");
    p.Header("clAantalKinderen1", c.clAantalKinderen1, "esbVOvl1VorigScenario", "esbVOvl1VolgendScenario",
             "lblScenario", c.lblScenario, this, c.arrows[1]);
    // Each row number is reserved first and captioned by number, so the loop below can place all
    // three columns' controls on the same rows. With the title and header taking rows 0 and 1, oms
    // is row 2.
    const int oms = p.row++;
    p.Caption("Korte omschrijving scenario", oms);
    const int oms2 = p.row++;
    p.Caption("Omschrijving tbv rapportage", oms2);
    const int bezit = p.row++;
    c.lbl_VoorOvl1Huidigbezit = p.b.Text("lbl_VoorOvl1Huidigbezit", "Huidig bezit", bezit, kCaptionColumn);
    const int letter = p.row++;
    p.Caption("Soort testament (WOVTAZP)", letter);
    // The three rows yearly to yearly + 2 carry the gift, income and expense captions. One
    // three-row grid per column spans them.
    const int yearly = p.row;
    p.row += 3;
    p.Caption("Jaarlijkse schenking per kind", yearly);
    p.Caption("Jaarlijkse inkomsten", yearly + 1);
    p.Caption("Jaarlijkse uitgaven", yearly + 2);
    const int once = p.row++;
    p.Caption("Eenmalige schenking per kind", once);
    const int paper = p.row++;
    p.Caption("Schenking op papier per kind", paper);
    const int gifts = p.row++;
    p.Caption("Totaal schenkingen", gifts);
    const int giftTax = p.row++;
    p.Caption("Totaal schenkbelasting", giftTax);
    const int savings = p.row++;
    p.Caption("Totaal sparen (+) / intering (-)", savings);
    const int estate = p.row++;
    p.Caption("Erfenis bij Ovl1", estate);
    // These object names do not follow name()'s pattern, so they are listed per column.
    const std::array<const char*, 3> yearlyNames = {"kgVooroverlijden1", "kgVoorOverlijden2", "kgVoorOverlijden3"};
    for (int j = 1; j <= 3; ++j) {
        const auto i = static_cast<std::size_t>(j - 1);
        // The short description allows 12 characters, and the report description also sets intik
        // to 40.
        c.kgVoorOvl1_Oms[i] =
            p.Cell(name("kgVoorOvl1_Oms", j), makeGrid(page, {.type = valTekst, .maxKars = 12}), j, oms);
        c.kgVoorOvl1_Oms2_[i] = p.Cell(name("kgVoorOvl1_Oms2_", j),
                                       makeGrid(page, {.type = valTekst, .maxKars = 12, .intik = 40}), j, oms2);
        c.clVoorOvl1_HuidigBezit[i] = p.Cell(name("clVoorOvl1_HuidigBezit", j), makeCalc(page, valInt), j, bezit);
        // One character from the listed letters, upper or lower case.
        c.kgOvl1Testament[i] = p.Cell(name("kgOvl1Testament", j),
                                      makeGrid(page, {.type = val1KarStr, .allowed = "WOVTAZIPwovtazip"}), j, letter);
        c.kgVoorOverlijden[i] = p.Cell(yearlyNames[i], makeGrid(page, {.type = valInt}, 3), j, yearly, 3);
        // The one-off gift and its letter share one cell, so they are named here and the box
        // "pnlSchenking1x" plus j is placed instead. The paper gift and its method, capped at "2"
        // with one character, are handled the same way.
        c.kgSchenking1x[i] = makeGrid(page, {.type = valInt});
        c.kgSchenking1x[i]->setObjectName(QtFromCp1252(name("kgSchenking1x", j)));
        c.kgSchenking1xVrijstelling[i] = makeGrid(page, {.type = val1KarStr, .allowed = "NEWSnews"});
        c.kgSchenking1xVrijstelling[i]->setObjectName(QtFromCp1252(name("kgSchenking1xVrijstelling", j)));
        p.Cell(name("pnlSchenking1x", j), pair(page, c.kgSchenking1x[i], c.kgSchenking1xVrijstelling[i]), j, once);
        c.kgSchBedragOpPapier[i] = makeGrid(page, {.type = valPosInt});
        c.kgSchBedragOpPapier[i]->setObjectName(QtFromCp1252(name("kgSchBedragOpPapier", j)));
        c.kgSchMethodeOpPapier[i] = makeGrid(page, {.type = valPosInt, .maxKars = 1, .max = "2"});
        c.kgSchMethodeOpPapier[i]->setObjectName(QtFromCp1252(name("kgSchMethodeOpPapier", j)));
        p.Cell(name("pnlSchOpPapier", j), pair(page, c.kgSchBedragOpPapier[i], c.kgSchMethodeOpPapier[i]), j, paper);
        c.clVoorOvl1_TotSchenkingen[i] = p.Cell(name("clVoorOvl1_TotSchenkingen", j), makeCalc(page, valInt), j, gifts);
        c.clVoorOvl1_TotSchbel[i] = p.Cell(name("clVoorOvl1_TotSchbel", j), makeCalc(page, valInt), j, giftTax);
        c.clVoorOvl1_TotIntering[i] = p.Cell(name("clVoorOvl1_TotIntering", j), makeCalc(page, valInt), j, savings);
        // The inheritance at the first death goes through the clamping label.
        c.clOvl1_Erfenis[i] = p.Cell(name("clOvl1_Erfenis", j), makeInheritance(page), j, estate);
    }
    // The rows shown only with years before the first death keep their place while hidden: an edit that shows
    // them moves no row under the pointer.
    std::vector<QWidget*> yearsRows = {c.lbl_VoorOvl1Huidigbezit};
    // This collects the caption and, per column, the current estate, total gifts, gift tax and
    // savings.
    for (std::size_t i = 0; i < 3; ++i)
        yearsRows.insert(yearsRows.end(), {c.clVoorOvl1_HuidigBezit[i], c.clVoorOvl1_TotSchenkingen[i],
                                           c.clVoorOvl1_TotSchbel[i], c.clVoorOvl1_TotIntering[i]});
    for (QWidget* w : yearsRows) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    // Page 1's choose-who-dies-first line goes below the last row, across all four columns.
    c.lblKiesWieEerst[1] =
        chooseFirstToDieLine(p.b, 1, "de schenkingen en de erfenis bij het eerste overlijden", p.row++, 4);
    p.Finish();
}

// The page "Eerste ovl": the testament choices and the tax at the first death.
void TfScenarios::buildFirstDeathPage(QWidget* page)
{
    Private& c = *d;
    ColumnPage p(page, c.lblTitelOvl1, "lblTitelOvl1");
    // arrows[2] holds page 2's previous and next buttons.
    p.Header("clAantalKinderen2", c.clAantalKinderen2, "esbOvl1VorigScenario", "esbOvl1VolgendScenario",
             "lblOvl1Scenario", c.lblOvl1Scenario, this, c.arrows[2]);
    // The description row has no caption; only the computed clOvl1Oms cells fill it.
    const int oms = p.row++;
    // `next` captions the current row, returns its number and advances p.row. survivorRow does the
    // same and also records the caption in survivorRows.
    const auto next = [&p](std::string_view caption) {
        p.Caption(caption);
        return p.row++;
    };
    // The rows of the surviving partner: shown only with a second parent (c.survivorRows).
    const auto survivorRow = [&p, &c](std::string_view caption) {
        c.survivorRows.push_back(p.Caption(caption));
        return p.row++;
    };
    const int topUpMode = survivorRow("Afvullegaat LL optimalisatie");
    const int topUp = survivorRow("Afvullegaat LL bedrag ");
    const int legacy = next("Legaat aan kleinkinderen");
    const int legacyAt = next("Legaat tlv  N(alatenschap) / K(inderen)");
    const int fullOwnership = survivorRow("Percentage vol eigendom LL");
    const int lift = survivorRow("Opheffen huw.voorwaarden (j/n)");
    // Both share rows use Caption2. Only the survivor's caption and fraction box join
    // survivorRows; the child's share does not.
    const int survivorShare = p.row++;
    c.survivorRows.push_back(p.Caption2("Erfdeel LL", "(rest gelijk over kk)", survivorShare, TCaptionRole::Note));
    const int childShare = p.row++;
    p.Caption2("OF", "Erfdeel per kind", childShare, TCaptionRole::Caption);
    const int optimise = next("Renteoptimalisatie tbv 1e + 2e overlijden (j/n)");
    const int rate = survivorRow("Renteperc. vordering kinderen op LL");
    const int rateKind = survivorRow("Enkelvoudig of samengesteld (s/e)");
    const int pays = survivorRow("Betaalt LL belasting kinderen (j/n)");
    // The branch rows and then the sum rows follow the survivor's payment row. The results rows
    // start after them, however many they are.
    buildBranchRows(p, c.firstDeathBranches, "Ovl1");
    buildSumRows(p, c.sumRows[0], "Ovl1");
    // Three rows hold one read-only three-row grid per column. firstDeathResultsRow records the
    // first row, and the captions of the second and third rows are kept in survivorTaxCaption and
    // totalTaxCaption.
    const int results = p.row;
    p.row += 3;
    p.Caption("Erfbelasting per kind", results);
    c.survivorTaxCaption = p.Caption("Erfbelasting LL", results + 1);
    c.totalTaxCaption = p.Caption("Totaal erfbelasting", results + 2);
    c.firstDeathResultsRow = results;
    for (int j = 1; j <= 3; ++j) {
        const auto i = static_cast<std::size_t>(j - 1);
        // Description cells are 12 pixels wider than an amount.
        c.clOvl1Oms[i] = p.Cell(name("clOvl1Oms", j), makeCalc(page, valTekst, 0, amountWidth() + 12), j, oms);
        // A horizontal group with the items "tarief" and "vrijst.", enabled and returned as the
        // characters t and v, 24 pixels wider than an amount.
        auto* group = new TVynRadioGroup(page);
        group->SetItems({"tarief", "vrijst."});
        group->SetEnabledChars("tv");
        group->ReturnedChars = "tv";
        group->SetArrangement(baHorizontal);
        group->setFixedSize(amountWidth() + 24, 20);
        c.ergOvl1AfvullegaatTv_[i] = p.Cell(name("ergOvl1AfvullegaatTv_", j), group, j, topUpMode);
        c.kgOvl1BedragAfvulLegaat[i] =
            p.Cell(name("kgOvl1BedragAfvulLegaat", j), makeGrid(page, {.type = valPosInt}), j, topUp);
        // Both top-up controls of each column join survivorRows beside their captions.
        c.survivorRows.insert(c.survivorRows.end(), {c.ergOvl1AfvullegaatTv_[i], c.kgOvl1BedragAfvulLegaat[i]});
        c.kgOvl1BedragLegaatKk[i] =
            p.Cell(name("kgOvl1BedragLegaatKk", j), makeGrid(page, {.type = valPosInt}), j, legacy);
        c.kgOvl1LegaatTlv[i] =
            p.Cell(name("kgOvl1LegaatTlv", j), makeGrid(page, {.type = val1KarStr, .allowed = "KkNn"}), j, legacyAt);
        c.kgOvl1PercVolEigLL[i] =
            p.Cell(name("kgOvl1PercVolEigLL", j), makeGrid(page, {.type = valPercExt, .decs = 5, .maxKars = 3}), j,
                   fullOwnership);
        c.kgOvl1OpheffenHuwV[i] = p.Cell(name("kgOvl1OpheffenHuwV", j), makeGrid(page, {.type = valJN}), j, lift);
        // Builds a numerator grid and a denominator grid of up to 4 characters each and names them
        // from their stems. It places them as one "top / bottom" box and returns that placed box.
        const auto fraction = [&](std::array<TKolomGrid*, 3>& top, std::array<TKolomGrid*, 3>& bottom,
                                  const char* topStem, const char* bottomStem, const char* box, int row) {
            top[i] = makeGrid(page, {.type = valPosInt, .maxKars = 4});
            top[i]->setObjectName(QtFromCp1252(name(topStem, j)));
            bottom[i] = makeGrid(page, {.type = valPosInt, .maxKars = 4});
            bottom[i]->setObjectName(QtFromCp1252(name(bottomStem, j)));
            return p.Cell(name(box, j), pair(page, top[i], bottom[i], "/"), j, row);
        };
        // Only the survivor's share box is recorded; the child's share box is placed but not kept.
        c.survivorRows.push_back(fraction(c.kgOvl1TellerErfdeelLL, c.kgOvl1NoemerErfdeelLL, "kgOvl1TellerErfdeelLL",
                                          "kgOvl1NoemerErfdeelLL", "pnlErfdeelLL", survivorShare));
        fraction(c.kgOvl1TellerErfdeelKind, c.kgOvl1NoemerErfdeelKind, "kgOvl1TellerErfdeelKind",
                 "kgOvl1NoemerErfdeelKind", "pnlErfdeelKind", childShare);
        // One character from j, n, J and N.
        c.kgOvl1RenteOptim[i] =
            p.Cell(name("kgOvl1RenteOptim", j), makeGrid(page, {.type = valTekst, .maxKars = 1, .allowed = "jnJN"}), j,
                   optimise);
        c.kgOvl1PercVordKkopLL[i] =
            p.Cell(name("kgOvl1PercVordKkopLL", j),
                   makeGrid(page, {.type = valPercExt, .decs = 2, .maxKars = 3, .displayNul = true}), j, rate);
        c.kgOvl1RenteSE[i] =
            p.Cell(name("kgOvl1RenteSE", j), makeGrid(page, {.type = val1KarStr, .allowed = "seSE"}), j, rateKind);
        // One character from j, n, J, N and B.
        c.kgOvl1LLbetaaltErfbel[i] =
            p.Cell(name("kgOvl1LLbetaaltErfbel", j),
                   makeGrid(page, {.type = valTekst, .maxKars = 1, .allowed = "jnJNB"}), j, pays);
        c.survivorRows.insert(c.survivorRows.end(),
                              {c.kgOvl1PercVolEigLL[i], c.kgOvl1OpheffenHuwV[i], c.kgOvl1PercVordKkopLL[i],
                               c.kgOvl1RenteSE[i], c.kgOvl1LLbetaaltErfbel[i]});
        // A read-only three-row grid spanning results to results + 2.
        c.kgOvl1Resultaten[i] =
            p.Cell(name("kgOvl1Resultaten", j),
                   makeGrid(page, {.type = valPosInt, .readOnly = true, .displayNul = true}, 3), j, results, 3);
    }
    // This page's chart button is SpecBtn3, spanning the first two scenario columns. A click calls
    // spbGrafiekClick(3).
    c.specBtn[3] =
        makeChartButton(page, "Staafdiagram", "Totaal te betalen (erf)belasting  bij de scenarios bij 1e overlijden");
    c.specBtn[3]->OnClick = [this] { spbGrafiekClick(3); };
    p.b.At("SpecBtn3", c.specBtn[3], p.row++, scenarioColumn(1), 1, 2, Qt::AlignLeft);
    c.lblKiesWieEerst[2] = chooseFirstToDieLine(p.b, 2, "de erfbelasting bij het eerste overlijden", p.row++, 4);
    // lblGeenErfgenaam[0] is this page's no-heir line and [1] is the results page's; both start
    // hidden.
    c.lblGeenErfgenaam[0] = p.b.Text("lblGeenErfgenaam2", kScenariosWithoutHeir, p.row++, 0, 1, 4);
    c.lblGeenErfgenaam[0]->hide();
    // Created with no text and hidden.
    c.lblLegatenBeperkt = p.b.Text("lblLegatenBeperkt", "", p.row++, 0, 1, 4);
    // Its text, however long, leaves the scenario columns' widths alone.
    c.lblLegatenBeperkt->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    c.lblLegatenBeperkt->hide();
    p.Finish();
}

// The page "Voor tweede ovl": the scenarios between the deaths.
void TfScenarios::buildBeforeSecondDeathPage(QWidget* page)
{
    Private& c = *d;
    ColumnPage p(page, c.lbTitelVoorOvl2, "lbTitelVoorOvl2");
    // arrows[3]. This page's arrows are named VynSpeedButton3 and VynSpeedButton4.
    p.Header("clAantalKinderen3", c.clAantalKinderen3, "VynSpeedButton3", "VynSpeedButton4", "lblVoorOvl2_S",
             c.lblVoorOvl2_S, this, c.arrows[3]);
    // The description row carries no caption, and three rows follow for the three-row yearly grid.
    const int oms = p.row++;
    const int yearly = p.row;
    p.row += 3;
    p.Caption("Jaarlijkse schenking per kind", yearly);
    p.Caption("Jaarlijkse inkomsten LL", yearly + 1);
    p.Caption("Jaarlijkse uitgaven LL", yearly + 2);
    const int gifts = p.row++;
    p.Caption("Totaal schenkingen", gifts);
    const int giftTax = p.row++;
    p.Caption("Totaal schenkbelasting", giftTax);
    const int savings = p.row++;
    p.Caption("Totaal sparen (+) / intering (-)", savings);
    for (int j = 1; j <= 3; ++j) {
        const auto i = static_cast<std::size_t>(j - 1);
        c.clVoorOvl2_Oms[i] =
            p.Cell(name("clVoorOvl2_Oms", j), makeCalc(page, valTekst, 0, amountWidth() + 12), j, oms);
        // One three-row grid per column spans the yearly rows.
        c.kgVoorOvl2_[i] = p.Cell(name("kgVoorOvl2_", j), makeGrid(page, {.type = valPosInt}, 3), j, yearly, 3);
        c.clVoorOvl2_TotSchenkingen[i] = p.Cell(name("clVoorOvl2_TotSchenkingen", j), makeCalc(page, valInt), j, gifts);
        c.clVoorOvl2_TotSchbel[i] = p.Cell(name("clVoorOvl2_TotSchbel", j), makeCalc(page, valInt), j, giftTax);
        c.clVoorOvl2_TotIntering[i] = p.Cell(name("clVoorOvl2_TotIntering", j), makeCalc(page, valInt), j, savings);
    }
    c.lblKiesWieEerst[3] = chooseFirstToDieLine(p.b, 3, "de schenkingen voor het tweede overlijden", p.row++, 4);
    p.Finish();
}

// The page "Tweede ovl": the legacies and the tax at the second death.
void TfScenarios::buildSecondDeathPage(QWidget* page)
{
    Private& c = *d;
    ColumnPage p(page, c.lblTitelOvl2, "lblTitelOvl2");
    // arrows[4]. These arrows are named VynSpeedButton1 and VynSpeedButton2.
    p.Header("clAantalKinderen4Ovl2", c.clAantalKinderen4Ovl2, "VynSpeedButton1", "VynSpeedButton2", "lblOvl2Scenario",
             c.lblOvl2Scenario, this, c.arrows[4]);
    const int oms = p.row++;
    const int legacy = p.row++;
    p.Caption("Legaat aan kleinkinderen", legacy);
    const int legacyAt = p.row++;
    p.Caption("tlv N (alatenschap) / K (inderen)", legacyAt);
    // The branch and sum rows of death 2 follow the legacy rows, so results is the first row after
    // all of them.
    buildBranchRows(p, c.secondDeathBranches, "Ovl2");
    buildSumRows(p, c.sumRows[1], "Ovl2");
    // Four rows: tax per child, the total at death 2, the total at death 1 and both together, in
    // one read-only four-row grid per column.
    const int results = p.row;
    p.row += 4;
    p.Caption("Erfbelasting per kind", results);
    p.Caption("Totaal erfbelasting Ovl2", results + 1);
    p.Caption("Totaal erfbelasting Ovl1", results + 2);
    p.Caption("Totaal erfbelasting Ovl1 + Ovl2", results + 3);
    const int percentage = p.row++;
    p.Caption("Percentage tov bezit nu", percentage);
    for (int j = 1; j <= 3; ++j) {
        const auto i = static_cast<std::size_t>(j - 1);
        c.clOvl2Oms[i] = p.Cell(name("clOvl2Oms", j), makeCalc(page, valTekst, 0, amountWidth() + 12), j, oms);
        c.kgOvl2LegaatKleinkk_[i] =
            p.Cell(name("kgOvl2LegaatKleinkk_", j), makeGrid(page, {.type = valPosInt}), j, legacy);
        c.kgOvl2LegaatTlv_[i] =
            p.Cell(name("kgOvl2LegaatTlv_", j), makeGrid(page, {.type = val1KarStr, .allowed = "KkNn"}), j, legacyAt);
        c.kgOvl2Resultaten[i] =
            p.Cell(name("kgOvl2Resultaten", j),
                   makeGrid(page, {.type = valPosInt, .readOnly = true, .displayNul = true}, 4), j, results, 4);
        // The percentage of the present estate, with three decimals and read-only.
        c.kgOvl2ResultaatPerc[i] =
            p.Cell(name("kgOvl2ResultaatPerc", j),
                   makeGrid(page, {.type = valPercExt, .decs = 3, .maxKars = 2, .readOnly = true, .displayNul = true}),
                   j, percentage);
    }
    c.lblKiesWieEerst[4] = chooseFirstToDieLine(p.b, 4, "de erfbelasting bij het tweede overlijden", p.row++, 4);
    // Created empty and hidden. Its horizontal policy is Ignored, as on page 2.
    c.lblLegatenBeperktOvl2 = p.b.Text("lblLegatenBeperktOvl2", "", p.row++, 0, 1, 4);
    c.lblLegatenBeperktOvl2->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    c.lblLegatenBeperktOvl2->hide();
    p.Finish();
}

// The page "Resultaten": the tax of every scenario and the chart buttons.
void TfScenarios::buildResultsPage(QWidget* page)
{
    Private& c = *d;
    PageBuilder b(page);
    b.Layout()->setContentsMargins(6, 4, 6, 4);
    b.Layout()->setVerticalSpacing(4);
    // The heading takes row 0 across three columns. This layout has columns 0 to 2 only, so wide
    // lines here span 3, not 4.
    c.resultsTitle = b.Text("lblResultatenTitel", kResultsTitle, 0, 0, 1, 3, TCaptionRole::Heading);
    auto* countBox = new QWidget(page);
    auto* countLayout = new QHBoxLayout(countBox);
    countLayout->setContentsMargins(0, 0, 0, 0);
    countLayout->addWidget(MakeCaption(TCaptionRole::Caption, "Aantal kinderen =", countBox));
    c.clAantKkResultOvl1 = makeCalc(countBox, valInt, 0, 24);
    c.clAantKkResultOvl1->setObjectName(QStringLiteral("clAantKkResultOvl1"));
    // As high as on the other pages, where the arrows make it so, and the figures, which draw their text at the top
    // of their boxes, at the bottom of it: on their captions' line.
    countLayout->addStrut(20);
    countLayout->addWidget(c.clAantKkResultOvl1, 0, Qt::AlignBottom);
    QWidget* slash = MakeCaption(TCaptionRole::Caption, " / ", countBox);
    countLayout->addWidget(slash);
    c.clAantKkResultOvl2 = makeCalc(countBox, valInt, 0, 24);
    c.clAantKkResultOvl2->setObjectName(QStringLiteral("clAantKkResultOvl2"));
    countLayout->addWidget(c.clAantKkResultOvl2, 0, Qt::AlignBottom);
    // The slash and the second-death count are kept together in resultsSecondDeath.
    c.resultsSecondDeath = {slash, c.clAantKkResultOvl2};
    countLayout->addStretch();
    b.At("pnlAantalKinderen", countBox, 1, 0, 1, 3);
    b.Text("lblScenarios", "Scenarios", 2, 0, 1, 3, TCaptionRole::Heading);
    auto* grid = new TKolomGrid(page);
    // Five columns with one fixed header row and 8 as both row counts. Each column gets its
    // definition and header before Loaded.
    grid->SetKolomCount(5);
    grid->SetFixedRows(1);
    grid->SetRijCounts(8, 8);
    defineColumn(grid->Column(0), {.type = valTekst, .maxKars = 12, .readOnly = true});
    defineColumn(grid->Column(1), {.type = valPosInt, .readOnly = true, .displayNul = true});
    defineColumn(grid->Column(2), {.type = valInt, .readOnly = true, .displayNul = true});
    defineColumn(grid->Column(3), {.type = valPosInt, .readOnly = true, .displayNul = true});
    defineColumn(grid->Column(4), {.type = valPercExt, .decs = 3, .maxKars = 2, .readOnly = true, .displayNul = true});
    const std::array<const char*, 5> headers = {"Scenario", "Erfbel Ovl1", "Erfbel Ovl2", "Erfbel totaal",
                                                "Percentage"};
    for (int col = 0; col < 5; ++col)
        grid->Column(col).SetKopRegel(headers[static_cast<std::size_t>(col)]);
    grid->Loaded();
    c.kgResultaten = b.At("kgResultaten", grid, 3, 0, 1, 3, Qt::AlignLeft | Qt::AlignTop);
    auto* buttons = new QWidget(page);
    auto* grid2 = new QGridLayout(buttons);
    grid2->setContentsMargins(0, 6, 0, 0);
    grid2->setSpacing(6);
    // Creates chart button `number`, stores it at specBtn[number] and names it "SpecBtn" plus that
    // number. Its click calls spbGrafiekClick with the number. specBtn is indexed by button
    // number, so 3 from page 2 and 1, 2, 4, 6 and 8 from here fill its slots.
    const auto button = [&](int number, const char* caption, const char* hint, int row, int column) {
        c.specBtn[static_cast<std::size_t>(number)] = makeChartButton(page, caption, hint);
        auto* btn = c.specBtn[static_cast<std::size_t>(number)];
        btn->setObjectName(QStringLiteral("SpecBtn%1").arg(number));
        btn->OnClick = [this, number] { spbGrafiekClick(number); };
        grid2->addWidget(btn, row, column);
    };
    // Row 0 holds charts 2, 6 and 8, and row 1 holds charts 4 and 1.
    button(2, "Staafdiagram 1e overlijden", "Totaal te betalen (erf)belasting eerste overlijden", 0, 0);
    button(6, "Staafdiagram 2e overlijden", "Totaal te betalen (erf)belasting tweede overlijden", 0, 1);
    button(8, "Conclusie",
           "Totaal te betalen (erf)belasting  bij de scenarios in de loop der tijd bij vast 2e overlijden", 0, 2);
    button(4, "Tijdlijn 1e overlijden",
           "Totaal te betalen (erf)belasting  bij de scenarios in de loop der tijd bij vast 2e overlijden", 1, 0);
    button(1, "Tijdlijn 2e overlijden",
           "Totaal te betalen (erf)belasting  bij de scenarios in de loop der tijd bij vast 1e overlijden", 1, 1);
    b.At("pnlGrafieken", buttons, 4, 0, 1, 3, Qt::AlignLeft | Qt::AlignTop);
    // The no-heir and not-heir lines start hidden, and lblNietErfgenaam5 starts with no text.
    c.lblGeenErfgenaam[1] = b.Text("lblGeenErfgenaam5", kScenariosWithoutHeir, 5, 0, 1, 3);
    c.lblGeenErfgenaam[1]->hide();
    c.lblNietErfgenaam = b.Text("lblNietErfgenaam5", "", 6, 0, 1, 3);
    c.lblNietErfgenaam->hide();
    // It spans 3 columns, the width of this page's layout.
    c.lblKiesWieEerst[5] = chooseFirstToDieLine(b, 5, "de erfbelasting van de scenario's", 7, 3);
    // Column 2 stretches, leaving columns 0 and 1 at their natural width.
    b.Layout()->setColumnStretch(2, 1);
    b.AddStretch();
}
