// The program as a user meets it: the main window with the real Personalia and Bezit pages, driven by key events
// only. Two parents, two children and the assets of the three Bezit pages are typed in; the figures shown equal a
// fresh calculation of the same case; the case is saved, emptied and opened again from the recent files.
#include "app/mainwindow/tmMain.h"
#include "app/pages/TmBezit.h"
#include "base/FileUtils.h"
#include "base/StrTypes.h"
#include "base/clock.h"
#include "base/wtAlg32Settings.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalcForms.h"
#include "controls/KolSGrid32.h"
#include "controls/VynLabel.h"
#include "framework/VynPalette.h"
#include "platform/QtText.h"
#include "platform/ScreenInfo.h"
#include "platform/VynMessages.h"
#include "printing/core/TmAfdruk.h"
#include "programcase/ProgramCase.h"
#include "tests/app/AppTestSupport.h"
#include "tests/doubles/FakeFileDialogs.h"
#include "tests/doubles/FakeHelpViewer.h"
#include "tests/doubles/FakeMessageBox.h"
#include "tests/doubles/FakeShell.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/support/ProgramPrintingAccess.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The real main window; the test binary's own arguments are no document.
class EndToEndMain final : public TfTmMain
{
public:
    explicit EndToEndMain(const TwoPhaseKey& key) : TfTmMain(key, ProgramPrinting(), ProgramDocument())
    {
        CommandLineArguments.clear();
    }
};

using apptest::settle;

// The focused control; a grid's cell editor counts as its grid.
QWidget* focusedControl()
{
    QWidget* focus = QApplication::focusWidget();
    for (QWidget* w = focus; w != nullptr; w = w->parentWidget())
        if (dynamic_cast<IKolomGrid*>(w) != nullptr)
            return w;
    return focus;
}

std::string focusedName()
{
    QWidget* w = focusedControl();
    return w == nullptr ? std::string("-") : w->objectName().toStdString();
}

// What a label of the same make shows for a value: the figures on screen are compared as they are shown.
std::string asShownBy(const TCalcLabel* shown, const TWaardeRec& value)
{
    TCalcLabel twin;
    twin.SetHetType(shown->HetType());
    twin.SetMaxLength(shown->StoredMaxLength());
    twin.SetDecimalen(shown->Decimalen());
    twin.SetValutaDisp(shown->ValutaDisp());
    twin.SetValutaStr(shown->ValutaStr());
    twin.SetWaarde(value);
    return Trim(twin.Caption());
}

class EndToEndTest : public apptest::ProgramWindowTest
{
protected:
    EndToEndTest() { ClearCase(); }
    ~EndToEndTest() override
    {
        if (main != nullptr)
            DestroyTwoPhase(main);
        QCoreApplication::sendPostedEvents();
        ClearCase();
    }

    void start()
    {
        main = CreateTwoPhase<EndToEndMain>();
        main->BouwVyn();
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        settle();
    }

