// The program's start leaves every form but the first page's for after the first paint, and each form's hidden
// tabs for their first visit. Whatever the user reaches straight after start (contents entry, tab, bookmark path,
// warnings link, text search) must work as in a window that built every form at once.

#include "app/feed/VynUpdate.h"
#include "app/feed/VynUpdateDlg.h"
#include "app/mainwindow/AppStart.h"
#include "app/mainwindow/tmMain.h"
#include "controls/KolSGrid32.h"
#include "framework/NbTabset.h"
#include "framework/VynTree.h"
#include "framework/VynTreeView.h"
#include "gui/GridContract.h"
#include "gui/ProgramState.h"
#include "platform/ScreenInfo.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/ProgramPrintingAccess.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

struct TocLine
{
    std::string caption;
    int level = 0;
    int page = 0;
    int form = 0;
    bool operator==(const TocLine&) const = default;
};

class DeferredPagesTest : public apptest::ProgramWindowTest
{
protected:
    DeferredPagesTest() { ClearCase(); }
    ~DeferredPagesTest() override
    {
        window.reset();
        QCoreApplication::sendPostedEvents();
        ClearCase();
    }

    TfTmMain& start(bool deferred)
    {
        window.reset();
        QCoreApplication::sendPostedEvents();
        if (deferred) {
            window = CreateMainWindow(ProgramPrinting(), ProgramDocument());
        } else {
            window.reset(CreateTwoPhase<TfTmMain>(ProgramPrinting(), ProgramDocument()));
            static_cast<TfTmMain*>(window.get())->BouwVyn();
        }
        apptest::SetTwoParents("n");
        return *static_cast<TfTmMain*>(window.get());
    }

    static std::vector<TocLine> toc(TfTmMain& m)
    {
        std::vector<TocLine> lines;
        for (int i = 0; i < m.TocCount(); ++i) {
            const TTocRec* e = m.TocEntry(i);
            lines.push_back({e->Caption, e->Level, e->Page, e->PageFormIndex});
        }
        return lines;
    }

    // The tree's rows as "<depth>:<caption>", depth first.
    static std::vector<std::string> treeRows(TfTmMain& m)
    {
        std::vector<std::string> rows;
        const auto walk = [&rows](const auto& self, const TVynTreeNode* node, int depth) -> void {
            for (; node != nullptr; node = node->NextSibling) {
                rows.push_back(std::to_string(depth) + ":" + node->Caption);
                self(self, node->FirstChild, depth + 1);
            }
        };
        walk(walk, m.TreeView()->Items().Root, 0);
        return rows;
    }

    static std::vector<std::string> created(TfTmMain& m)
    {
        std::vector<std::string> names;
        for (const auto& [name, form] : m.CreatedPageForms())
            names.push_back(name);
        return names;
    }

    static std::vector<std::string> tabs(TfTmMain& m)
    {
        std::vector<std::string> texts;
        ITabStrip* strip = m.TabStrip();
        for (int i = 0; strip != nullptr && i < strip->TabCount(); ++i)
            texts.push_back(strip->TabText(i));
        return texts;
    }

    std::unique_ptr<QMainWindow> window;
};

TEST_F(DeferredPagesTest, TheContentsAreCompleteBeforeTheLateFormsAreBuilt)
{
    const std::vector<TocLine> eager = toc(start(false));
    const std::vector<std::string> eagerTree = treeRows(*static_cast<TfTmMain*>(window.get()));
    TfTmMain& m = start(true);
    EXPECT_EQ(created(m), (std::vector<std::string>{"Personalia"}));
    EXPECT_EQ(toc(m), eager);
    EXPECT_EQ(treeRows(m), eagerTree);
}

TEST_F(DeferredPagesTest, EveryContentsEntryReachedFirstShowsItsPageAndTabs)
{
    // What the eager window shows for each entry: the page and the tabs.
    std::vector<std::pair<std::string, std::vector<std::string>>> expected;
    {
        TfTmMain& eager = start(false);
        for (int i = 0; i < eager.TocCount(); ++i) {
            eager.GotoTocNr(i);
            expected.emplace_back(apptest::ShownPage(eager), tabs(eager));
        }
    }
    for (int i = 0; i < static_cast<int>(expected.size()); ++i) {
        TfTmMain& m = start(true);
        SCOPED_TRACE(m.TocEntry(i)->Caption);
        const std::string before = apptest::ShownPage(m);
        m.GotoTocNr(i);
        EXPECT_EQ(apptest::ShownPage(m), expected[static_cast<std::size_t>(i)].first);
        // The start page's tabs were filled before the test typed its case; a page left and reached fills them.
        if (apptest::ShownPage(m) != before) {
            EXPECT_EQ(tabs(m), expected[static_cast<std::size_t>(i)].second);
        }
        // Forms come in registry order, whichever was asked for first.
        const std::vector<std::string> names = created(m);
        const std::vector<std::string> order{"Personalia", "Bezit", "Testament", "Scenarios"};
        EXPECT_TRUE(std::equal(names.begin(), names.end(), order.begin()));
    }
}

