// Bookmarks: the files, the dialog's add and organise pages, and the menu.

#include "app/TmMainLink.h"
#include "app/dialogs/BookmarkFiles.h"
#include "app/dialogs/tmBookmark.h"
#include "base/FileUtils.h"
#include "base/wtAlg32.h"
#include "base/wtAlg32Settings.h"
#include "tests/app/AppTestSupport.h"
#include "tests/doubles/FakeMessageBox.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Each test runs in a program environment without a help file. The program folder is set and the
// settings folder created first; at the end the dialog is destroyed, if one was made, and the
// folder is cleared again.
class BookmarkTest : public apptest::ProgramEnvTest
{
protected:
    BookmarkTest() : ProgramEnvTest({.helpFile = false})
    {
        ProgramFolder() = programDir();
        fs::create_directories(GetInstellingenDir());
    }
    ~BookmarkTest() override
    {
        if (dlg != nullptr)
            DestroyTwoPhase(dlg);
        ProgramFolder().clear();
    }

    // The dialog is made on first use and owned by the fixture, with the recording main window as
    // its link. Tests that destroy it and reset dlg to nullptr get a fresh dialog that reads the
    // files again.
    TfBookmarkDlg& dialog()
    {
        if (dlg == nullptr)
            dlg = CreateTwoPhase<TfBookmarkDlg>(nullptr, &fakeMain);
        return *dlg;
    }
    // Buttons are found by object name. The ASSERT ends only this helper, not the test, when the
    // name is missing.
    void click(const char* name)
    {
        auto* b = dialog().findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // This goes through the Add page the way a user would. Pressing the add button must close the
    // dialog.
    void addBookmark(const std::string& caption, const std::string& path)
    {
        dialog().SetBookmarkMode(TfBookmarkDlg::Mode::Add);
        dialog().PrepareNewBookmark(caption, path);
        dialog().show();
        click("AddButton");
        EXPECT_FALSE(dialog().isVisible());
    }
    // The organise tree as "caption" lines with two blanks per level.
    std::vector<std::string> tree()
    {
        // The bookmarks are reloaded first so the list reflects the files. The iterator walks the
        // tree parents-before-children, and the level counts parents, so the root "Bladwijzers"
        // has no blanks and its children two.
        dialog().LoadBookmarks();
        std::vector<std::string> out;
        for (QTreeWidgetItemIterator it(dialog().OrganiseTree()); *it != nullptr; ++it) {
            int level = 0;
            for (auto* p = (*it)->parent(); p != nullptr; p = p->parent())
                ++level;
            out.push_back(std::string(2 * static_cast<std::size_t>(level), ' ') + (*it)->text(0).toStdString());
        }
        return out;
    }
    QTreeWidgetItem* node(const char* caption)
    {
        // The search is exact and reaches every depth. With duplicate captions only the first
        // match is returned, and nullptr when none is found.
        const auto found =
            dialog().OrganiseTree()->findItems(QString::fromLatin1(caption), Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    std::string read(const std::string& file)
    {
        std::string bytes;
        // A missing file fails the test, but the helper still returns what was read, an empty
        // string, so the comparison that follows fails too.
        EXPECT_TRUE(ReadWholeFile(file, bytes)) << file;
        return bytes;
    }
    void writePair(const std::string& folder, const std::string& treeText, const std::string& targetText)
    {
        fs::create_directories(folder);
        // _1 holds the tree of captions and _2 the targets, one line per node in the same order.
        ASSERT_TRUE(WriteFileAtomically(folder + "Zorpa2022_1.blz", treeText));
        ASSERT_TRUE(WriteFileAtomically(folder + "Zorpa2022_2.blz", targetText));
    }
    QMenu& menu()
    {
        // The menu is rebuilt from scratch each time: two fixed actions and a separator, then the
        // bookmarks. The first bookmark therefore sits at index 3.
        bookmarkMenu.clear();
        bookmarkMenu.addAction(QStringLiteral("&Toevoegen bladwijzer"));
        bookmarkMenu.addAction(QStringLiteral("&Organiseren bladwijzers"));
        bookmarkMenu.addSeparator();
        dialog().BuildBookmarkMenu(&bookmarkMenu, 3);
        return bookmarkMenu;
    }

    fwtest::StateGuard state;
    FakeMessageBox boxes;
    apptest::RecordingTmMain fakeMain;
    // The link is declared after fakeMain, so it is destroyed before the object it points at. The
    // destructor body removes the dialog before any member is destroyed.
    ScopedMainWindow link{&fakeMain};
    QMenu bookmarkMenu;
    TfBookmarkDlg* dlg = nullptr;
};

} // namespace

TEST_F(BookmarkTest, FirstBookmarkWritesBothFilesInTheDataFolder)
{
    EXPECT_EQ(menu().actions().size(), 3);
    addBookmark("Personen", "\\Personalia\\Personen");
    // The tree file has the root caption and then a tab per level. The target file has "F" for the
    // folder and "B" followed by the path for each bookmark, all lines ending in CRLF.
    EXPECT_EQ(read(GetDataDir() + "Zorpa2022_1.blz"), "Bladwijzers\r\n\tPersonen\r\n");
    EXPECT_EQ(read(GetDataDir() + "Zorpa2022_2.blz"), "F\r\nB\\Personalia\\Personen\r\n");
    // The first save goes to the data folder, and nothing is written to the program folder.
    EXPECT_FALSE(FileExists(ProgramFolder() + "Zorpa2022_1.blz"));

    // The menu item goes to the bookmark's page; once the node is gone, the item does nothing.
    QMenu& m = menu();
    ASSERT_EQ(m.actions().size(), 4);
    EXPECT_EQ(m.actions()[3]->text(), QStringLiteral("Personen"));
    m.actions()[3]->trigger();
    EXPECT_EQ(fakeMain.paths, (std::vector<std::string>{"\\Personalia\\Personen"}));
    // Deleting the tree item leaves the built menu action in place; triggering it afterwards must
    // not navigate.
    delete node("Personen");
    m.actions()[3]->trigger();
    EXPECT_EQ(fakeMain.paths.size(), 1u);
}

TEST_F(BookmarkTest, UniqueNamesPerKind)
{
    // The same caption added twice becomes "Personen(1)", and two new folders become "Nieuwe map"
    // and "Nieuwe map(1)". Names are only made unique within each kind, bookmark or folder.
    addBookmark("Personen", "\\Personalia\\Personen");
    addBookmark("Personen", "\\Personalia\\Personen");
    dialog().SetBookmarkMode(TfBookmarkDlg::Mode::Organise);
    dialog().show();
    dialog().OrganiseTree()->setCurrentItem(dialog().Root());
    click("bNewFolder");
    dialog().OrganiseTree()->setCurrentItem(dialog().Root());
    click("bNewFolder");
    EXPECT_EQ(dialog().UniqueBookmarkName("Personen", 0, true), "Personen"); // a folder may share a caption
    EXPECT_EQ(tree(), (std::vector<std::string>{"Bladwijzers", "  Nieuwe map", "  Nieuwe map(1)", "  Personen",
                                                "  Personen(1)"}));
    // An empty folder shows "Leeg", disabled.
    QMenu& m = menu();
    // The first folder appears in the menu as a submenu whose single entry is "Leeg", disabled.
    ASSERT_NE(m.actions()[3]->menu(), nullptr);
    const QList<QAction*> sub = m.actions()[3]->menu()->actions();
    ASSERT_EQ(sub.size(), 1);
    EXPECT_EQ(sub[0]->text(), QStringLiteral("Leeg"));
    EXPECT_FALSE(sub[0]->isEnabled());
}

TEST_F(BookmarkTest, DeleteRenameAndTheRoot)
{
    addBookmark("Personen", "\\Personalia\\Personen");
    dialog().SetBookmarkMode(TfBookmarkDlg::Mode::Organise);
    dialog().show();
    dialog().OrganiseTree()->setCurrentItem(dialog().Root());
    click("bNewFolder");
    // Drop::OnItem onto a folder puts the bookmark inside it.
    ASSERT_TRUE(dialog().OrganiseTree()->MoveNode(node("Personen"), node("Nieuwe map"), TBookmarkTree::Drop::OnItem));
    EXPECT_EQ(tree(), (std::vector<std::string>{"Bladwijzers", "  Nieuwe map", "    Personen"}));

    auto* rename = dialog().findChild<QLineEdit*>(QStringLiteral("Edit1"));
    dialog().OrganiseTree()->setCurrentItem(node("Personen"));
    EXPECT_EQ(rename->text(), QStringLiteral("Personen"));
    rename->selectAll();
    QTest::keyClick(rename, Qt::Key_Delete);
    // An emptied caption reads back as "Geen naam", and 70 typed characters are cut to 64.
    EXPECT_EQ(tree()[2], "    Geen naam");
    QTest::keyClicks(rename, QString(70, QLatin1Char('x')));
    EXPECT_EQ(tree()[2], "    " + std::string(64, 'x'));

    // The root: no rename, no delete.
    dialog().OrganiseTree()->setCurrentItem(dialog().Root());
    // With the root selected the rename field is disabled and delete leaves the tree at three
    // nodes.
    EXPECT_FALSE(rename->isEnabled());
    click("bDelete");
    EXPECT_EQ(tree().size(), 3u);
    EXPECT_FALSE(dialog().Root()->flags() & Qt::ItemIsEditable);
    // A folder goes with its bookmarks.
    dialog().OrganiseTree()->setCurrentItem(node("Nieuwe map"));
    // Deleting the folder takes the bookmark inside it along too.
    click("bDelete");
    EXPECT_EQ(tree(), (std::vector<std::string>{"Bladwijzers"}));
}

TEST_F(BookmarkTest, DropRules)
{
    // Dropping onto a bookmark places the dragged node after the target's last sibling. A folder
    // can never move into itself or its own subtree, and the root never moves at all.
    addBookmark("a", "\\A");
    addBookmark("b", "\\B");
    dialog().SetBookmarkMode(TfBookmarkDlg::Mode::Organise);
    dialog().show();
    dialog().OrganiseTree()->setCurrentItem(dialog().Root());
    click("bNewFolder");
    TBookmarkTree& t = *dialog().OrganiseTree();
    QTreeWidgetItem* folder = node("Nieuwe map");
    EXPECT_TRUE(t.MoveNode(node("a"), folder, TBookmarkTree::Drop::OnItem));
    // On a bookmark: after its last sibling, so beside it in the same folder.
    EXPECT_TRUE(t.MoveNode(node("b"), node("a"), TBookmarkTree::Drop::OnItem));
    EXPECT_EQ(tree(), (std::vector<std::string>{"Bladwijzers", "  Nieuwe map", "    a", "    b"}));
    // Never into itself or its own subtree; the root never moves.
    EXPECT_FALSE(t.MoveNode(folder, node("a"), TBookmarkTree::Drop::OnItem));
    EXPECT_FALSE(t.MoveNode(folder, folder, TBookmarkTree::Drop::OnItem));
    EXPECT_FALSE(t.MoveNode(dialog().Root(), folder, TBookmarkTree::Drop::OnItem));
    // On empty space: the root's last child.
    EXPECT_TRUE(t.MoveNode(node("b"), nullptr, TBookmarkTree::Drop::OnViewport));
    EXPECT_EQ(tree(), (std::vector<std::string>{"Bladwijzers", "  Nieuwe map", "    a", "  b"}));
}

TEST_F(BookmarkTest, MismatchedPairIsKeptAsBackup)
{
    const std::string data = GetDataDir();
    // The tree file names two nodes but the target file only one. The pair is rejected and read as
    // just the root, both files are kept as .bak copies, and the problem goes to the log instead
    // of a box.
    writePair(data, "Bladwijzers\r\n\tPersonen\r\n", "F\r\n");
    EXPECT_EQ(menu().actions().size(), 3);
    EXPECT_EQ(tree(), (std::vector<std::string>{"Bladwijzers"}));
    EXPECT_EQ(read(data + "Zorpa2022_1.blz.bak"), "Bladwijzers\r\n\tPersonen\r\n");
    EXPECT_EQ(read(data + "Zorpa2022_2.blz.bak"), "F\r\n");
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_NE(read(GetLogFileName()).find("Zorpa2022_1.blz"), std::string::npos);
}

TEST_F(BookmarkTest, CaptionsAndLevelsReadBackAsWritten)
{
    // A jump of two levels reads one level deeper; blanks and tabs in captions never become levels.
    writePair(ProgramFolder(), "Bladwijzers\r\n\t\t\tDiep\r\n", "F\r\nB\\X\r\n");
    EXPECT_EQ(tree(), (std::vector<std::string>{"Bladwijzers", "  Diep"}));
    // The caption "  a\tb" is saved as "a b": the leading blanks go and the tab becomes a blank.
    // The save then goes to the data folder, from which the fresh dialog reads.
    addBookmark("  a\tb", "\\Y");
    EXPECT_EQ(read(GetDataDir() + "Zorpa2022_1.blz"), "Bladwijzers\r\n\ta b\r\n\tDiep\r\n");
    DestroyTwoPhase(dlg);
    dlg = nullptr;
    EXPECT_EQ(tree(), (std::vector<std::string>{"Bladwijzers", "  a b", "  Diep"}));
    // The program folder's pair was only read.
    EXPECT_EQ(read(ProgramFolder() + "Zorpa2022_1.blz"), "Bladwijzers\r\n\t\t\tDiep\r\n");
}

TEST(BookmarkFiles, ParseAndFormat)
{
    std::vector<BookmarkLine> nodes;
    // Two tree lines against one target line fail the parse and leave nodes empty.
    EXPECT_FALSE(ParseBookmarkLines({"a", "b"}, {"F"}, nodes));
    EXPECT_TRUE(nodes.empty());
    // "  \tB" follows the level-1 folder F and reads as level 2, one under it. "X" reads as level
    // 1, as the existing comment on 733 notes.
    ASSERT_TRUE(ParseBookmarkLines({"R", "\tF", "  \tB", "X"}, {"F", "F", "B\\P", "Bq"}, nodes));
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[2].Level, 2);
    EXPECT_EQ(nodes[2].Path, "\\P");
    EXPECT_EQ(nodes[3].Level, 1); // a second top line belongs under the root
    std::string treeText;
    std::string targetText;
    FormatBookmarkLines(nodes, treeText, targetText);
    // The format writes one tab per level and CRLF endings, so the tree text comes out normalised
    // while the targets are written unchanged.
    EXPECT_EQ(treeText, "R\r\n\tF\r\n\t\tB\r\n\tX\r\n");
    EXPECT_EQ(targetText, "F\r\nF\r\nB\\P\r\nBq\r\n");
    // Leading whitespace is trimmed, and the tab, CR and LF each become one blank. "a\tb\r\nc"
    // thus gives a, blank, b, two blanks, c.
    EXPECT_EQ(CleanBookmarkCaption(" \t a\tb\r\nc"), "a b  c");
    // Tabs inside a caption read as the blanks a save writes, so the pair saved reads back alike.
    ASSERT_TRUE(ParseBookmarkLines({"R", "\ta\t\tb\x01"}, {"F", "B\\X"}, nodes));
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[1].Level, 1);
    // The two inner tabs become two blanks, and the control byte 0x01 stays as it is.
    EXPECT_EQ(nodes[1].Caption, "a  b\x01");
    FormatBookmarkLines(nodes, treeText, targetText);
    EXPECT_EQ(treeText, "R\r\n\ta  b\x01\r\n");
}

