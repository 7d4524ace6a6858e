// The Testament page form in a small main window: its contents and tabs, the figures of every page against a
// fresh calculation of the same case, the column groups, the texts and the page-leaving rule, driven by keys.
#include "app/TmMainLink.h"
#include "app/pages/CaseRecalc.h"
#include "app/pages/Pages.h"
#include "app/pages/TmTestament.h"
#include "base/StrTypes.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/TmCalcScenarioNames.h"
#include "casecalc/VormVelden.h"
#include "controls/GraphBtn.h"
#include "controls/InfoBar.h"
#include "controls/KolSGrid32.h"
#include "controls/VynLabel.h"
#include "controls/VynRBgrp.h"
#include "framework/NbTabset.h"
#include "framework/VynHoofdForm.h"
#include "framework/VynTreeView.h"
#include "platform/QtText.h"
#include "platform/ScreenInfo.h"
#include "tests/app/AppTestSupport.h"
#include "tests/casecalc/casefixture.h"
#include "tests/doubles/FakeMessageBox.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/support/ProgramDocumentAccess.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <cmath>
#include <cstring>
#include <memory>

using namespace fwtest;

namespace {

// A first page form before the Testament page, so that the page form's index is not 0.
class FirstForm final : public TVynSubForm
{
public:
    // The single notebook page makes this the page form at index 0, so the Testament page form
    // gets index 1, the value ContentsTabsAndPages filters the contents on.
    FirstForm(const TwoPhaseKey& key, QWidget* parent) : TVynSubForm(key, parent)
    {
        (new TVynNb(this))->AddPage("Personen");
    }
};

using apptest::settle;

// The main window in small with the first page form and the Testament page form.
apptest::PageWindowOptions testamentWindow()
{
    // The order of the two entries sets the page form indexes. The Testament factory builds on
    // ProgramDocument(), the same document whose variables the tests set and read directly.
    return {{{"Personalia", [](QWidget* parent) -> TVynSubForm* { return CreateTwoPhase<FirstForm>(parent); }},
             {"Testament", [](QWidget* parent) { return CreateTestamentPage(parent, ProgramDocument()); }}}};
}

// A shown figure as a number: thousands separators and blanks dropped.
std::int64_t amountOf(const std::string& text)
{
    // Keeps only digits and minus signs, so "1.234.567" gives 1234567 and "-12 000" gives -12000.
    // A decimal comma is dropped too ("4,812" would give 4812), so it is used here only for whole
    // figures.
    std::string digits;
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == '-')
            digits += c;
    // An empty result records a failure quoting the shown text. The fixed fallback keeps
    // std::stoll from throwing on an empty string.
    EXPECT_FALSE(digits.empty()) << "'" << text << "'";
    return digits.empty() ? -999999999 : std::stoll(digits);
}

// The family of the calculation tests: parent 1 (67) dies first, parent 2 (62) survives; three joint children;
// joint assets 4 000 000, parent 1 1 000 000 private under the agreement, parent 2 200 000.
void family(bool privateAssets = true)
{
    // Dates are day, month, year. Against the calculation date of 01072022, parent 1 (born
    // 01011955) is 67 and parent 2 (born 15031960) is 62.
    Str40[str40::GebDatumOuder1] = "01011955";
    Str40[str40::GeslachtOuder1] = "m";
    Str40[str40::GebDatumOuder2] = "15031960";
    Str40[str40::GeslachtOuder2] = "v";
    Str40[str40::Berekeningsdatum] = "01072022";
    Str40[str40::Sterftetafel] = "b";
    Kar1[kar1::Huwelijksregime] = "g";
    Kar1[kar1::WieEerst] = "1";
    Kar1[kar1::PensioenMaximeren] = "n";
    Kar1[kar1::AfvulOptimalisatie] = "n";
    Kar1[kar1::RenteSoort] = "e";
    // Children are indexed from 1 here; index 0 is not touched.
    for (int c = 1; c <= 3; ++c) {
        Kinderen[c].ErftVan = 0;
        Kinderen[c].GebDatum = c == 1 ? "01011985" : c == 2 ? "01011988" : "01011990";
    }
    // With privateAssets false, the two parents' amounts go to the ...Prive groups instead.
    // ColumnGroupsFollowTheCase then expects HuwVoorwaardenKolom to be 0 and the second column to
    // be hidden.
    Bezit[bgGezamenlijk][9].Waarde = 4000000;
    Bezit[privateAssets ? bgOuder1 : bgOuder1Prive][6].Waarde = 1000000;
    Bezit[privateAssets ? bgOuder2 : bgOuder2Prive][8].Waarde = 200000;
    OuderWaarden[ouder::Ouder2][ouderwaarde::LevensVerzekering] = 100000;
    Getallen[getal::JarenTussenIngevoerd] = 10;
}

