// The real main window with a realistic case at the two screen sizes an adviser uses: every page is reached
// from the contents tree and photographed (/tmp/look_screens/), the tree marks the page on screen, the page
// can always be seen whole (scrolled when the window is narrow), and the window's extra width is the page's.

#include "app/charts/ScenarioCharts.h"
#include "app/charts/TfrmGrafiek.h"
#include "app/mainwindow/tmMain.h"
#include "framework/VynSubForm.h"
#include "framework/VynTreeView.h"
#include "gui/ProgramState.h"
#include "platform/TwoPhase.h"
#include "programcase/ProgramCase.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/ProgramPrintingAccess.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <cctype>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The window is the program's main window, with the test run's command-line arguments cleared so
// it starts without them.
class LookMain final : public TfTmMain
{
public:
    explicit LookMain(const TwoPhaseKey& key) : TfTmMain(key, ProgramPrinting(), ProgramDocument())
    {
        CommandLineArguments.clear();
    }
};

// Each character that is not a letter or digit becomes '_', so "\Bezit\Gezamenlijk vermogen"
// becomes "_Bezit_Gezamenlijk_vermogen". The cast to unsigned char keeps std::isalnum defined for
// bytes above 127.
std::string fileNameOf(std::string text)
{
    for (char& c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return text;
}

class LookScreensTest : public apptest::ProgramWindowTest
{
protected:
    LookScreensTest() { fs::create_directories(folder); }
    // After the window is destroyed, posted events are flushed so deferred deletions run before
    // the next test starts.
    ~LookScreensTest() override
    {
        if (main != nullptr)
            DestroyTwoPhase(main);
        QCoreApplication::sendPostedEvents();
    }

    // The window is built, shown and waited for until active. Then the realistic case is copied
    // into the documents folder as Familie.S22V and opened.
    void start()
    {
        main = CreateTwoPhase<LookMain>();
        main->BouwVyn();
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        apptest::settle();
        const fs::path source = ZORPA_REALISTIC_CASE;
        const fs::path file = fs::path(docs()) / "Familie.S22V";
        // Overwriting lets a copy left by an earlier test stay in place without copy_file
        // throwing.
        fs::copy_file(source, file, fs::copy_options::overwrite_existing);
        main->OpenCaseFile(file.string());
        apptest::settle();
    }

    // The page paths of the contents, in the tree's order.
    std::vector<std::string> pagePaths() const
    {
        std::vector<std::string> paths;
        TVynTree& tree = main->TreeView()->Items();
        // The walk covers the tree and keeps only nodes whose Key is set. The callback returns
        // true for every node.
        tree.ForEach(nullptr, true, 0,
                     [&](TVynTreeNode*& node, int) {
                         if (!node->Key.empty())
                             paths.push_back(node->Key);
                         return true;
                     },
                     {});
        return paths;
    }

    // With no widget given, the whole main window is photographed; the picture goes to
    // folder/name.png.
    void save(const std::string& name, QWidget* widget = nullptr)
    {
        (widget != nullptr ? widget : main)->grab().save(QString::fromStdString((folder / (name + ".png")).string()));
    }

    fs::path folder = fs::temp_directory_path() / "look_screens";
    LookMain* main = nullptr;
};

} // namespace

TEST_F(LookScreensTest, EveryPageAtBothScreenSizesIsMarkedInTheTreeAndCanBeSeenWhole)
{
    start();
    // The streamed text is only evaluated when the assertion fails, and then at least one box
    // exists, so front() is valid.
    ASSERT_EQ(boxes.Count(), 0) << boxes.Texts().front();
    const std::vector<std::string> paths = pagePaths();
    ASSERT_GE(paths.size(), 10u);
    auto* scroll = main->findChild<QScrollArea*>(QStringLiteral("pSubFormsScroll"));
    ASSERT_NE(scroll, nullptr);
    // The value -1 means not measured yet. The tree width taken at 1280x1024 must hold unchanged
    // at 1024x768.
    int treeWidth = -1;
    for (const QSize size : {QSize(1280, 1024), QSize(1024, 768)}) {
        const std::string prefix = std::to_string(size.width()) + "x" + std::to_string(size.height());
        main->resize(size);
        apptest::settle();
        // The tree keeps its width; the rest is the page area's.
        if (treeWidth < 0)
            treeWidth = main->TreeView()->width();
        EXPECT_EQ(main->TreeView()->width(), treeWidth);
        // right() is x + width - 1, so this checks that the page area reaches the central widget's
        // right edge.
        EXPECT_EQ(scroll->geometry().right(), main->centralWidget()->width() - 1);
        int n = 0;
        for (const std::string& path : paths) {
            SCOPED_TRACE(prefix + " " + path);
            main->GotoTocPath(path);
            apptest::settle();
            // The tree's marker is on the page on screen.
            ASSERT_NE(main->TreeView()->Selected(), nullptr);
            EXPECT_EQ(main->TreeView()->Selected()->Key, path);
            // Whole on screen, or reachable by the scroll bar.
            const QWidget* page = main->CurrentPageForm();
            ASSERT_NE(page, nullptr);
            const int room = scroll->viewport()->width();
            // Either the page fits the viewport, or the scroll range covers the excess. For
            // example, a 900-pixel page in a 760-pixel viewport needs a maximum of at least 140.
            EXPECT_TRUE(page->width() <= room || scroll->horizontalScrollBar()->maximum() >= page->width() - room);
            // Names look like "1280x1024_03_<path>". The numbers are padded below 10 so the files
            // sort in the tree's order.
            save(prefix + "_" + (n < 10 ? "0" : "") + std::to_string(n) + "_" + fileNameOf(path));
            ++n;
        }
    }
    // Paging with the buttons below moves the marker along.
    main->GotoTocPath(paths.front());
    apptest::settle();
    auto* next = main->findChild<QToolButton*>(QStringLiteral("spbVolgendePagina"));
    ASSERT_NE(next, nullptr);
    for (int i = 0; i < 4; ++i) {
        QTest::mouseClick(next, Qt::LeftButton);
        apptest::settle();
        const TVynSubForm* page = main->CurrentPageForm();
        ASSERT_NE(main->TreeView()->Selected(), nullptr);
        // The expected key is built in the tree's own shape, a backslash before both the section
        // name and the page name.
        EXPECT_EQ(main->TreeView()->Selected()->Key, "\\" + page->DisplayName() + "\\" + page->CurrentPageName());
        save("paged_" + std::to_string(i));
    }
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
}

