/*
 * Tests the folder dialog TDirDlg inside a QTemporaryDir, with DirDlgSettings pointed at an
 * IniFile in that folder and every message box captured by FakeMessageBox. The fixture creates
 * real folders, reads back the stored history keys and drives the dialog as a user would: it types
 * into the ESelectedDir edit and clicks btnOK. The tests cover five behaviours: the history of at
 * most ten folders under "Directories"/PrevDir0 to PrevDir9, the default-folder button, taking
 * over the edited path, the checks OK makes before it accepts, and the VraagDir wrapper that runs
 * the dialog modally.
 */
#include "framework/VynDirDlg.h"
#include "framework/VynHoofdForm.h"

#include "base/IniFile.h"
#include "base/ScopedOverride.h"
#include "base/cp1252.h"
#include "platform/QtText.h"
#include "tests/doubles/FakeMessageBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <fstream>

namespace {

class DirDlgTest : public ::testing::Test
{
protected:
    // Creates root/name with mkpath, so every missing parent is made too (".verborgen/binnen"
    // makes both levels). It returns the cp1252 form of the path, which is what SelectedDir is
    // compared with.
    std::string Folder(const std::string& name)
    {
        const std::string path = root + "/" + name;
        QDir().mkpath(QtFromCp1252(path));
        return path;
    }
    // Only keys that exist are read, in digit order, so a removed slot leaves no empty string in
    // the result and the vector shows exactly what the dialog kept.
    std::vector<std::string> StoredHistory()
    {
        std::vector<std::string> stored;
        for (int digit = 0; digit < 10; ++digit)
            if (settings.ValueExists("Directories", "PrevDir" + std::to_string(digit)))
                stored.push_back(settings.ReadString("Directories", "PrevDir" + std::to_string(digit), ""));
        return stored;
    }
    // Types the path into the edit and confirms with OK.
    void Choose(TDirDlg& dialog, const std::string& path)
    {
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("ESelectedDir"));
        // keyClicks adds to whatever the edit already holds, so it is cleared first. An empty path
        // still ends in the OK click, which the empty-edit test relies on.
        edit->clear();
        QTest::keyClicks(edit, QtFromCp1252(path));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    }

    // Members are built in declaration order. temp must exist before root reads its path, root
    // before settings names its file, and settings before its address is installed.
    QTemporaryDir temp;
    std::string root = Cp1252FromQt(temp.path());
    IniFile settings{root + "/Korvadin.ini"};
    // Installed for the whole test, so the dialog reads and writes its history in settings, where
    // StoredHistory looks.
    ScopedOverride<IniFile*> installed{DirDlgSettings, &settings};
    FakeMessageBox boxes;
};

} // namespace

TEST_F(DirDlgTest, HistoryKeepsTheNewestTenAndDropsUnreachableFolders)
{
    // All ten slots point at folders that are never created, so the first LoadHistory finds none
    // of them reachable.
    for (int digit = 0; digit < 10; ++digit)
        settings.WriteString("Directories", "PrevDir" + std::to_string(digit), root + "/weg" + std::to_string(digit));
    std::vector<std::string> chosen;
    // Each round uses a new dialog and starts with min(i, 10) entries. Round 11, for example, sees
    // 10 and not 11 because the oldest entry has dropped off.
    for (int i = 0; i < 12; ++i) {
        TDirDlg dialog;
        dialog.LoadHistory();
        EXPECT_EQ(dialog.PrevDirs.size(), static_cast<std::size_t>(std::min(i, 10)));
        if (i == 0) {
            Choose(dialog, Folder("map0"));
            // The unreachable ones were not listed, and their keys are gone.
            EXPECT_EQ(StoredHistory(), std::vector<std::string>{root + "/map0"});
        } else {
            Choose(dialog, Folder("map" + std::to_string(i)));
        }
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // The expected history is built newest first, matching the dialog's order.
        chosen.insert(chosen.begin(), root + "/map" + std::to_string(i));
    }
    // After twelve choices map11 down to map2 remain, and map1 and map0 have fallen off.
    chosen.resize(10);
    EXPECT_EQ(StoredHistory(), chosen);
    EXPECT_EQ(boxes.Count(), 0);

    TDirDlg dialog;
    dialog.LoadHistory();
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lbHist"));
    ASSERT_EQ(list->count(), 10);
    EXPECT_EQ(list->item(0)->text(), QtFromCp1252(root + "/map11"));
}

