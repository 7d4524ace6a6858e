// A widower's case in the real main window: no page shows a figure of a partner who does not exist, the pages that
// need one are neither tabs nor contents entries, a search hit on one says why it is not shown, the scenarios say
// why they show no tax when there is no heir, and walking every page brings no message.
#include "base/StrTypes.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalcScenarioNames.h"
#include "casecalc/ZulIO.h"
#include "controls/KolSGrid32.h"
#include "controls/VynLabel.h"
#include "framework/VynMainLink.h"
#include "framework/VynZoek.h"
#include "platform/QtText.h"
#include "programcase/ProgramCase.h"
#include "tests/app/MainWindowKit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstring>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

class WithoutPartnerTest : public mainkit::MainWindowKit
{
protected:
    // Jan, a widower, with four children, of whom Carla died before him and left three children; or with none.
    void OpenWidower(bool children)
    {
        const std::string file = docs() + (children ? "Weduwnaar" : "Weduwnaar zonder kinderen");
        ClearCase();
        Str40[str40::NaamOuder1] = "Jan";
        Str40[str40::GebDatumOuder1] = "12041952";
        Str40[str40::GeslachtOuder1] = "m";
        Str40[str40::Berekeningsdatum] = "01072022";
        Str40[str40::Sterftetafel] = "b";
        Kar1[kar1::WieEerst] = "1";
        Kar1[kar1::PensioenMaximeren] = "n";
        Kar1[kar1::RenteSoort] = "e";
        if (children) {
            const char* names[] = {"Anna", "Bram", "Carla (+)", "Dirk"};
            const char* births[] = {"05061980", "17021983", "30111978", "01011986"};
            const int grandchildren[] = {2, 0, 3, 1};
            for (int i = 1; i <= 4; ++i) {
                Kinderen[i].ErftVan = 0;
                Kinderen[i].Naam = names[i - 1];
                Kinderen[i].GebDatum = births[i - 1];
                Kinderen[i].Kleinkinderen = grandchildren[i - 1];
            }
        }
        Bezit[2][5].Waarde = 900000;
        Bezit[2][9].Waarde = 150000;
        Scenarios[1].Omschrijving = "Wettelijk";
        Scenarios[1].TestamentLetter = "W";
        Scenarios[3].Omschrijving = "Ik-opa";
        Scenarios[3].TestamentLetter = "P";
        SaveCase(file, "");
        Reopen(file);
        ASSERT_EQ(Str40[str40::NaamOuder1].str(), "Jan");
        ASSERT_TRUE(Str40[str40::GebDatumOuder2].empty());
    }

    // Opens a case file; what the pages' recalculations changed in the one open is not saved.
    void Reopen(const std::string& file)
    {
        const int before = boxes.Count();
        boxes.Answer(mrNo);
        Main().OpenCaseFile(file);
        apptest::settle();
        ASSERT_LE(boxes.Count(), before + 1);
        boxes.Clear();
    }

    [[nodiscard]] bool Visible(const char* name) const
    {
        QWidget* w = Control<QWidget>(name);
        EXPECT_NE(w, nullptr) << name;
        return w != nullptr && w->isVisible();
    }
};

bool contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

const char* const kPartnerPages[] = {
    "\\Scenarios\\Voor tweede overlijden",
    "\\Scenarios\\Tweede overlijden",
    "\\Testament\\Wettelijke verdeling",
    "\\Testament\\Gelijke erfdelen",
    "\\Testament\\Ouderlijke boedelverd. (kindsdeel)",
    "\\Testament\\Ouderlijke boedelverdeling %",
    "\\Testament\\Vruchtgebruik (alles)",
    "\\Testament\\Vruchtgebruik %",
    "\\Testament\\Ik-vader-testament",
    "\\Bezit\\Vermogen ouder 2",
    "\\Personalia\\Verwachtingen ouder 2",
};

} // namespace