    std::string shown() const
    {
        TVynSubForm* f = main->CurrentPageForm();
        return f == nullptr ? std::string("-") : f->DisplayName() + "/" + f->CurrentPageName();
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target != nullptr ? target : main, key, modifiers);
        settle();
    }

    // Tab until the named control has the focus.
    void tabTo(const char* name)
    {
        for (int guard = 0; guard < 200 && focusedName() != name; ++guard)
            press(Qt::Key_Tab);
        ASSERT_EQ(focusedName(), name);
    }

    // Moves by keys to a cell of the focused grid (Tab and Shift+Tab for columns, Down and Up for rows), replaces
    // its text and leaves it with `leave`; `said` message boxes come of it.
    void typeInCell(int column, int row, const QString& text, Qt::Key leave = Qt::Key_Tab, int said = 0)
    {
        auto* grid = dynamic_cast<TKolomGrid*>(focusedControl());
        ASSERT_NE(grid, nullptr) << focusedName();
        const int gridRow = row + grid->FixedRows();
        for (int guard = 0; guard < 20 && grid->Current().X != column; ++guard)
            press(Qt::Key_Tab, grid->Current().X < column ? Qt::NoModifier : Qt::ShiftModifier);
        for (int guard = 0; guard < 20 && grid->Rij() != gridRow; ++guard)
            press(grid->Rij() < gridRow ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(grid->Rij(), gridRow);
        ASSERT_EQ(grid->Current().X, column);
        QLineEdit* editor = grid->InplaceEditor();
        ASSERT_TRUE(editor != nullptr && editor->hasFocus());
        // The cursor stands at the end of the cell's text (End would move the grid to another cell).
        for (int i = editor->text().size(); i > 0; --i)
            QTest::keyClick(editor, Qt::Key_Backspace);
        ASSERT_EQ(editor->text(), QString());
        QTest::keyClicks(editor, text);
        press(leave);
        if (said > 0)
            settle();
        ASSERT_EQ(boxes.Count(), said) << boxes.Texts().front() << " in " << focusedName() << " (" << column << ", "
                                       << row << ") typed " << text.toStdString();
        boxes.Clear();
    }

    // Tabs to the grid and types into its one cell.
    void typeInto(const char* grid, const QString& text)
    {
        tabTo(grid);
        typeInCell(0, 0, text);
    }

    // Tab until the focus is on the page form (after a menu, the focus may be anywhere in the window).
    void focusPage()
    {
        const auto onPage = [this] {
            QWidget* focus = QApplication::focusWidget();
            TVynSubForm* page = main->CurrentPageForm();
            return focus != nullptr && page != nullptr && page->isAncestorOf(focus);
        };
        for (int guard = 0; guard < 50 && !onPage(); ++guard)
            press(Qt::Key_Tab);
        ASSERT_TRUE(onPage()) << focusedName();
    }

    // PgDn or PgUp until the page is shown.
    void pageTo(const std::string& page, Qt::Key key)
    {
        focusPage();
        for (int guard = 0; guard < 12 && shown() != page; ++guard)
            press(key);
        ASSERT_EQ(shown(), page);
    }

    template <typename W = QWidget>
    W* control(const char* name) const
    {
        return apptest::FindChild<W>(main, name);
    }

    std::string labelText(const char* name) const
    {
        auto* label = control<TCalcLabel>(name);
        return label == nullptr ? std::string() : Trim(label->Caption());
    }

    // The figures of the pages, each as shown and as a fresh calculation of the same case shows it.
    struct Figures
    {
        std::map<std::string, std::string> shown;
        std::map<std::string, std::string> fresh;
    };
    Figures figures()
    {
        auto calc = std::make_unique<TMvarsData>(Mvars);
        RecalcCase(*calc, CurrentCalc(), ClaimRates::Derive);
        Figures f;
        const auto add = [&](const char* name, const TWaardeRec& value) {
            auto* label = control<TCalcLabel>(name);
            if (label == nullptr)
                return;
            f.shown[name] = Trim(label->Caption());
            f.fresh[name] = asShownBy(label, value);
        };
        pageTo("Personalia/Personen", Qt::Key_PageUp);
        add("clLeeftijdMan", TWaardeRec::OfInt(valInt, calc->LeeftijdOuder1));
        add("clLevensVerwMan", TWaardeRec::OfExt(valExt, calc->LevensverwachtingOuder1));
        add("clLeeftijdVrouw", TWaardeRec::OfInt(valInt, calc->LeeftijdOuder2));
        add("clLevensVerwVrouw", TWaardeRec::OfExt(valExt, calc->LevensverwachtingOuder2));
        if (auto* children = control<TKolomGrid>("kgGegevensKinderen")) {
            for (int r = 0; r < 2; ++r) {
                const std::string name = "kind" + std::to_string(r + 1);
                f.shown[name] = Trim(children->Cells(4, r + children->FixedRows()));
                f.fresh[name] = std::to_string(calc->Kinderen[r + 1].LeeftijdOvl1.get());
            }
        }
        const struct
        {
            const char* page;
            std::vector<std::pair<const char*, TWaardeRec>> labels;
        } bezit[] = {
            {"Bezit/Gezamenlijk vermogen",
             {{"clTotGez", TWaardeRec::OfInt(valInt, calc->Getallen[getal::WaardeGezamenlijk])},
              {"clWaardeOntwGez", TWaardeRec::OfExt(valExt, calc->GemWaardeOntwikkelingPerc)}}},
            {"Bezit/Vermogen ouder 1",
             {{"clTotM", TWaardeRec::OfInt(valInt, calc->OuderWaarden[ouder::Ouder1][ouderwaarde::WaardeGroep])},
              {"clPriveM", TWaardeRec::OfInt(valInt, calc->OuderWaarden[ouder::Ouder1][ouderwaarde::WaardePrive])},
              {"clWaardeOntwM", TWaardeRec::OfExt(valExt, calc->GemWaardeOntwikkelingPerc)}}},
            {"Bezit/Vermogen ouder 2",
             {{"clTotV", TWaardeRec::OfInt(valInt, calc->OuderWaarden[ouder::Ouder2][ouderwaarde::WaardeGroep])},
              {"clPriveV", TWaardeRec::OfInt(valInt, calc->OuderWaarden[ouder::Ouder2][ouderwaarde::WaardePrive])},
              {"clWaardeOntwV", TWaardeRec::OfExt(valExt, calc->GemWaardeOntwikkelingPerc)}}},
        };
        for (const auto& page : bezit) {
            pageTo(page.page, Qt::Key_PageDown);
            for (const auto& [name, value] : page.labels)
                add(name, value);
        }
        return f;
    }

    CaseTransaction caseGuard;
    EndToEndMain* main = nullptr;
};

} // namespace

