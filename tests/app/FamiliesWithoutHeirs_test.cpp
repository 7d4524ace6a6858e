// Families with a child who does not inherit or with no child at all, in the real main window: the Testament and
// Scenarios pages and the warnings (F7) say in one line who is left out and why, and a couple without children sees
// that the testament forms do not apply instead of their totals of 0.
#include "app/pages/TmLetOp.h"
#include "casecalc/CaseFields.h"
#include "casecalc/CaseHeirs.h"
#include "casecalc/ZulIO.h"
#include "controls/KolSGrid32.h"
#include "controls/VynCheckList.h"
#include "framework/VynZoek.h"
#include "platform/QtText.h"
#include "programcase/ProgramCase.h"
#include "tests/app/MainWindowKit.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kCarlaLine = "Carla (+) is overleden zonder kinderen en erft niet.";

class FamiliesWithoutHeirsTest : public mainkit::MainWindowKit
{
protected:
    // A widow born 1946 with 810.000, children Anna and Bert, and Carla who died without children; with a partner
    // when asked.
    void OpenWidow(bool partner)
    {
        const std::string file = docs() + (partner ? "Echtpaar met Carla" : "Weduwe met Carla");
        ClearCase();
        Str40[str40::NaamOuder1] = "Wilma";
        Str40[str40::GebDatumOuder1] = "01011946";
        Str40[str40::GeslachtOuder1] = "v";
        if (partner) {
            Str40[str40::NaamOuder2] = "Gert";
            Str40[str40::GebDatumOuder2] = "01011945";
            Str40[str40::GeslachtOuder2] = "m";
        }
        Str40[str40::Berekeningsdatum] = "01072022";
        Str40[str40::Sterftetafel] = "b";
        Kar1[kar1::Huwelijksregime] = "g";
        Kar1[kar1::WieEerst] = "1";
        Kar1[kar1::RenteSoort] = "e";
        const char* names[] = {"Anna", "Bert", "Carla (+)"};
        const char* births[] = {"01011970", "01011972", "01011975"};
        for (int i = 1; i <= 3; ++i) {
            Kinderen[i].ErftVan = 0;
            Kinderen[i].Naam = names[i - 1];
            Kinderen[i].GebDatum = births[i - 1];
        }
        Bezit[2][9].Waarde = 810000;
        Scenarios[1].Omschrijving = "Wettelijk";
        Scenarios[1].TestamentLetter = "W";
        SaveCase(file, "");
        Reopen(file);
    }

    void Reopen(const std::string& file)
    {
        boxes.Answer(mrNo);
        Main().OpenCaseFile(file);
        apptest::settle();
        boxes.Clear();
    }

    [[nodiscard]] bool Visible(const char* name) const
    {
        QWidget* w = Control<QWidget>(name);
        EXPECT_NE(w, nullptr) << name;
        return w != nullptr && w->isVisible();
    }
    [[nodiscard]] std::string Text(const char* name) const
    {
        auto* label = Control<QLabel>(name);
        EXPECT_NE(label, nullptr) << name;
        return label != nullptr ? Cp1252FromQt(label->text()) : std::string();
    }

    // The lines of the warnings list as F7 shows it.
    std::vector<std::string> Warnings()
    {
        std::vector<std::string> shown;
        QTimer::singleShot(0, [&shown] {
            auto* d = qobject_cast<TdlgTmLetOp*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            for (int i = 0; i < d->CheckList()->Count(); ++i)
                shown.push_back(d->CheckList()->Item(i)->Text);
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("bbTerug")), Qt::LeftButton);
        });
        Press(Qt::Key_F7);
        apptest::settle();
        return shown;
    }
};

bool contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

TEST_F(FamiliesWithoutHeirsTest, AChildWhoDiedWithoutChildrenIsNamedOnThePagesAndInTheWarnings)
{
    Start();
    for (const bool partner : {false, true}) {
        SCOPED_TRACE(partner);
        OpenWidow(partner);
        ShowPage("Scenarios/Resultaten");
        EXPECT_TRUE(Visible("lblNietErfgenaam5"));
        EXPECT_EQ(Text("lblNietErfgenaam5"), kCarlaLine);
        ShowPage("Testament/Varianten");
        EXPECT_TRUE(Visible("lblNietErfgenaam"));
        EXPECT_EQ(Text("lblNietErfgenaam"), kCarlaLine);
        EXPECT_TRUE(contains(Warnings(), kCarlaLine));
    }

    // With a grandchild Carla's child takes her place: no such line.
    Kinderen[3].Kleinkinderen = 1;
    SaveCase(docs() + "Echtpaar met kleinkind", "");
    Reopen(docs() + "Echtpaar met kleinkind");
    ShowPage("Scenarios/Resultaten");
    EXPECT_FALSE(Visible("lblNietErfgenaam5"));
    ShowPage("Testament/Varianten");
    EXPECT_FALSE(Visible("lblNietErfgenaam"));
    EXPECT_FALSE(contains(Warnings(), kCarlaLine));
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
}