// Each test first sets the case variables, then calls open() to build the window on them. Tests
// that never call open() leave main null, which TearDown allows for.
class TestamentPageTest : public CaseTest
{
protected:
    // Builds the window on the case as it stands and shows the Testament page `page`.
    void open(int page = 0)
    {
        // The first page form is started before switching to Testament at the requested page. Each
        // settle() lets the queued events run before the next step.
        main = CreateTwoPhase<apptest::PageTestWindow>(testamentWindow());
        main->caseFileBaseName = "test";
        main->textsFolder = "/tmp/";
        EXPECT_TRUE(apptest::BuildAndShowActive(*main));
        main->StartFirstSubForm();
        settle();
        ASSERT_TRUE(main->StartSubForm("Testament", "", page));
        settle();
        // The cast is checked only by the null test below, so the found form must really be the
        // Testament page form.
        form = static_cast<TfTestament*>(main->FindCreatedPageForm("Testament"));
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(form->PagNr, page);
    }
    // Posted events are flushed here, before the fixture's members (the state guard among them)
    // are destroyed after TearDown.
    void TearDown() override
    {
        if (main != nullptr)
            DestroyTwoPhase(main);
        QCoreApplication::sendPostedEvents();
    }

    // Looks the object name up among the children of the current page form, so open() must have
    // set form first; it returns null when there is no match.
    template <typename W = QWidget>
    W* find(const char* name) const
    {
        return apptest::FindChild<W>(form, name);
    }
    // Returns an empty string for a missing widget or one that is not a label. The text is
    // converted to Cp1252 and trimmed, so the tests compare against untrimmed wording.
    std::string text(const char* name) const
    {
        auto* label = find<QLabel>(name);
        return label == nullptr ? std::string() : Trim(Cp1252FromQt(label->text()));
    }
    // Visibility is judged relative to the page form, so the answer does not depend on the page
    // being the shown notebook page of the window.
    bool shown(const char* name) const
    {
        QWidget* w = find(name);
        return w != nullptr && w->isVisibleTo(form);
    }
    std::int64_t figure(const std::string& name) const { return amountOf(text(name.c_str())); }

    // Types into a one-cell grid and leaves it with Tab, as the user does.
    void type(const char* grid, const QString& keys)
    {
        auto* g = find<TKolomGrid>(grid);
        ASSERT_NE(g, nullptr);
        g->setFocus();
        settle();
        ASSERT_NE(g->InplaceEditor(), nullptr);
        QTest::keyClick(g->InplaceEditor(), Qt::Key_End);
        for (int i = 0; i < 12; ++i)
            QTest::keyClick(g->InplaceEditor(), Qt::Key_Backspace);
        QTest::keyClicks(g->InplaceEditor(), keys);
        QTest::keyClick(g->InplaceEditor(), Qt::Key_Tab);
        settle();
    }
    // A key pressed and released where the focus is.
    static void key(Qt::Key k)
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, k);
        settle();
    }
    void gotoPage(int page)
    {
        // Settled twice so that events queued while the first batch ran are also processed before
        // PagNr is checked.
        ASSERT_TRUE(main->StartSubForm("Testament", "", page));
        settle();
        settle();
        ASSERT_EQ(form->PagNr, page);
    }
    // Saves a screenshot of the whole window for inspection; nothing is asserted on it.
    void grab(const char* name)
    {
        main->grab().save(QStringLiteral("/tmp/htest_%1.png").arg(QString::fromLatin1(name)));
    }

    // The same case calculated afresh, as every page does, with the scenarios.
    static TMvarsData fresh(const TMvarsData& inputs)
    {
        // The shown case is kept and put back afterwards. The second InputsWritten tells the
        // document about the restore, so it does not go on holding the fresh inputs as its case.
        const TMvarsData kept = Mvars;
        // Written here, not through an edit: the document is told, so it calculates afresh.
        Mvars = inputs;
        ProgramDocument().InputsWritten();
        RecalcForPages(ProgramDocument());
        ProgramCase().CalcScenarios();
        // Copied after both the page recalculation and the scenarios, so the result holds
        // VormResultaten and ScenarioResultaten together.
        TMvarsData result = Mvars;
        Mvars = kept;
        ProgramDocument().InputsWritten();
        return result;
    }

    StateGuard state;
    // 96 ppi at 1280 x 1024; EveryPageFitsThePageArea checks its 660 x 426 page area under this
    // setting.
    ScopedScreenInfo screen{{1280, 1024, 96}};
    // Counts the message boxes shown. Tests end by expecting 0, except where a box is the point of
    // the test.
    FakeMessageBox boxes;
    apptest::PageTestWindow* main = nullptr;
    TfTestament* form = nullptr;
};