TEST_F(WithoutPartnerTest, PagesThatNeedAPartnerAreNeitherTabsNorContentsAndComeBackWithOne)
{
    Start();
    OpenWidower(true);
    for (const char* path : kPartnerPages)
        EXPECT_FALSE(InContents(path)) << path;
    for (const char* path : {"\\Scenarios\\Uitgangssituatie", "\\Scenarios\\Resultaten",
                             "\\Testament\\Varianten en totaal", "\\Testament\\Ik-opa-testament"})
        EXPECT_TRUE(InContents(path)) << path;
    ShowPage("Scenarios/Start");
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"Start", "Voor eerste ovl", "Eerste ovl", "Resultaten"}));
    ShowPage("Testament/Varianten");
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"Varianten", "Ik-opa"}));

    // Every page the contents offer, as a click on it opens it: none that needs a partner, and not one message.
    std::vector<std::string> seen;
    for (int i = 0; i < Main().TocCount(); ++i) {
        const TTocRec* entry = Main().TocEntry(i);
        if (entry->IsHeading() || !InContents(entry->TocPath))
            continue;
        Main().GotoTocRec(i);
        apptest::settle();
        seen.push_back(Shown());
    }
    EXPECT_TRUE(contains(seen, "Scenarios/Resultaten"));
    EXPECT_TRUE(contains(seen, "Testament/Ik-opa"));
    for (const char* page : {"Scenarios/Voor tweede ovl", "Scenarios/Tweede ovl", "Testament/Wet. verdeling",
                             "Testament/Ik-vader", "Bezit/Vermogen ouder 2"})
        EXPECT_FALSE(contains(seen, page)) << page;
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();

    // A second parent brings them back.
    Reopen(CaseFile());
    ShowPage("Scenarios/Start");
    EXPECT_TRUE(contains(Tabs(), "Voor tweede ovl"));
    for (const char* path : kPartnerPages)
        EXPECT_TRUE(InContents(path)) << path;
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
}

TEST_F(WithoutPartnerTest, ASearchHitOnAPageThatNeedsAPartnerSaysWhy)
{
    Start();
    OpenWidower(true);
    ShowPage("Scenarios/Eerste ovl");

    // The text search (F3): the contents entry is found and chosen.
    ASSERT_TRUE(ChooseInTextSearch(QStringLiteral("Voor tweede overlijden")));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "De pagina \"Voor tweede overlijden\" hoort alleen bij een dossier met twee ouders. "
                                 "Vul bij Personalia de geboortedatum van ouder 2 in om deze pagina te zien.");
    EXPECT_EQ(Shown(), "Scenarios/Eerste ovl");

    // The contents search (Shift+F3): a testament form.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible())
            return;
        poll.stop();
        auto* key = dialog->findChild<QLineEdit*>(QStringLiteral("SearchKey1"));
        auto* results = dialog->findChild<QListWidget*>(QStringLiteral("lbResults"));
        ASSERT_NE(key, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([key] { return key->hasFocus(); }, 5000));
        QTest::keyClicks(key, QStringLiteral("Ik-vader-testament"));
        QTest::keyClick(key, Qt::Key_Down);
        ASSERT_GE(results->count(), 1);
        EXPECT_EQ(results->currentItem()->text(), QStringLiteral("Ik-vader-testament"));
        QTest::keyClick(results, Qt::Key_Return);
    });
    // The window system gives the window back its activation when the search has gone (offscreen does not).
    Main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    FocusOn(Main().NavigationTree());
    poll.start();
    Press(Qt::Key_F3, Qt::ShiftModifier);
    apptest::settle();
    Main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Last().text, "De pagina \"Ik-vader-testament\" hoort alleen bij een dossier met twee ouders. "
                                 "Vul bij Personalia de geboortedatum van ouder 2 in om deze pagina te zien.");
    EXPECT_EQ(Shown(), "Scenarios/Eerste ovl");
}