TEST_F(DirDlgTest, DefaultButtonOnlyForAUsableDefault)
{
    TDirDlg dialog;
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("btnDefault"));
    // A default that does not exist hides btnDefault and leaves DefaultDir empty.
    dialog.SetDefaultDir(root + "/bestaat-niet");
    EXPECT_TRUE(button->isHidden());
    EXPECT_EQ(dialog.DefaultDir(), "");
    dialog.SetDefaultDir(Folder("standaard"));
    EXPECT_FALSE(button->isHidden());
    // The selection is moved elsewhere first, so the click has something to change back.
    dialog.SetDirectory(Folder("elders"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(dialog.SelectedDir, root + "/standaard");
}

TEST_F(DirDlgTest, TheEditIsTakenOverUnusablePathsAreIgnoredHiddenFoldersShown)
{
    TDirDlg dialog;
    dialog.SetDirectory(Folder("een"));
    EXPECT_EQ(dialog.SelectedDir, root + "/een");
    EXPECT_EQ(dialog.TreeDirectory(), root + "/een");
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("ESelectedDir"));
    // TakeOverEdit ignores a path that does not exist, and SelectedDir keeps root/een.
    edit->setText(QtFromCp1252(root + "/nergens"));
    dialog.TakeOverEdit();
    EXPECT_EQ(dialog.SelectedDir, root + "/een");
    // A trailing slash is accepted and dropped: root/twee/ becomes root/twee.
    edit->setText(QtFromCp1252(Folder("twee") + "/"));
    dialog.TakeOverEdit();
    EXPECT_EQ(dialog.SelectedDir, root + "/twee");
    // The folder left goes to the top of the shown history.
    EXPECT_EQ(dialog.findChild<QListWidget*>(QStringLiteral("lbHist"))->item(0)->text(), QtFromCp1252(root + "/een"));

    EXPECT_FALSE(dialog.ShowsHidden());
    // A path through a dot-named folder switches hidden folders on, otherwise the tree could not
    // show it.
    dialog.SetDirectory(Folder(".verborgen/binnen"));
    EXPECT_TRUE(dialog.ShowsHidden());
    EXPECT_EQ(dialog.TreeDirectory(), root + "/.verborgen/binnen");
}

TEST_F(DirDlgTest, OkRefusesAnEmptyEditAndCreatesAMissingFolderOnRequest)
{
    TDirDlg dialog;
    dialog.show();
    // An empty edit keeps the dialog open and gives exactly one box.
    Choose(dialog, "");
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "Geen geldig opslaggebied gekozen");

    const std::string missing = root + "/nieuw/diep";
    // Cancel on the create question leaves the folder uncreated and the dialog open.
    boxes.Answer(mrCancel);
    Choose(dialog, missing);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(boxes.Last().text, "Map " + missing + " bestaat niet. Map aanmaken?");

    // A plain file named bestand makes root/bestand/map impossible to create, even when the
    // question is answered with OK.
    std::ofstream(root + "/bestand") << "x";
    const std::string impossible = root + "/bestand/map";
    boxes.Answer(mrOk);
    Choose(dialog, impossible);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(boxes.Last().text, "Kan map " + impossible + " niet maken.");

    boxes.Answer(mrOk);
    // This time both missing levels nieuw/diep are made and the dialog accepts. The history holds
    // only this folder, because the refused attempts stored nothing.
    Choose(dialog, missing);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(QDir(QtFromCp1252(missing)).exists());
    EXPECT_EQ(dialog.SelectedDir, missing);
    EXPECT_EQ(StoredHistory(), std::vector<std::string>{missing});

    // A texts folder whose name cp1252 lacks, typed: made and chosen under exactly that name.
    TDirDlg again;
    again.show();
    // The name has characters outside cp1252. SelectedDir keeps the converted form, while the
    // existence check looks for the real name under temp.path().
    const std::string greek = root + "/" + SystemPathToCp1252("\u03A9mega \u6587\u4EF6");
    boxes.Answer(mrOk);
    // As an input method enters what a keyboard has no key for.
    auto* edit = again.findChild<QLineEdit*>(QStringLiteral("ESelectedDir"));
    edit->clear();
    edit->insert(QtFromCp1252(greek));
    QTest::mouseClick(again.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    EXPECT_FALSE(again.isVisible());
    EXPECT_TRUE(QDir(temp.path() + QStringLiteral("/\u03A9mega \u6587\u4EF6")).exists());
    EXPECT_EQ(again.SelectedDir, greek);
}

TEST_F(DirDlgTest, VraagDirGivesTheFolderOnOkAndLeavesItOnCancel)
{
    const std::string start = Folder("start");
    const std::string other = Folder("ander");
    std::string folder = start;
    // A zero-delay timer fires only once the event loop runs, which first happens inside
    // VraagDir's modal exec. That is why the lambda finds the dialog as the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TDirDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Kies de map"));
        EXPECT_EQ(dialog->SelectedDir, start);
        dialog->reject();
    });
    // A rejected dialog makes VraagDir return false and leaves folder as it was.
    EXPECT_FALSE(VraagDir(folder, "Kies de map", ""));
    EXPECT_EQ(folder, start);

    QTimer::singleShot(0, [&] { Choose(*qobject_cast<TDirDlg*>(QApplication::activeModalWidget()), other); });
    EXPECT_TRUE(VraagDir(folder, "Kies de map", ""));
    EXPECT_EQ(folder, other);
}