TEST_F(TestamentPageTest, ContentsTabsAndPages)
{
    family();
    open();
    std::vector<std::string> captions;
    std::vector<std::string> paths;
    for (int i = 0; i < main->TocCount(); ++i)
        if (main->TocEntry(i)->PageFormIndex == 1) {
            captions.push_back(main->TocEntry(i)->Caption);
            paths.push_back(main->TocEntry(i)->TocPath);
        }
    ASSERT_EQ(captions.size(), TestamentTocRecs.size());
    for (std::size_t i = 0; i < captions.size(); ++i)
        EXPECT_EQ(captions[i], TestamentTocRecs[i].Caption);
    EXPECT_EQ(captions[3], "Gelijke erfdelen");
    EXPECT_EQ(paths[6], "\\Testament\\Vruchtgebruik (alles)");

    // Six tabs: the pages whose caption starts with "_" are reached through the contents.
    std::vector<std::string> tabs;
    // Nine pages are available (0 to 8) but only six tabs exist, so three pages are reached only
    // through the contents.
    for (int i = 0; i < main->tabs->TabCount(); ++i)
        tabs.push_back(main->tabs->TabText(i));
    EXPECT_EQ(tabs, (std::vector<std::string>{"Varianten", "Wet. verdeling", "Boedelverd.", "Vruchtgeb.", "Ik-vader",
                                              "Ik-opa"}));
    for (int p = 0; p <= 8; ++p)
        EXPECT_TRUE(form->PageAvailable(p)) << p;
    EXPECT_FALSE(form->PageAvailable(9));

    // A full path (here ending in "%") and a bare name at the next call are both accepted as
    // contents targets.
    EXPECT_TRUE(main->GotoTocPath("\\Testament\\Ouderlijke boedelverdeling %"));
    settle();
    EXPECT_EQ(form->PagNr, 4);
    EXPECT_EQ(WindowData().CurrentPageTopicKey(), "Ouderlijke boedelverdeling");
    EXPECT_TRUE(main->GotoTocPath("Ik-opa-testament"));
    settle();
    EXPECT_EQ(form->PagNr, 8);
    EXPECT_EQ(WindowData().CurrentPageTopicKey(), "Ik-opa testament");
    EXPECT_GT(main->pageButtons, 0);
    // The chart button waits for the chart.
    auto* grafiek = find<TSpecBtn>("spbGrafiek");
    EXPECT_FALSE(grafiek->isEnabled());
    gotoPage(0);
    int charts = 0;
    form->SetGrafiekHandler([&charts] { ++charts; });
    EXPECT_TRUE(grafiek->isEnabled());
    QTest::mouseClick(grafiek, Qt::LeftButton);
    EXPECT_EQ(charts, 1);
    form->SetGrafiekHandler({});
    EXPECT_FALSE(grafiek->isEnabled());
    EXPECT_EQ(boxes.Count(), 0);
}