// A save killed between its steps: the pair read afterwards is always one that was saved in full.
TEST_F(BookmarkTest, APairKilledHalfWayThroughItsSaveReadsAsOneSavedPair)
{
    const std::string data = GetDataDir();
    const std::string oldTree = "Bladwijzers\r\n\tA\r\n\tB\r\n";
    const std::string oldTargets = "F\r\nB\\Personalia\\Personen\r\nB\\Bezit\\Vermogen_ouder_1\r\n";
    // Same number of nodes, other targets: a mixed pair would pass the count check and lead to wrong pages.
    const std::string newTree = "Bladwijzers\r\n\tC\r\n\tD\r\n";
    const std::string newTargets = "F\r\nB\\Testament\\Vormen\r\nB\\Scenarios\\S1\r\n";
    const std::vector<std::string> oldNodes{"Bladwijzers", "  A", "  B"};
    const std::vector<std::string> newNodes{"Bladwijzers", "  C", "  D"};
    // An index past the end yields "<geen>", so a short load fails the comparison instead of
    // reading out of range.
    const auto targetOf = [](const std::vector<BookmarkLine>& nodes, std::size_t i) {
        return i < nodes.size() ? nodes[i].Path : std::string("<geen>");
    };
    struct Step
    {
        const char* when;
        bool treeRenamed;
        bool targetTempWritten; // in full
        std::vector<std::string> expected;
        std::string firstTarget;
    };
    // A save writes both temporaries and then renames the tree first. A cut-off targets temporary,
    // or a tree not yet renamed, reads back as the old pair. Once the tree is renamed and the
    // complete targets temporary waits, the load finishes the save and reads the new pair; either
    // way the temporaries are gone afterwards.
    const Step steps[] = {
        {"while writing the second temporary", false, false, oldNodes, "\\Personalia\\Personen"},
        {"before the first rename", false, true, oldNodes, "\\Personalia\\Personen"},
        {"between the renames", true, true, newNodes, "\\Testament\\Vormen"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.when);
        writePair(data, oldTree, oldTargets);
        ASSERT_TRUE(WriteFileAtomically(data + "Zorpa2022_2.blz.tmp",
                                        step.targetTempWritten ? newTargets : newTargets.substr(0, 7)));
        if (step.treeRenamed)
            ASSERT_TRUE(WriteFileAtomically(data + "Zorpa2022_1.blz", newTree));
        else
            ASSERT_TRUE(WriteFileAtomically(data + "Zorpa2022_1.blz.tmp", newTree));
        // The load is checked directly first, then through a freshly made dialog, which must read
        // the same pair.
        const std::vector<BookmarkLine> nodes = LoadBookmarkFiles();
        EXPECT_EQ(targetOf(nodes, 1), step.firstTarget);
        if (dlg != nullptr)
            DestroyTwoPhase(dlg);
        dlg = nullptr;
        EXPECT_EQ(tree(), step.expected);
        EXPECT_FALSE(FileExists(data + "Zorpa2022_1.blz.tmp"));
        EXPECT_FALSE(FileExists(data + "Zorpa2022_2.blz.tmp"));
        EXPECT_EQ(read(data + "Zorpa2022_2.blz"), step.treeRenamed ? newTargets : oldTargets);
    }
    // Files written before these temporaries existed read as they always did.
    writePair(data, oldTree, oldTargets);
    DestroyTwoPhase(dlg);
    dlg = nullptr;
    EXPECT_EQ(tree(), oldNodes);
    EXPECT_EQ(boxes.Count(), 0);
}