TEST_F(WithoutPartnerTest, TestamentPageSaysTheFormsDoNotApplyInsteadOfFigures)
{
    Start(mainkit::KitFamily::WithoutChildren);
    OpenWidower(true);
    ShowPage("Testament/Varianten");
    EXPECT_TRUE(Visible("lblZonderPartner"));
    EXPECT_TRUE(Visible("lblKop0"));
    // Neither the partner's life expectancy, nor the forms' totals, nor a will variable of a couple.
    for (const char* name : {"clTweedeOverl", "kgTweedeNa", "kgSuc1", "kgSuc2", "clVermijd", "kgWieEerst",
                             "kgDeelLangstLev", "spbGrafiek", "lblTotaalBelasting"})
        EXPECT_FALSE(Visible(name)) << name;
    // The grandparent's testament stands apart from the couple's.
    ShowPage("Testament/Ik-opa");
    EXPECT_TRUE(Visible("kgBezitGrootouder"));
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();

    // With two parents the page is as it was; this couple has no children, so the forms' totals and their chart
    // give way to the line that says why.
    Reopen(CaseFile());
    ShowPage("Testament/Varianten");
    EXPECT_FALSE(Visible("lblZonderPartner"));
    for (const char* name : {"clTweedeOverl", "kgWieEerst", "lblZonderKind"})
        EXPECT_TRUE(Visible(name)) << name;
    for (const char* name : {"kgSuc1", "spbGrafiek"})
        EXPECT_FALSE(Visible(name)) << name;
}

// The print dialog of a widower (Ctrl+P): the testament forms and their summary cannot be ticked and a line says why,
// in the words of the Testament page; Ik-opa-testament waits for a grandparent's estate and says so on a line of its
// own; nothing speaks of an order of deaths there is not. Each box that cannot be ticked gives its reason as its tip.
TEST_F(WithoutPartnerTest, ThePrintDialogSaysWhyTheFormsCannotBeTicked)
{
    Start();
    OpenWidower(true);
    struct Box
    {
        bool enabled = false;
        QString tip;
    };
    const auto look = [this](std::map<std::string, Box>& boxesSeen, std::map<std::string, QString>& lines) {
        mainkit::DialogWalker walker;
        walker.inside["TAfdrukDlg"] = [&](QWidget* dialog) {
            for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
                if (box->objectName().startsWith(QStringLiteral("cbSel")))
                    boxesSeen[box->objectName().toStdString()] = {box->isEnabled(), box->toolTip()};
            // Each line shown has the height of its wrapped text, and none lies over another or the scenario cell.
            QRect above = dialog->findChild<QWidget*>(QStringLiteral("kgNrsScenarios"))->geometry();
            for (const char* name : {"LGeenTestamentvormen", "LKiesWieEerst", "LGeenIkOpa"})
                if (auto* line = dialog->findChild<QLabel*>(QString::fromLatin1(name)); line && line->isVisible()) {
                    lines[name] = line->text();
                    EXPECT_GE(line->height(), line->heightForWidth(line->width())) << name;
                    EXPECT_GE(line->geometry().top(), above.bottom()) << name;
                    above = line->geometry();
                }
            QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("sbSluiten")), Qt::LeftButton);
        };
        Main().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
        Press(Qt::Key_P, Qt::ControlModifier);
        for (int i = 0; i < 250 && mainkit::AnyDialogShown(); ++i)
            QTest::qWait(20);
        apptest::settle();
    };
    std::map<std::string, Box> seen;
    std::map<std::string, QString> lines;
    look(seen, lines);
    ASSERT_EQ(seen.size(), 11u);
    const QString forms = QtFromCp1252(kFormsWithoutPartner);
    EXPECT_EQ(lines["LGeenTestamentvormen"], forms);
    EXPECT_EQ(lines.count("LKiesWieEerst"), 0u);
    ASSERT_EQ(lines.count("LGeenIkOpa"), 1u);
    for (const char* name : {"cbSel1", "cbSel2", "cbSel3", "cbSel4", "cbSel5", "cbSel6", "cbSel7", "cbSel8"}) {
        EXPECT_FALSE(seen[name].enabled) << name;
        EXPECT_EQ(seen[name].tip, forms) << name;
    }
    EXPECT_FALSE(seen["cbSel9"].enabled);
    EXPECT_EQ(seen["cbSel9"].tip, lines["LGeenIkOpa"]);
    for (const char* name : {"cbSelScenarios", "cbSelScenSamenvatting"}) {
        EXPECT_TRUE(seen[name].enabled) << name;
        EXPECT_EQ(seen[name].tip, QString()) << name;
    }

    // A grandparent's estate typed on the Ik-opa page: that section can be ticked, the forms still cannot.
    Main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    ShowPage("Testament/Ik-opa");
    TKolomGrid* estate = Grid("kgBezitGrootouder");
    ClickCell(estate, 0, 0);
    Type(QStringLiteral("400000"));
    Press(Qt::Key_Return);
    ASSERT_EQ(Getallen[getal::IkOpaBezitGrootouder].get(), 400000);
    seen.clear();
    lines.clear();
    boxes.Answer(mrNo); // the print command's question about saving the changed case
    look(seen, lines);
    EXPECT_TRUE(seen["cbSel9"].enabled);
    EXPECT_EQ(seen["cbSel9"].tip, QString());
    EXPECT_EQ(lines.count("LGeenIkOpa"), 0u);
    EXPECT_EQ(lines["LGeenTestamentvormen"], forms);
    EXPECT_FALSE(seen["cbSel1"].enabled);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes.Texts().front().find("Wilt u het bestand opslaan?"), std::string::npos) << boxes.Texts().front();
}