// Edits of the shared variables by keys: every total equals a fresh calculation of the case, the scenarios
// follow, and the claim rate in the other form is shown.
TEST_F(TestamentPageTest, VariantenFollowEveryEditExactly)
{
    family();
    open();
    const int buttonsBefore = main->pageButtons;
    // The three edits go through the grids of page 0, so each stored value and the growing
    // pageButtons count come from the form itself.
    type("kgRentePer", QStringLiteral("5"));
    type("kgTussen", QStringLiteral("4000"));
    type("kgEnkelSamenrente", QStringLiteral("S"));
    // Compared in lower case, since the typed "S" may be stored with either case.
    EXPECT_EQ(LowerCaseAscii(Kar1[kar1::RenteSoort].view()), "s");
    EXPECT_EQ(Getallen[getal::SchenkingPerKind].get(), 4000);
    EXPECT_EQ(static_cast<double>(RentePercVordering), 5.0);
    EXPECT_GT(main->pageButtons, buttonsBefore);

    // The expected inputs are rebuilt from the defaults plus family() and the three edits, not
    // copied from the shown case. Any other variable the form wrote would make the comparison
    // below fail. Only the letter case of RenteSoort is taken from the shown case.
    TMvarsData inputs = TMvarsData{};
    const TMvarsData shownCase = Mvars;
    Mvars = TMvarsData{};
    InitCaseDefaults();
    family();
    RentePercVordering = 5.0L;
    Getallen[getal::SchenkingPerKind] = 4000;
    Kar1[kar1::RenteSoort] = shownCase.Kar1[kar1::RenteSoort].view();
    inputs = Mvars;
    Mvars = shownCase;
    const TMvarsData expected = fresh(inputs);

    // A byte comparison: the page's figures must equal the fresh calculation exactly, not only
    // after rounding for display.
    EXPECT_EQ(std::memcmp(&expected.VormResultaten, &VormResultaten, sizeof VormResultaten), 0);
    EXPECT_EQ(std::memcmp(&expected.ScenarioResultaten, &Mvars.ScenarioResultaten, sizeof Mvars.ScenarioResultaten), 0)
        << "the scenarios were evaluated after the edit";
    auto* suc1 = find<TKolomGrid>("kgSuc1");
    auto* suc2 = find<TKolomGrid>("kgSuc2");
    // Grid column f-1 shows form f. Row 0 is the total and row 1 the percentage. kgSuc1 shows
    // result set 1 and kgSuc2 result set 0.
    for (int f = 1; f <= kForms; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(amountOf(suc1->Cells(0, f - 1)), expected.VormResultaten[1][f][vvTotaalMetOprenting].get());
        EXPECT_EQ(amountOf(suc2->Cells(0, f - 1)), expected.VormResultaten[0][f][vvTotaalMetOprenting].get());
        EXPECT_EQ(Trim(suc1->Cells(1, f - 1)),
                  Trim(FormatFloatComma(expected.VormResultaten[1][f][vvPercentageMetOprenting].get() / 100.0L, 5, 2)));
    }
    EXPECT_EQ(figure("clTussenSch"), expected.Getallen[getal::TotaalSchenkingen].get());
    EXPECT_EQ(figure("clVerschSch"), expected.Getallen[getal::TotaalSchenkbelasting].get());
    EXPECT_GT(expected.Getallen[getal::TotaalSchenkingen].get(), 0);
    // A compound rate of 5 %: its simple equal over the survivor's years is shown, with "enkelvoudig".
    const Ext n = expected.JarenTotTweedeOverlijden;
    // Compound to simple over n years: ((1+r)^n - 1) / n. With 5 % and n = 10 this gives (1.62889
    // - 1) / 10 = 6.289 %.
    EXPECT_NEAR(static_cast<double>(RentePercAndereVorm), static_cast<double>((std::pow(1.05L, n) - 1) / n * 100),
                1e-9);
    EXPECT_EQ(text("clVordSamengesteld"), Trim(FormatFloatComma(RentePercAndereVorm, 3, 3)) + "%");
    EXPECT_EQ(text("NewLabel5"), "enkelvoudig");

    // Switching the kind to "e" reverses the derivation. The shown other rate becomes compound,
    // rounded half up to three decimals by trunc(x * 1000 + 0.5) / 1000.
    type("kgEnkelSamenrente", QStringLiteral("e"));
    EXPECT_EQ(text("NewLabel5"), "samengesteld");
    EXPECT_NEAR(static_cast<double>(RentePercAndereVorm),
                std::trunc(static_cast<double>(SimpleToCompoundRate(5.0L, n)) * 1000 + 0.5) / 1000, 1e-12);
    EXPECT_EQ(boxes.Count(), 0);
}