// The temporaries of a save are files of its own: a link planted at their names is replaced, never written through.
TEST_F(BookmarkTest, ASaveNeverWritesThroughALinkAtItsTemporaryNames)
{
    addBookmark("Personen", "\\Personalia\\Personen");
    const std::string data = GetDataDir();
    const std::vector<BookmarkLine> nodes = LoadBookmarkFiles();
    // root is the fixture's scratch folder outside the data folder. Links to this file are planted
    // at both temporary names.
    const fs::path victim = fs::path(root) / "ander.txt";
    ASSERT_TRUE(WriteFileAtomically(victim.string(), "van een ander"));
    for (const char* name : {"Zorpa2022_1.blz.tmp", "Zorpa2022_2.blz.tmp"})
        fs::create_symlink(victim, FsPath(data + name));
    ASSERT_TRUE(SaveBookmarkFiles(nodes));
    EXPECT_EQ(read(victim.string()), "van een ander");
    EXPECT_EQ(read(data + "Zorpa2022_1.blz"), "Bladwijzers\r\n\tPersonen\r\n");
    EXPECT_EQ(read(data + "Zorpa2022_2.blz"), "F\r\nB\\Personalia\\Personen\r\n");
    // The save replaced the links with files of its own, so the result is a regular file and no
    // temporary is left behind.
    EXPECT_FALSE(fs::is_symlink(FsPath(data + "Zorpa2022_1.blz")));
    EXPECT_FALSE(fs::exists(FsPath(data + "Zorpa2022_2.blz.tmp")));
}