TEST_F(DeferredPagesTest, ABookmarkPathAndAWarningsLinkReachALateForm)
{
    TfTmMain& m = start(true);
    m.GotoPagePath("\\Scenarios\\" + m.TocEntry(m.TocCount() - 1)->Caption);
    EXPECT_EQ(m.CurrentPageForm()->DisplayName(), "Scenarios");

    TfTmMain& again = start(true);
    again.GotoTocSubstring("Vruchtgebruik %");
    EXPECT_EQ(apptest::ShownPage(again), "Testament/" + again.CurrentPageForm()->CurrentPageName());
    EXPECT_EQ(again.CurrentPageForm()->DisplayName(), "Testament");
}

TEST_F(DeferredPagesTest, TheLateFormsAreBuiltAfterTheFirstPaintWithTheLookOfTheOthers)
{
    TfTmMain& m = start(true);
    m.show();
    QTRY_VERIFY(m.AllPageFormsCreated());
    TVynSubForm* first = m.FindCreatedPageForm("Personalia");
    for (const char* name : {"Bezit", "Testament", "Scenarios"}) {
        SCOPED_TRACE(name);
        TVynSubForm* late = m.FindCreatedPageForm(name);
        ASSERT_NE(late, nullptr);
        EXPECT_EQ(late->geometry(), first->geometry());
        EXPECT_EQ(late->palette().color(QPalette::Window), first->palette().color(QPalette::Window));
        EXPECT_EQ(late->font(), first->font());
    }
}

// Counts the changes of font that reach the widget of one name.
class FontChanges final : public QObject
{
public:
    explicit FontChanges(QString name) : m_name(std::move(name)) { qApp->installEventFilter(this); }
    ~FontChanges() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FontChange && watched->objectName() == m_name)
            ++count;
        return false;
    }

private:
    QString m_name;
};

TEST_F(DeferredPagesTest, TheFirstPageIsBuiltInTheWindowsFontAndNotMeasuredAgainByTheStart)
{
    // The settings hold the default font: the page that was built in it gets no other.
    const FontChanges changes(QStringLiteral("Personalia"));
    TfTmMain& m = start(true);
    ASSERT_NE(m.FindCreatedPageForm("Personalia"), nullptr);
    EXPECT_EQ(m.FindCreatedPageForm("Personalia")->font(), m.font());
    EXPECT_EQ(changes.count, 0);
}

// The named controls of a form with their fonts, sorted.
std::vector<std::string> namedControls(TfTmMain& m, const char* form)
{
    std::vector<std::string> names;
    for (const QWidget* w : m.FindCreatedPageForm(form)->findChildren<QWidget*>())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QStringLiteral("BorderOf")))
            names.push_back(w->objectName().toStdString() + " " + w->font().key().toStdString());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(DeferredPagesTest, HiddenTabsAreBuiltAtTheirFirstVisitAsAnEagerWindowBuildsThem)
{
    const std::array<const char*, 3> forms = {"Personalia", "Testament", "Scenarios"};
    std::map<std::string, std::vector<std::string>> eager;
    {
        TfTmMain& e = start(false);
        for (const char* form : forms)
            eager[form] = namedControls(e, form);
    }
    const auto control = [](TfTmMain& m, const char* form, const char* name) {
        return m.FindCreatedPageForm(form)->findChild<QWidget*>(QString::fromLatin1(name));
    };

    // Neither the first paint nor the idle build after it builds a tab that was not shown.
    TfTmMain& painted = start(true);
    EXPECT_FALSE(painted.AllPageFormsCreated());
    painted.show();
    QTRY_VERIFY(painted.AllPageFormsCreated());
    EXPECT_EQ(control(painted, "Personalia", "kgPensioenLijfrV"), nullptr);
    EXPECT_EQ(control(painted, "Testament", "kgBezitGrootouder"), nullptr);
    EXPECT_EQ(control(painted, "Scenarios", "kgResultaten"), nullptr);
    EXPECT_NE(control(painted, "Scenarios", "kgDatBerek"), nullptr);

    // A tab entered is built then, and only that one.
    painted.GotoPagePath("\\Scenarios\\" + painted.TocEntry(painted.TocCount() - 1)->Caption);
    ASSERT_EQ(apptest::ShownPage(painted), "Scenarios/Resultaten");
    EXPECT_NE(control(painted, "Scenarios", "kgResultaten"), nullptr);
    EXPECT_EQ(control(painted, "Scenarios", "kgVoorOvl1_Oms1"), nullptr);

    // What the text search reads: every form whole, in the fonts of an eager build.
    painted.EnsureAllPageForms();
    for (const char* form : forms) {
        SCOPED_TRACE(form);
        EXPECT_EQ(namedControls(painted, form), eager[form]);
    }

    // Entered before the window built it: built then, and read-only as the form is.
    TfTmMain& entered = start(true);
    TVynSubForm* personalia = entered.FindCreatedPageForm("Personalia");
    personalia->ReadOnly = true;
    entered.GotoTocSubstring("Verwachtingen ouder 2");
    ASSERT_EQ(apptest::ShownPage(entered), "Personalia/Verwachtingen ouder 2");
    auto* pension = personalia->findChild<TKolomGrid*>(QStringLiteral("kgPensioenLijfrV"));
    ASSERT_NE(pension, nullptr);
    EXPECT_TRUE(pension->isVisibleTo(personalia));
    EXPECT_TRUE(pension->FormReadOnly());
    // The other hidden tab waits for its own visit.
    EXPECT_EQ(personalia->findChild<QWidget*>(QStringLiteral("kgPensioenLijfrM")), nullptr);
}