// No window is built; DeriveClaimRates is called directly on a reset case for each letter.
TEST_F(TestamentPageTest, CompoundSixPercentOverTenYears)
{
    // The worked figures of the derivation with ten years between the deaths.
    for (const char* letter : {"s", "S", "e"}) {
        SCOPED_TRACE(letter);
        Mvars = TMvarsData{};
        InitCaseDefaults();
        Kar1[kar1::RenteSoort] = letter;
        RentePercVordering = 6.0L;
        Mvars.JarenTotTweedeOverlijden = 10.0L;
        ProgramCase().DeriveClaimRates();
        // With 6 % over 10 years, "s" or "S" gives the simple equal (1.06^10 - 1) / 10 = 7.908 %.
        // "e" gives the compound equal 1.6^(1/10) - 1 = 4.812 %.
        EXPECT_EQ(FormatFloatComma(RentePercAndereVorm, 1, 3), letter[0] == 'e' ? "4,812" : "7,908");
    }
}

// Without a partner, parent 1 dies first on paper after every pass, so page 0 can always be left.
TEST_F(TestamentPageTest, NoPartnerFillsWhoDiesFirst)
{
    family();
    // Without a birth date for parent 2 and with WieEerst empty, open() alone sets WieEerst to
    // "1".
    Str40[str40::GebDatumOuder2] = "";
    Kar1[kar1::WieEerst] = "";
    open();
    EXPECT_EQ(Kar1[kar1::WieEerst].str(), "1");
    // The forms' variables are not offered without a partner; the page can always be left, to Ik-opa.
    EXPECT_FALSE(find<TKolomGrid>("kgWieEerst")->isVisible());
    // From page 0 PageDown goes straight to page 8 here, while with a partner it goes to page 1
    // (see the next test).
    key(Qt::Key_PageDown);
    EXPECT_EQ(form->PagNr, 8);
    EXPECT_EQ(Kar1[kar1::WieEerst].str(), "1");
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(TestamentPageTest, PageZeroIsNotLeftWithoutWhoDiesFirst)
{
    family();
    Kar1[kar1::WieEerst] = "";
    open();
    EXPECT_EQ(Kar1[kar1::WieEerst].str(), "");
    // The focus is set on a grid first so that key() has a target.
    find<TKolomGrid>("kgTussen")->setFocus();
    settle();
    key(Qt::Key_PageDown);
    EXPECT_EQ(form->PagNr, 0);
    // The page stays at 0 and exactly one box is shown. After WieEerst is filled, PageDown moves
    // on with no new box.
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "Vul in wie \"op papier\" als eerste overlijdt !");

    type("kgWieEerst", QStringLiteral("2"));
    EXPECT_EQ(Kar1[kar1::WieEerst].str(), "2");
    key(Qt::Key_PageDown);
    EXPECT_EQ(form->PagNr, 1);
    EXPECT_EQ(boxes.Count(), 1);
}