// A couple without children: the Testament page keeps its inputs and says in one line that the forms do not apply
// instead of showing their totals of 0; a child brings the totals back.
TEST_F(FamiliesWithoutHeirsTest, ACoupleWithoutChildrenSeesThatTheFormsDoNotApply)
{
    Start(mainkit::KitFamily::WithoutChildren);
    ShowPage("Testament/Varianten");
    EXPECT_TRUE(Visible("lblZonderKind"));
    EXPECT_EQ(Text("lblZonderKind"), kFormsWithoutChildren);
    EXPECT_FALSE(Visible("lblZonderPartner"));
    for (const char* name : {"kgSuc1", "lblTotaalBelasting"})
        EXPECT_FALSE(Visible(name)) << name;
    for (const char* name : {"kgWieEerst", "clTweedeOverl"})
        EXPECT_TRUE(Visible(name)) << name;

    Kinderen[1].Naam = "Anna";
    Kinderen[1].GebDatum = "01011980";
    SaveCase(docs() + "Echtpaar met Anna", "");
    Reopen(docs() + "Echtpaar met Anna");
    ShowPage("Testament/Varianten");
    EXPECT_FALSE(Visible("lblZonderKind"));
    EXPECT_TRUE(Visible("kgSuc1"));
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
}

// The testament forms' pages of a couple without children are neither tabs nor contents entries, a bookmark or a
// search hit on one says why, and the forms' chart is not offered; the first child entered brings them all back.
TEST_F(FamiliesWithoutHeirsTest, ACoupleWithoutChildrenHasNoFormPagesUntilAChildIsEntered)
{
    const char* const formPages[] = {
        "\\Testament\\Wettelijke verdeling",
        "\\Testament\\Gelijke erfdelen",
        "\\Testament\\Ouderlijke boedelverd. (kindsdeel)",
        "\\Testament\\Ouderlijke boedelverdeling %",
        "\\Testament\\Vruchtgebruik (alles)",
        "\\Testament\\Vruchtgebruik %",
        "\\Testament\\Ik-vader-testament",
    };
    const std::string why = "De pagina \"Wettelijke verdeling\" hoort alleen bij een dossier met kinderen die erven. "
                            "Vul bij Personalia een kind in dat erft (een overleden kind erft alleen met "
                            "kleinkinderen) om deze pagina te zien.";
    Start(mainkit::KitFamily::WithoutChildren);
    for (const char* path : formPages)
        EXPECT_FALSE(InContents(path)) << path;
    for (const char* path : {"\\Testament\\Varianten en totaal", "\\Testament\\Ik-opa-testament"})
        EXPECT_TRUE(InContents(path)) << path;
    ShowPage("Testament/Varianten");
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"Varianten", "Ik-opa"}));
    EXPECT_FALSE(Visible("spbGrafiek"));

    // A bookmark: the user reads why and stays where he is.
    Main().GotoPagePath("\\Testament\\Wettelijke verdeling");
    apptest::settle();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, why);
    EXPECT_EQ(Shown(), "Testament/Varianten");

    // The text search (F3): the contents entry is found and chosen.
    ASSERT_TRUE(ChooseInTextSearch(QStringLiteral("Wettelijke verdeling")));
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Last().text, why);
    EXPECT_EQ(Shown(), "Testament/Varianten");
    ZoekDlgExt1->close();
    apptest::settle();

    // Anna is typed in on Personalia: every form is there again, and so is the chart.
    Main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    ShowPage("Personalia/Personen");
    TKolomGrid* children = Grid("kgGegevensKinderen");
    ClickCell(children, 1, 0);
    Type(QStringLiteral("Anna"));
    Press(Qt::Key_Tab);
    ClickCell(children, 2, 0);
    Type(QStringLiteral("01011985"));
    Press(Qt::Key_Tab);
    ASSERT_EQ(Kinderen[1].GebDatum.str(), "01011985");
    for (const char* path : formPages)
        EXPECT_TRUE(InContents(path)) << path;
    ShowPage("Testament/Varianten");
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"Varianten", "Wet. verdeling", "Boedelverd.", "Vruchtgeb.", "Ik-vader",
                                                "Ik-opa"}));
    EXPECT_TRUE(Visible("spbGrafiek"));
    EXPECT_TRUE(Control<QWidget>("spbGrafiek")->isEnabled());
    Main().GotoPagePath("\\Testament\\Wettelijke verdeling");
    apptest::settle();
    EXPECT_EQ(Shown(), "Testament/Wet. verdeling");
    EXPECT_EQ(boxes.Count(), 2) << boxes.Texts().back();
}