TEST_F(WithoutPartnerTest, ScenariosWithoutAnyHeirSayWhyTheyShowNoTax)
{
    Start();
    OpenWidower(false);
    ShowPage("Scenarios/Resultaten");
    EXPECT_TRUE(Visible("lblGeenErfgenaam5"));
    EXPECT_FALSE(Visible("SpecBtn6")); // the second death's bar chart
    ShowPage("Scenarios/Eerste ovl");
    EXPECT_TRUE(Visible("lblGeenErfgenaam2"));

    OpenWidower(true);
    ShowPage("Scenarios/Resultaten");
    EXPECT_FALSE(Visible("lblGeenErfgenaam5"));
    EXPECT_TRUE(Visible("SpecBtn2"));
    EXPECT_TRUE(Visible("clAantKkResultOvl1"));
    EXPECT_FALSE(Visible("clAantKkResultOvl2")); // no second death
    ShowPage("Scenarios/Eerste ovl");
    EXPECT_FALSE(Visible("lblGeenErfgenaam2"));
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
}

// No figure of the survivor or of a second death: the survivor's tax on the first death's page, the second death's
// column, title and conclusion on the results page. With a partner they are back.
TEST_F(WithoutPartnerTest, TheScenarioResultsShowNoSurvivorAndNoSecondDeath)
{
    Start();
    OpenWidower(true);
    for (const bool partner : {false, true}) {
        SCOPED_TRACE(partner ? "with a partner" : "a widower");
        if (partner) {
            Reopen(CaseFile());
            // The kit's couple has no letters yet: a scenario without one shows no figures.
            Scenarios[1].TestamentLetter = "W";
            Scenarios[3].TestamentLetter = "P";
        }
        ShowPage("Scenarios/Eerste ovl");
        for (const char* name : {"kgOvl1Resultaten1", "kgOvl1Resultaten3"}) {
            TKolomGrid* grid = Grid(name);
            ASSERT_NE(grid, nullptr) << name;
            // One tax per child, or where the children pay different amounts their total on a row of its own.
            auto* children = Control<TCalcLabel>(("clOvl1Som8_" + std::string(1, name[std::strlen(name) - 1])).c_str());
            ASSERT_NE(children, nullptr);
            EXPECT_TRUE(grid->Cells(0, grid->FixedRows()) != "" || !Trim(children->Caption()).empty())
                << name << ": the tax per child";
            EXPECT_EQ(grid->Cells(0, 1 + grid->FixedRows()).empty(), !partner) << name << ": the survivor's tax";
        }
        ShowPage("Scenarios/Resultaten");
        TKolomGrid* results = Grid("kgResultaten");
        ASSERT_NE(results, nullptr);
        EXPECT_EQ(results->Cells(2, 0) == "Suc.bel Ovl2", partner);
        EXPECT_NE(results->Cells(1, results->FixedRows()), "");
        EXPECT_EQ(results->Cells(2, results->FixedRows()).empty(), !partner);
        const auto* title = Control<QWidget>("lblResultatenTitel");
        ASSERT_NE(title, nullptr);
        const auto* styled = dynamic_cast<const TNewLabel*>(title);
        const auto* plain = qobject_cast<const QLabel*>(title);
        ASSERT_TRUE(styled != nullptr || plain != nullptr);
        const std::string shown = styled != nullptr ? styled->Caption() : Cp1252FromQt(plain->text());
        EXPECT_EQ(shown.find("tweede overlijden") != std::string::npos, partner) << shown;
        EXPECT_EQ(Visible("SpecBtn8"), partner); // the conclusion
    }
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
}