// Every testament-form page shows its form's figures under both regimes, exactly as a fresh calculation.
TEST_F(TestamentPageTest, FormPagesShowTheirFormUnderBothRegimes)
{
    family();
    // Gifts of 3000 make the gift and consumption rows appear; the asserts below check that this
    // case really yields gifts and a second column.
    Getallen[getal::SchenkingPerKind] = 3000; // gifts, so the gift and consumption rows show
    open();
    const TMvarsData expected = fresh(Mvars);
    ASSERT_NE(expected.HuwVoorwaardenKolom, 0);
    ASSERT_NE(expected.Getallen[getal::TotaalSchenkingen].get(), 0);
    for (int k = 1; k <= kForms; ++k) {
        SCOPED_TRACE(k);
        gotoPage(k);
        // Result labels carry the page number K. The gift and consumption labels carry G = K + 1,
        // so page 1 has "clTotSch211".
        const std::string K = std::to_string(k);
        const std::string G = std::to_string(k + 1);
        const auto& e1 = expected.VormResultaten[1][k];
        const auto& e0 = expected.VormResultaten[0][k];
        EXPECT_EQ(figure("clAantalKinderen" + K), 3);
        EXPECT_EQ(figure("clAantalKinderen" + K + "Ovl2"), 3);
        EXPECT_EQ(figure("clEchtVerk" + K), e1[vvVerkrijgingPartner].get());
        EXPECT_EQ(figure("clHuwVEchtVerk" + K), e0[vvVerkrijgingPartner].get());
        EXPECT_EQ(figure("clEchtRecht" + K), e1[vvBelastingPartner].get());
        EXPECT_EQ(text(("lEchtMarg" + K).c_str()), IntToText(e1[vvTariefPartner].get()) + "%");
        EXPECT_EQ(text(("lHuwVEchtMarg" + K).c_str()), IntToText(e0[vvTariefPartner].get()) + "%");
        // The children's share of the first death is the estate minus the partner's share, in both
        // columns.
        EXPECT_EQ(figure("clKind1Verk" + K), e1[vvNalatenschap].get() - e1[vvErfdeelPartner].get());
        EXPECT_EQ(figure("clHuwVKind1Verk" + K), e0[vvNalatenschap].get() - e0[vvErfdeelPartner].get());
        EXPECT_EQ(text(("lKind2Marg" + K).c_str()), IntToText(e1[vvHoogsteTariefKindOvl2].get()) + "%");
        // The main column shows the estate including the fictitious part, while the other column
        // shows the plain estate.
        EXPECT_EQ(figure("clTot1Verk" + K), e1[vvNalatenschapMetFictief].get());
        EXPECT_EQ(figure("clHuwVTot1Verk" + K), e0[vvNalatenschap].get());
        EXPECT_EQ(figure("clKind2Verk" + K), e1[vvKinderenOvl2].get());
        EXPECT_EQ(figure("clTot" + K), e1[vvBelastingTotaal].get());
        EXPECT_EQ(figure("clHuwVTotMetOpr" + K), e0[vvTotaalMetOprenting].get());
        EXPECT_EQ(text(("lOorspBez" + K).c_str()),
                  Trim(FormatFloatComma(e1[vvPercentageTotaal].get() / 100.0L, 3, 2)) + "%");
        EXPECT_EQ(figure("clTotSch" + G + "11"), expected.Getallen[getal::TotaalSchenkingen].get());
        EXPECT_EQ(figure("clTotSch" + G + "22"), expected.Getallen[getal::TotaalSchenkbelasting].get());
        EXPECT_EQ(figure("clInter" + G + "1"), expected.Getallen[getal::TotaalIntering].get());
        EXPECT_TRUE(shown(("lbInter" + G + "1").c_str()));
        EXPECT_TRUE(shown(("clHuwVEchtVerk" + K).c_str()));
        // Only pages 1, 3 and 4 have a nominal claim; page 1's label name begins with a capital C.
        if (k == 1 || k == 3 || k == 4) {
            EXPECT_EQ(figure((k == 1 ? "ClNomVord" : "clNomVord") + K), e1[vvVorderingNominaal].get());
        }
    }
    // Checked after the loop, on the last page reached (page kForms).
    EXPECT_EQ(figure("clBlootEigen"), expected.Getallen[getal::BlootEigendomVorm7G].get());
    EXPECT_EQ(figure("clHuwVBlootEigen"), expected.Getallen[getal::BlootEigendomVorm7H].get());
    grab("vorm7");
    gotoPage(1);
    grab("vorm1");
    gotoPage(0);
    grab("varianten");
}