TEST_F(DeferredPagesTest, TabOnATabBuiltAtItsFirstVisitWalksAsInAnEagerWindow)
{
    // The focused control's name, a grid's cell editor counting as its grid, after each of a row of Tab keys.
    const auto walk = [](TfTmMain& m, const std::string& path) {
        m.show();
        m.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m));
        m.GotoPagePath(path);
        apptest::settle();
        EXPECT_GT(m.CurrentPageForm()->PagNr, 0) << apptest::ShownPage(m);
        std::vector<std::string> names{apptest::ShownPage(m)};
        for (int key = 0; key < 14; ++key) {
            QWidget* focus = QApplication::focusWidget();
            for (QWidget* w = focus; w != nullptr; w = w->parentWidget())
                if (dynamic_cast<IKolomGrid*>(w) != nullptr)
                    focus = w;
            names.push_back(focus != nullptr ? focus->objectName().toStdString() : "-");
            QTest::keyClick(focus != nullptr ? focus : &m, Qt::Key_Tab);
            apptest::settle();
        }
        return names;
    };
    for (const char* path : {"\\Scenarios\\Eerste overlijden", "\\Testament\\Ik-opa-testament"}) {
        SCOPED_TRACE(path);
        const std::vector<std::string> eager = walk(start(false), path);
        EXPECT_EQ(walk(start(true), path), eager);
        EXPECT_GT(std::set<std::string>(eager.begin(), eager.end()).size(), 3u);
    }
}

TEST_F(DeferredPagesTest, OnASmallScreenATabBuiltAtItsFirstVisitIsScaledAsTheRestOfItsForm)
{
    ScopedScreenInfo small{{640, 480, 96}};
    ScopedOverride<std::uint8_t> screenClass{ScreenClass};
    ScreenClass = 0;
    const auto results = [](TfTmMain& m) {
        m.GotoPagePath("\\Scenarios\\" + m.TocEntry(m.TocCount() - 1)->Caption);
        auto* grid = m.FindCreatedPageForm("Scenarios")->findChild<TKolomGrid*>(QStringLiteral("kgResultaten"));
        return grid != nullptr ? std::pair{grid->DefaultRowHeight(), grid->font().pointSize()} : std::pair{0, 0};
    };
    const std::pair<int, int> eager = results(start(false));
    EXPECT_EQ(eager, (std::pair{15, 8}));
    EXPECT_EQ(results(start(true)), eager);
}

} // namespace

TEST_F(DeferredPagesTest, TheUpdateAndBookmarkDialogsAreMadeAtTheirFirstUseNotAtTheStart)
{
    TfTmMain& m = start(true);
    EXPECT_EQ(m.BookmarkDialog(), nullptr);
    EXPECT_TRUE(m.findChildren<TDlgUpdate*>().isEmpty());
    // The menu's update check still shows its dialog over the window.
    QString title;
    QTimer::singleShot(0, &m, [&title] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            title = modal->windowTitle();
            modal->close();
        }
    });
    m.Action("Onlineupdatecheck1")->trigger();
    EXPECT_EQ(title, QStringLiteral("Online updatecheck"));
    EXPECT_EQ(m.findChildren<TDlgUpdate*>().size(), 1);
    m.Action("Addbookmark1")->trigger();
    ASSERT_NE(m.BookmarkDialog(), nullptr);
    EXPECT_TRUE(m.BookmarkDialog()->isVisible());
    m.BookmarkDialog()->hide();
}