TEST_F(EndToEndTest, TypedCaseShowsFreshFiguresSurvivesSaveNewAndReopen)
{
    start();
    ASSERT_EQ(shown(), "Personalia/Personen");
    ASSERT_EQ(boxes.Count(), 0) << boxes.Texts().front();

    // Two parents and two children, by Tab from the first cell of the page.
    typeInto("kgDatBerek", QStringLiteral("01012022"));
    typeInto("kgLvTabel", QStringLiteral("A"));
    typeInto("kgNaamMan", QStringLiteral("Jan"));
    typeInto("kgGeslachtP1", QStringLiteral("m"));
    typeInto("kgGebDatMan", QStringLiteral("15031955"));
    typeInto("kgNaamVrouw", QStringLiteral("Marie"));
    typeInto("kgGeslachtP2", QStringLiteral("v"));
    typeInto("kgGebDatVrouw", QStringLiteral("02061958"));
    tabTo("kgGegevensKinderen");
    const struct
    {
        const char* erftVan;
        const char* naam;
        const char* geboren;
        const char* kinderen;
    } children[] = {{"0", "Piet", "01011985", "2"}, {"0", "Klaas", "10101988", "0"}};
    for (int r = 0; r < 2; ++r) {
        const auto& c = children[r];
        typeInCell(1, r, QString::fromLatin1(c.naam));
        typeInCell(2, r, QString::fromLatin1(c.geboren));
        typeInCell(0, r, QString::fromLatin1(c.erftVan));
        // Down, not Tab: Tab from the last column into the next row leaves the editor on the old cell.
        typeInCell(3, r, QString::fromLatin1(c.kinderen), Qt::Key_Down);
    }
    EXPECT_EQ(Str40[str40::NaamOuder1].str(), "Jan");
    EXPECT_EQ(Str40[str40::GebDatumOuder2].str(), "02061958");
    EXPECT_EQ(Kinderen[2].Naam.str(), "Klaas");

    // The assets of the three Bezit pages, reached with PgDn.
    struct Asset
    {
        const char* page;
        const char* grid;
        int row; // 0..11
        const char* value;
        const char* growth;
        bool reset = false; // a growth the program sets to 0, and says so
    };
    const Asset assets[] = {
        {"Bezit/Gezamenlijk vermogen", "kgWaardeGez", 4, "300000", "2"},
        {"Bezit/Gezamenlijk vermogen", "kgWaardeGez", 8, "50000", "0"},
        {"Bezit/Gezamenlijk vermogen", "kgWaardeGez", 10, "100000", "30"},
        {"Bezit/Vermogen ouder 1", "kgWaardeM", 7, "80000", "5"},
        {"Bezit/Vermogen ouder 1", "kgMPrive", 8, "20000", "1,5"},
        {"Bezit/Vermogen ouder 2", "kgWaardeV", 9, "10000", "30", true},
        {"Bezit/Vermogen ouder 2", "kgVPrive", 5, "40000", "3"},
    };
    for (const Asset& a : assets) {
        pageTo(a.page, Qt::Key_PageDown);
        tabTo(a.grid);
        typeInCell(0, a.row, QString::fromLatin1(a.value));
        typeInCell(1, a.row, QString::fromLatin1(a.growth), Qt::Key_Tab, a.reset ? 1 : 0);
    }
    // Above 25 on a row of rows 4 to 10 is no growth; on the mortgage it stays.
    EXPECT_EQ(Bezit[3][10].Groei.get(), 0);
    EXPECT_EQ(Bezit[1][11].Groei.get(), 30);

    const Figures typed = figures();
    // With ZORPA_SCREENSHOT_DIR set, the window on the last Bezit page is saved there.
    if (const QString folder = qEnvironmentVariable("ZORPA_SCREENSHOT_DIR"); !folder.isEmpty())
        main->grab().save(folder + QStringLiteral("/eindtest_bezit.png"));
    EXPECT_EQ(typed.shown, typed.fresh);
    EXPECT_EQ(typed.shown.at("clTotGez"), "250.000");
    EXPECT_EQ(typed.shown.at("clPriveV"), "40.000");
    EXPECT_EQ(typed.shown.at("clLeeftijdMan"), "66");
    // Growth, the always-private groups counted: (300.000 x 1,02 + 50.000 - 100.000 x 1,30 + 84.000 + 20.000 x 1,015
    // + 10.000 + 40.000 x 1,03) / 400.000 - 1.
    EXPECT_EQ(typed.shown.at("clWaardeOntwV"), "-4,62%");
    EXPECT_EQ(typed.shown.size(), 14u);

    // Ctrl+S saves through the save dialog.
    dialogs.Fake().answers.push_back(docs() + "Jansen.S22V");
    press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs.Fake().saveRequests.size(), 1u);
    EXPECT_EQ(WindowData().CurrentDocument(), docs() + "Jansen");
    EXPECT_TRUE(FileExists(docs() + "Jansen.S22V"));
    EXPECT_FALSE(DocumentModified);

    // "&Nieuw" (Ctrl+N) empties the pages.
    press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(WindowData().CurrentDocument(), "");
    EXPECT_EQ(Str40[str40::NaamOuder1].str(), "");
    EXPECT_EQ(Bezit[1][5].Waarde.get(), 0);
    pageTo("Personalia/Personen", Qt::Key_PageUp);
    EXPECT_EQ(Trim(control<TKolomGrid>("kgNaamMan")->Cells(0, 0)), "");

    // The recent-file item reopens the case with the same figures: Alt+B opens "&Bestand", "1" the first file.
    QTest::keyClick(main, Qt::Key_B, Qt::AltModifier);
    auto* fileMenu = main->findChild<QMenu*>(QStringLiteral("mBestand"));
    ASSERT_NE(fileMenu, nullptr);
    QTRY_VERIFY(fileMenu->isVisible());
    QTest::keyClick(fileMenu, Qt::Key_1);
    settle();
    // The closed menu leaves the offscreen window inactive; a window manager gives it back.
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    settle();
    EXPECT_EQ(WindowData().CurrentDocument(), docs() + "Jansen");
    EXPECT_EQ(shown(), "Personalia/Personen");
    EXPECT_EQ(Trim(control<TKolomGrid>("kgNaamMan")->Cells(0, 0)), "Jan");
    const Figures reopened = figures();
    EXPECT_EQ(reopened.shown, typed.shown);
    EXPECT_EQ(reopened.shown, reopened.fresh);
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();

    // The Testament and Scenarios pages of the reopened case, their chart buttons connected.
    main->GotoPagePath("\\Testament\\Varianten en totaal");
    settle();
    typeInto("kgWieEerst", QStringLiteral("1"));
    EXPECT_TRUE(control<QWidget>("spbGrafiek")->isEnabled());
    // A chart button opens its chart over the main window.
    const auto chartOf = [&](const char* button) {
        std::string opened = "-";
        QTimer::singleShot(0, [&opened] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr)
                return;
            opened = modal->metaObject()->className();
            QTimer::singleShot(0, modal, [modal] { modal->close(); });
        });
        QTest::mouseClick(control<QWidget>(button), Qt::LeftButton);
        settle();
        return opened;
    };
    EXPECT_EQ(chartOf("spbGrafiek"), "TfrmGrafiek");
    if (const QString folder = qEnvironmentVariable("ZORPA_SCREENSHOT_DIR"); !folder.isEmpty())
        main->grab().save(folder + QStringLiteral("/eindtest_testament.png"));
    main->GotoPagePath("\\Scenarios\\Resultaten");
    settle();
    EXPECT_EQ(shown(), "Scenarios/Resultaten");
    EXPECT_EQ(chartOf("SpecBtn8"), "TfrmStaafDiagramOvl1Ovl2enOvl12");
    if (const QString folder = qEnvironmentVariable("ZORPA_SCREENSHOT_DIR"); !folder.isEmpty())
        main->grab().save(folder + QStringLiteral("/eindtest_scenarios.png"));
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
}