// Without private assets under the agreement only the main column shows; without gifts no gift rows.
TEST_F(TestamentPageTest, ColumnGroupsFollowTheCase)
{
    family(false);
    open();
    // Putting the parents' amounts in the ...Prive groups leaves no second column, so its grid and
    // labels on page 0 and page 1 stay hidden.
    EXPECT_EQ(HuwVoorwaardenKolom, 0);
    for (const char* name : {"kgSuc2", "lblHuwVoorw", "lblOphefHuwVoorw", "lbValuta2", "lHuwvInP0"})
        EXPECT_FALSE(shown(name)) << name;
    EXPECT_TRUE(shown("kgSuc1"));
    EXPECT_EQ(text("lbValuta1"), "in euro");
    grab("varianten_zonder");
    gotoPage(1);
    for (const char* name :
         {"lHuwV1", "clHuwVEchtVerk1", "lHuwVOorspBez1", "LbTotSch2", "clTotSch211", "lbInter21", "clInter21"})
        EXPECT_FALSE(shown(name)) << name;
    EXPECT_TRUE(shown("clEchtVerk1"));

    // Gifts: the gift row of the main column, never "Intering" without the other column.
    gotoPage(0);
    // With gifts in a single-column case, the row with suffix "12" appears, while the "21" row and
    // the consumption row stay hidden.
    type("kgTussen", QStringLiteral("5000"));
    gotoPage(1);
    EXPECT_TRUE(shown("LbTotSch2"));
    EXPECT_TRUE(shown("clTotSch212"));
    EXPECT_FALSE(shown("lbInter21"));
    EXPECT_FALSE(shown("clTotSch221"));
    EXPECT_EQ(boxes.Count(), 0);
}

// The bindings of page 0 in their order (which is also the Tab order): the inputs, the radio group, the results.
TEST_F(TestamentPageTest, BindingOrderOfTheVariantenPage)
{
    family();
    open();
    std::vector<int> items;
    // ItemOffset gives each grid's place in the bindings; the radio group's ItemNr fits in the
    // same sequence. Strictly rising values prove the order, and kgTweedeNa comes right after
    // kgWieEerst.
    for (const char* name : {"kgWieEerst", "kgTweedeNa", "KGwettelijkeRente", "kgRentePer", "kgEnkelSamenrente",
                             "kgDeelLangstLev", "kgOprentP", "kgTussen", "kgErfbelDoorKinderen", "kgBedragAfvul"})
        items.push_back(find<TKolomGrid>(name)->ItemOffset());
    items.push_back(find<TVynRadioGroup>("rgOptimalisatie")->ItemNr());
    items.push_back(find<TKolomGrid>("kgSuc1")->ItemOffset());
    items.push_back(find<TKolomGrid>("kgSuc2")->ItemOffset());
    for (std::size_t i = 1; i < items.size(); ++i)
        EXPECT_LT(items[i - 1], items[i]) << i;
    EXPECT_EQ(items[1], items[0] + 1);

    // Tab runs in that order, whatever the place of the controls on the page.
    auto* first = find<TKolomGrid>("kgWieEerst");
    first->setFocus();
    settle();
    // Tab from kgWieEerst visits the next four grids in binding order. HasGridFocus checks the
    // grid itself, not just a child.
    for (const char* next : {"kgTweedeNa", "KGwettelijkeRente", "kgRentePer", "kgEnkelSamenrente"}) {
        key(Qt::Key_Tab);
        EXPECT_TRUE(find<TKolomGrid>(next)->HasGridFocus()) << next;
    }
}

// Every page fits the page area of 660 x 426 pixels at 96 ppi, with both columns, the gift rows and a full case.
TEST_F(TestamentPageTest, EveryPageFitsThePageArea)
{
    family();
    Getallen[getal::SchenkingPerKind] = 3000;
    open();
    // The page form has the page area's size. Each visible widget with a nonzero width on the
    // current notebook page is mapped to form coordinates and must lie inside it.
    EXPECT_EQ(form->size(), QSize(660, 426));
    for (int p = 0; p <= 8; ++p) {
        SCOPED_TRACE(p);
        gotoPage(p);
        for (QWidget* w : form->Notebook->currentWidget()->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(form) || w->width() == 0)
                continue;
            const QRect r(w->mapTo(form, QPoint(0, 0)), w->size());
            EXPECT_TRUE(QRect(0, 0, 660, 426).contains(r)) << w->objectName().toStdString() << " at " << r.x() << ","
                                                           << r.y() << " " << r.width() << "x" << r.height();
        }
    }
}

