// Where the PDF reports of the real main window land: every run of every start in the texts folder, wherever the
// cases opened in between lie.
#include "app/mainwindow/tmMain.h"
#include "base/FileUtils.h"
#include "framework/VynHoofdForm.h"
#include "tests/app/MainWindowKit.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ReportFolderTest : public mainkit::MainWindowKit
{
protected:
    // Ctrl+P, the first section ticked, "maak .pdf bestand": the folder the section's PDF was written to ("" when
    // none or more than one was written), after the file left from an earlier run is removed.
    std::string pdfRun(const std::string& caseName)
    {
        for (const std::string& folder : folders)
            fs::remove(folder + caseName + " WetVerdel.pdf");
        boxes.Clear();
        mainkit::DialogWalker walker;
        walker.inside["TAfdrukDlg"] = [](QWidget* dialog) {
            auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("cbSel1"));
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
            QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("sbPDF")), Qt::LeftButton);
        };
        Main().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Main()));
        Press(Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(QTest::qWaitFor([] { return !mainkit::AnyDialogShown(); }, 20000));
        apptest::settle();
        std::string found;
        int count = 0;
        for (const std::string& folder : folders)
            if (fs::exists(folder + caseName + " WetVerdel.pdf")) {
                found = folder;
                ++count;
            }
        return count == 1 ? found : std::string();
    }

    // Every folder a report could land in.
    std::vector<std::string> folders;
};

TEST_F(ReportFolderTest, EveryPdfRunOfEveryStartLandsInTheSameFolder)
{
    Start();
    const std::string texts = Main().TextsFolder();
    const std::string elsewhere = root + "/elders/";
    fs::create_directories(elsewhere);
    fs::copy_file(CaseFile() + ".S22V", elsewhere + "Ander.S22V");
    folders = {texts, docs(), elsewhere};
    ASSERT_NE(texts, docs());

    EXPECT_EQ(pdfRun("Kit"), texts) << "first run";
    EXPECT_EQ(pdfRun("Kit"), texts) << "second run";
    Main().OpenCaseFile(elsewhere + "Ander");
    apptest::settle();
    ASSERT_EQ(DocumentFolder, elsewhere);
    EXPECT_EQ(pdfRun("Ander"), texts) << "after a case opened elsewhere";
    // The next start, which opens where the last case lay.
    Launch();
    ASSERT_EQ(DocumentFolder, elsewhere);
    EXPECT_EQ(Main().TextsFolder(), texts);
    EXPECT_EQ(pdfRun("Ander"), texts) << "first run of the next start";
    Main().OpenCaseFile(CaseFile());
    apptest::settle();
    EXPECT_EQ(pdfRun("Kit"), texts) << "after the kit's case opened again";
}

} // namespace