TEST_F(LookScreensTest, ANarrowWindowScrollsThePageAndAWideTreeLeavesItWhole)
{
    start();
    // At 700 pixels the page cannot fit beside the tree, so a horizontal scroll range must appear.
    main->resize(700, 600);
    apptest::settle();
    auto* scroll = main->findChild<QScrollArea*>(QStringLiteral("pSubFormsScroll"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0);
    save("narrow_700");
    // Maximised: the tree takes no more than its captions need, the page is whole.
    main->showMaximized();
    apptest::settle();
    const int tree = main->TreeView()->width();
    // Maximised, the tree may grow to at most 260 pixels while the page shows whole.
    EXPECT_LE(tree, 260);
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
    // A tree widened far in the maximised window: the page scrolls instead of being cut.
    main->SetTreeWidth(700);
    apptest::settle();
    EXPECT_EQ(main->TreeView()->width(), 700);
    EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0);
    save("maximised_wide_tree");
    main->showNormal();
}

TEST_F(LookScreensTest, TheChartsOfTheCase)
{
    start();
    main->GotoTocPath(pagePaths().back());
    apptest::settle();
    // Each chart is shown and photographed at two sizes, then hidden and destroyed. Settling after
    // each step lets the chart close before the next one opens.
    const auto shoot = [this](TChartDlgForm* chart, const std::string& name) {
        chart->StartedCorrectly = true;
        chart->show();
        apptest::settle();
        for (const QSize size : {QSize(900, 600), QSize(760, 520)}) {
            chart->resize(size);
            apptest::settle();
            save("chart_" + name + "_" + std::to_string(size.width()), chart);
        }
        chart->hide();
        DestroyTwoPhase(chart);
        apptest::settle();
    };
    shoot(CreateTwoPhase<TfrmGrafiek>(main, ProgramDocument()), "testamentvormen");
    shoot(CreateTwoPhase<TfrmStaafDiagramOvl1>(main, ProgramDocument()), "ovl1");
    shoot(CreateTwoPhase<TfrmStaafDiagramOvl2>(main, ProgramDocument()), "ovl2");
    shoot(CreateTwoPhase<TfrmStaafDiagramOvl1Ovl2enOvl12>(main, ProgramDocument()), "conclusie");
    shoot(CreateTwoPhase<TfrmGrafisch>(main, ProgramDocument()), "tijdlijn");
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
}

TEST_F(LookScreensTest, TheBookmarkDialogUsesTheFontOfTheMainWindow)
{
    start();
    main->GotoTocPath(pagePaths().front());
    apptest::settle();
    main->Action("Editbookmark1")->trigger();
    apptest::settle();
    QWidget* dialog = nullptr;
    // Only a visible top-level widget named fBookmarkDlg counts; if several match, the last one is
    // kept.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QStringLiteral("fBookmarkDlg"))
            dialog = w;
    ASSERT_NE(dialog, nullptr);
    save("bookmarks", dialog);
    auto* tree = dialog->findChild<QWidget*>(QStringLiteral("TreeView1"));
    ASSERT_NE(tree, nullptr);
    const QFont pageFont = main->font();
    // One pixel of slack allows for rounding between the two fonts' pixel sizes.
    EXPECT_GE(QFontInfo(tree->font()).pixelSize(), QFontInfo(pageFont).pixelSize() - 1);
    for (auto* button : dialog->findChildren<QPushButton*>())
        EXPECT_GE(QFontInfo(button->font()).pixelSize(), QFontInfo(pageFont).pixelSize() - 1)
            << button->text().toStdString();
    dialog->close();
    apptest::settle();
}