TEST_F(TestamentPageTest, HeadersOfTheSharePages)
{
    family();
    open();
    // The decimal comma is accepted, and the stored percentage equals 33.333. Pages 4 and 6 both
    // print it with the comma in their headers.
    type("kgDeelLangstLev", QStringLiteral("33,333"));
    EXPECT_EQ(static_cast<double>(DeelLangstlevendePerc), 33.333);
    gotoPage(4);
    EXPECT_EQ(text("lbOuderlBoedelverd"), "Testament   Ouderlijke boedelverdeling (2/2) met 33,333% van erfenis");
    grab("vorm4");
    gotoPage(6);
    EXPECT_EQ(text("lbVruchtgebruik"), "Testament   Vruchtgebruik (2/2) met 33,333% in volle eigendom");
}

TEST_F(TestamentPageTest, ZeroResultsShowZero)
{
    // Only the dates are set: no assets and no children. Every total shows "0" and every
    // percentage "0,00".
    Str40[str40::GebDatumOuder1] = "01011955";
    Str40[str40::GebDatumOuder2] = "15031960";
    Str40[str40::Berekeningsdatum] = "01072022";
    open();
    auto* suc1 = find<TKolomGrid>("kgSuc1");
    for (int f = 0; f < 7; ++f) {
        EXPECT_EQ(Trim(suc1->Cells(0, f)), "0") << f;
        EXPECT_EQ(Trim(suc1->Cells(1, f)), "0,00") << f;
    }
}

TEST_F(TestamentPageTest, IkOpaPageByKeys)
{
    family();
    // Opens directly on page 8, without passing page 0's WieEerst check.
    open(8);
    type("kgBezitGrootouder", QStringLiteral("2000000"));
    type("kgGebDatKind", QStringLiteral("01011970"));
    type("kgGebDatEcht", QStringLiteral("01011972"));
    type("kgAantalKlein", QStringLiteral("3"));
    EXPECT_EQ(Getallen[getal::IkOpaBezitGrootouder].get(), 2000000);
    EXPECT_EQ(Str40[str40::GebDatumKind].str(), "01011970");
    EXPECT_EQ(Getallen[getal::IkOpaAantalKleinkinderen].get(), 3);
    const TMvarsData expected = fresh(Mvars);
    // Asserted nonzero, so the equalities below cannot pass merely because every figure is 0.
    ASSERT_GT(expected.Getallen[getal::IkOpaVerkrijgingKind].get(), 0);
    EXPECT_EQ(figure("clLeeftijdKind"), expected.Getallen[getal::IkOpaLeeftijdKind].get());
    EXPECT_EQ(figure("clLeeftijdEcht"), expected.Getallen[getal::IkOpaLeeftijdPartner].get());
    EXPECT_EQ(figure("clFactUitv"), expected.FactorUitvoeringsbesluit);
    EXPECT_EQ(figure("clVerkrKind"), expected.Getallen[getal::IkOpaVerkrijgingKind].get());
    EXPECT_EQ(figure("clVerkrKindR"), expected.Getallen[getal::IkOpaBelastingKind].get());
    EXPECT_EQ(figure("clContVord"), expected.Getallen[getal::IkOpaVerkrijgingKleinkind].get());
    EXPECT_EQ(figure("clContVordR"), expected.Getallen[getal::IkOpaBelastingKleinkind].get());
    EXPECT_EQ(figure("clSucKlein"), expected.Getallen[getal::IkOpaBelastingKleinkinderen].get());
    EXPECT_EQ(figure("clRechtOverlOuder"), expected.Getallen[getal::IkOpaBelastingTotaal].get());
    EXPECT_EQ(figure("clNomWPerK"), expected.Getallen[getal::IkOpaLegaatKleinkind].get());
    EXPECT_EQ(figure("clNomWK"), expected.Getallen[getal::IkOpaLegatenKleinkinderen].get());
    EXPECT_EQ(text("lVerkrKindM"), Trim(FormatFloatComma(expected.Getallen[getal::IkOpaTariefKind].get(), 3, 1)) + "%");
    // The grandchild's rate is divided by ten before formatting, unlike the child's rate on the
    // line above; both are shown with one decimal.
    EXPECT_EQ(text("lContVordM"),
              Trim(FormatFloatComma(expected.Getallen[getal::IkOpaTariefKleinkind].get() / 10.0L, 3, 1)) + "%");
    grab("ikopa");
    EXPECT_EQ(boxes.Count(), 0);
}

} // namespace