// A link planted at the targets' temporary name, as if a save had been killed between its renames, is not taken
// for the save's file: nothing is renamed through it or read from where it leads, and it goes.
TEST_F(BookmarkTest, ALinkAtTheTargetsTemporaryIsNeitherRenamedNorRead)
{
    const std::string data = GetDataDir();
    writePair(data, "Bladwijzers\r\n\tPersonen\r\n", "F\r\nB\\Personalia\\Personen\r\n");
    const fs::path planted = fs::path(root) / "geplant.txt";
    ASSERT_TRUE(WriteFileAtomically(planted.string(), "F\r\nB\\Testament\\Vormen\r\n"));
    fs::create_symlink(planted, FsPath(data + "Zorpa2022_2.blz.tmp"));
    // The load must take the targets from the real _2 file and remove the planted link.
    // symlink_status checks the link itself rather than the file it points to, and the planted
    // file stays unchanged.
    const std::vector<BookmarkLine> nodes = LoadBookmarkFiles();
    ASSERT_GE(nodes.size(), 2u);
    EXPECT_EQ(nodes[1].Path, "\\Personalia\\Personen");
    EXPECT_FALSE(fs::is_symlink(FsPath(data + "Zorpa2022_2.blz")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(FsPath(data + "Zorpa2022_2.blz.tmp"))));
    EXPECT_EQ(read(data + "Zorpa2022_2.blz"), "F\r\nB\\Personalia\\Personen\r\n");
    EXPECT_EQ(read(planted.string()), "F\r\nB\\Testament\\Vormen\r\n");
}