namespace {

// The first visible caption of the window with this text.
QWidget* captionWith(QWidget* window, const std::string& text)
{
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (const auto* styled = dynamic_cast<const TNewLabel*>(w); styled != nullptr && styled->Caption() == text)
            return w;
        if (const auto* plain = qobject_cast<const QLabel*>(w); plain != nullptr && Cp1252FromQt(plain->text()) == text)
            return w;
    }
    return nullptr;
}

} // namespace

// A field that takes no input looks closed, and a click on it leaves the typing that follows out of the field the
// user left. Without a partner the survivor's rows of the first death are not there at all.
TEST_F(WithoutPartnerTest, AClickOnAFieldThatTakesNoInputSendsNoTypingElsewhere)
{
    Start();
    OpenWidower(true);
    // Jan's wife Els, and a second scenario without a testament: its survivor's fields take no input.
    Str40[str40::NaamOuder2] = "Els";
    Str40[str40::GebDatumOuder2] = "03031955";
    Str40[str40::GeslachtOuder2] = "v";
    Scenarios[2].Omschrijving = "Geen";
    Scenarios[2].TestamentLetter = "Z";
    SaveCase(CaseFile() + "Paar", "");
    Reopen(CaseFile() + "Paar");
    ShowPage("Scenarios/Eerste ovl");
    TKolomGrid* legacy = Grid("kgOvl1BedragLegaatKk2");
    TKolomGrid* topUp = Grid("kgOvl1BedragAfvulLegaat2");
    ASSERT_NE(legacy, nullptr);
    ASSERT_NE(topUp, nullptr);
    ASSERT_TRUE(topUp->isVisible());
    ASSERT_FALSE(topUp->isEnabled());
    const auto background = [](TKolomGrid* grid) {
        return grid->viewport()->grab().toImage().pixelColor(grid->viewport()->width() / 4,
                                                             grid->viewport()->height() / 2);
    };
    EXPECT_NE(background(topUp), background(legacy)) << "the closed field is drawn as an open one";

    ClickCell(legacy, 0, 0);
    Type(QStringLiteral("111"));
    ClickCell(topUp, 0, 0);
    Type(QStringLiteral("222"));
    // A figure the program computes takes no typing either, nor passes it on to the next field.
    ClickCell(Grid("kgOvl1Resultaten2"), 0, 0);
    Type(QStringLiteral("333"));
    ClickCell(Grid("kgOvl1BedragLegaatKk1"), 0, 0);
    EXPECT_EQ(Scenarios[2].LegaatKleinkinderenOvl1.get(), 111);
    EXPECT_EQ(Scenarios[3].LegaatKleinkinderenOvl1.get(), 0);
    EXPECT_EQ(Scenarios[2].AfvullegaatBedrag.get(), 0);
    EXPECT_EQ(Scenarios[1].LegaatKleinkinderenOvl1.get(), 0);

    // The widower: no survivor's row, nor the survivor's tax; the rows for the children stay.
    Reopen(docs() + "Weduwnaar");
    ShowPage("Scenarios/Eerste ovl");
    for (const char* name :
         {"ergOvl1AfvullegaatTv_2", "kgOvl1BedragAfvulLegaat2", "kgOvl1PercVolEigLL2", "pnlErfdeelLL2",
          "kgOvl1OpheffenHuwV1", "kgOvl1PercVordKkopLL3", "kgOvl1RenteSE2", "kgOvl1LLbetaaltErfbel2"})
        EXPECT_FALSE(Visible(name)) << name;
    for (const char* caption : {"Afvullegaat LL optimalisatie", "Afvullegaat LL bedrag ", "Erfbelasting LL",
                                "Betaalt LL belasting kinderen (j/n)"}) {
        QWidget* label = captionWith(Grid("kgOvl1Resultaten1")->parentWidget(), caption);
        ASSERT_NE(label, nullptr) << caption;
        EXPECT_FALSE(label->isVisible()) << caption;
    }
    for (const char* name : {"kgOvl1BedragLegaatKk2", "kgOvl1LegaatTlv2", "pnlErfdeelKind2", "kgOvl1Resultaten2"})
        EXPECT_TRUE(Visible(name)) << name;
    // Nor does the start page ask which parent dies first "op papier".
    ShowPage("Scenarios/Start");
    ASSERT_EQ(Shown(), "Scenarios/Start");
    for (const char* caption : {"Welke ouder overlijdt \"op papier\" als eerste?", "(1 = ouder 1   /   2 = ouder 2)"}) {
        QWidget* label = captionWith(Control<QWidget>("lblUitgangssituatie")->parentWidget(), caption);
        ASSERT_NE(label, nullptr) << caption;
        EXPECT_FALSE(label->isVisible()) << caption;
    }
    EXPECT_TRUE(Visible("lblUitgangssituatie"));
    ShowPage("Scenarios/Eerste ovl");
    QWidget* total = captionWith(Grid("kgOvl1Resultaten1")->parentWidget(), "Totaal erfbelasting");
    ASSERT_NE(total, nullptr);
    TKolomGrid* results = Grid("kgOvl1Resultaten1");
    // "Totaal erfbelasting" stands beside its figure, the second row of the grid.
    const TGridRectPx row = results->CellRect(0, 2 + results->FixedRows());
    const int rowMiddle = results->viewport()->mapTo(&Main(), QPoint(0, row.Top + row.Height / 2)).y();
    const QRect caption(total->mapTo(&Main(), QPoint(0, 0)), total->size());
    EXPECT_TRUE(rowMiddle >= caption.top() - 4 && rowMiddle <= caption.bottom() + 4)
        << rowMiddle << " against " << caption.top() << "-" << caption.bottom();
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
}

// A bookmark to a page that needs a partner, in a case without one: the user reads why, and stays where he is.
TEST_F(WithoutPartnerTest, ABookmarkToAPageThatNeedsAPartnerSaysWhy)
{
    Start();
    OpenWidower(true);
    ShowPage("Scenarios/Eerste ovl");
    ASSERT_EQ(boxes.Count(), 0);
    Main().GotoPagePath("\\Scenarios\\Tweede overlijden");
    apptest::settle();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "De pagina \"Tweede overlijden\" hoort alleen bij een dossier met twee ouders. "
                                 "Vul bij Personalia de geboortedatum van ouder 2 in om deze pagina te zien.");
    EXPECT_EQ(Shown(), "Scenarios/Eerste ovl");
    // A page of the case is reached without a word.
    Main().GotoPagePath("\\Scenarios\\Resultaten");
    apptest::settle();
    EXPECT_EQ(Shown(), "Scenarios/Resultaten");
    EXPECT_EQ(boxes.Count(), 1);
}
