// The main window's ways into the print dialog and the print settings dialog.
#include "app/TmMainLink.h"
#include "app/printing/TmPrintDialogs.h"
#include "base/FileUtils.h"
#include "base/IniFile.h"
#include "base/ScopedOverride.h"
#include "base/wtAlg32Settings.h"
#include "controls/VynRBgrp.h"
#include "framework/VynDirDlg.h"
#include "framework/VynHoofdForm.h"
#include "framework/wtAlg32VarList.h"
#include "gui/ProgramState.h"
#include "platform/TwoPhase.h"
#include "printing/WinPrInsDlg.h"
#include "printing/core/WinPrIns.h"
#include "printing/core/WinPrInsSettings.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/MainWindowKit.h"
#include "tests/doubles/FakeMessageBox.h"
#include "tests/doubles/FakePrinterService.h"
#include "tests/support/ProgramDocumentAccess.h"
#include "tests/support/ProgramPrintingAccess.h"
#include "tests/support/testsupport.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A main window double that also records calls; the case name and texts folder given to the
// recorder here are what the first test expects the print context to report.
class PrintMain final : public TVynHoofdForm, public apptest::TmMainRecorder
{
public:
    explicit PrintMain(const TwoPhaseKey& key) : TVynHoofdForm(key), TmMainRecorder("Jansen", "/tmp/teksten/")
    {
        resize(800, 600);
    }
    // Left empty, so asking the double for the notes dialog does nothing.
    void NotesDialog() override {}
    void InitIniConst() override
    {
        // Set before the base runs, so the base works with this program name; the ini file's
        // application is set after the base call, so it replaces whatever the base put there.
        ProgramName = "Zorpa2022";
        TVynHoofdForm::InitIniConst();
        IniBestand().Toepassing = "Zorpa2022";
    }
};

class TmPrintDialogsTest : public ::testing::Test
{
protected:
    // The constructor body runs after every member below is built, so the folder override has
    // already saved the old folder and the temporary directory exists when the folder is pointed
    // into it. The window is created after that, so it finds its settings there.
    TmPrintDialogsTest()
    {
        ProgramPrintSettings().Folder = dir.path().string() + "/";
        main.reset(CreateTwoPhase<PrintMain>());
        main->show();
    }
    // The window goes first and its deferred deletes are flushed here, so widgets queued with
    // deleteLater are gone before the overrides declared above put the program state back.
    ~TmPrintDialogsTest() override
    {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Members are built in this order and torn down in reverse, so every override outlives the
    // window and restores its value only after the window has gone.
    ProgramStateSaver saver;
    ScopedOverride<ReportOutputFactory> outputs{ProgramPrinting().Host.MakeOutput};
    ScopedOverride<TProgramPrinting::PreviewZoom> zoom{ProgramPrinting().LastPreviewZoom, {}};
    ScopedOverride<PrintSettings> settings{ProgramPrintSettings().Settings};
    ScopedOverride<std::string> folder{ProgramPrintSettings().Folder};
    // The document starts unmodified, so a later check of the flag measures only what the dialog
    // did.
    ScopedOverride<bool> modified{DocumentModified, false};
    testsupport::TempDir dir;
    // Catches any message box the dialogs raise, so none waits for a user.
    FakeMessageBox boxes;
    TwoPhasePtr<PrintMain> main;
};

TEST_F(TmPrintDialogsTest, PrintDialogOpensOverTheMainWindowWithTheCaseNames)
{
    // The context built directly, without the dialog; the same case name and folder must reach the
    // dialog below.
    const TAfdrukContext context = PrintContextOf(*main, ProgramDocument(), ProgramPrinting());
    EXPECT_EQ(context.TextsFolder, "/tmp/teksten/");
    EXPECT_EQ(context.CaseName, "Jansen");
    EXPECT_EQ(context.PrinterName, main->HuidigePrinterNaam());

    TAfdrukContext seen;
    // RunPrintDialog blocks in the dialog's modal loop, so this zero-delay timer fires inside that
    // loop and finds the dialog as the active modal widget.
    QTimer::singleShot(0, [&seen] {
        auto* dialog = qobject_cast<TAfdrukDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = dialog->Context;
        // Accepting ends the modal loop, and RunPrintDialog returns.
        dialog->done(QDialog::Accepted);
    });
    RunPrintDialog(*main, ProgramDocument(), ProgramPrinting());
    EXPECT_EQ(seen.TextsFolder, "/tmp/teksten/");
    EXPECT_EQ(seen.CaseName, "Jansen");
    // Opening and accepting the dialog leaves the document unmodified.
    EXPECT_FALSE(DocumentModified);
}

TEST_F(TmPrintDialogsTest, HookOpensTheSettingsDialogWithoutOfficeNameAndHeadings)
{
    // With every group switched on, the check after closing shows that opening through this hook
    // switches the report headings group off.
    ProgramPrintSettings().Groups.fill(true);
    bool shown = false;
    QTimer::singleShot(0, [&shown] {
        auto* dialog = qobject_cast<TfrmPrIns*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = true;
        // Lets the dialog finish showing; a widget reports isVisible only once it is shown.
        QCoreApplication::processEvents();
        EXPECT_FALSE(dialog->findChild<QWidget*>(QStringLiteral("kgKopjeRappIB"))->isVisible());
        EXPECT_FALSE(dialog->findChild<QWidget*>(QStringLiteral("cbKantNaam"))->isVisible());
        EXPECT_TRUE(dialog->findChild<QWidget*>(QStringLiteral("kgLinkerM"))->isVisible());
        // Closing ends the modal loop, so EditPrintSettings returns.
        dialog->findChild<QPushButton*>(QStringLiteral("bbClose"))->click();
    });
    ProgramPrinting().EditPrintSettings(main.get());
    EXPECT_TRUE(shown);
    EXPECT_FALSE(ProgramPrintSettings().Groups[static_cast<int>(PrintSettingsGroup::ReportHeadings)]);
    // Closing the dialog writes the settings file.
    EXPECT_TRUE(FileExists(PrintSettingsPath(ProgramPrintSettings())));
    // The groups have no override of their own, so they are put back by hand for later tests.
    ProgramPrintSettings().Groups.fill(true);
}

// With the key in the network settings file the folder holds for every user: the storage button is off.
TEST_F(TmPrintDialogsTest, NetworkKeyLocksTheStorageFolder)
{
    testsupport::ScopedEnv env;
    // The directory dialog's settings pointer is restored at the end, because creating the ini
    // files below replaces it.
    const ScopedOverride<IniFile*> dirDialogSettings{DirDlgSettings}; // the main window's settings go with it
    env.set("ZORPA_ROOT", dir.path().string());
    env.set("HOME", "/home/tester");
    // Cleared, so any path derived from these falls back to HOME set above.
    for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        env.unset(v);
    // Created after the environment is set, so the files follow the root and home given here.
    main->CreateIniBestanden();
    const std::string net = dir.path().string() + "/KorvadinNetwerk.ini";
    // The network file holds the storage folder under the program's section; its presence is what
    // locks the folder.
    IniFile(net).WriteString("Zorpa2022", "Afdrukinstellingen", dir.path().string());
    main->SetNetworkIniFile(net);
    ASSERT_NE(main->NetworkIniFile(), nullptr);
    bool checked = false;
    QTimer::singleShot(0, [&checked] {
        auto* dialog = qobject_cast<TfrmPrIns*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QCoreApplication::processEvents();
        checked = true;
        EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("bbWijzigAanmaakdir"))->isEnabled());
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("Lopslaggebied"))->text(),
                  QStringLiteral("Instelling geldt voor alle gebruikers"));
        dialog->findChild<QPushButton*>(QStringLiteral("bbClose"))->click();
    });
    ProgramPrinting().EditPrintSettings(main.get());
    EXPECT_TRUE(checked);
    // Unset again, so no later test sees the network file.
    main->SetNetworkIniFile("");
    // Put back by hand, as in the test above.
    ProgramPrintSettings().Groups.fill(true);
}

} // namespace

namespace {

// The print settings dialog from the menu of the real main window.
class PrintSettingsInMainWindowTest : public mainkit::MainWindowKit
{
protected:
    ScopedOverride<ReportOutputFactory> outputs{ProgramPrinting().Host.MakeOutput};
    ScopedOverride<TProgramPrinting::PreviewZoom> zoom{ProgramPrinting().LastPreviewZoom, {}};
    ScopedFakePrinterService printers;
    ScopedOverride<PrintSettings> settings{ProgramPrintSettings().Settings};
    // This initializer uses the kit's tmp, which exists already because a base class is built
    // before the members of the derived class.
    ScopedOverride<std::string> settingsFolder{ProgramPrintSettings().Folder, tmp.path().string() + "/"};
};

} // namespace

// The currency choice asks whether the screen follows it only when the screen differs, and Yes makes it follow.
TEST_F(PrintSettingsInMainWindowTest, CurrencyChoiceAsksWhetherTheScreenFollowsAndYesMakesItFollow)
{
    // The expected box texts, with a carriage return and line feed inside the text itself.
    const std::string none = "Ook voor de schermweergave en aanbiedingsbrieven \r\ngeen valutateken meer gebruiken?";
    const std::string chosen =
        "Ook voor de schermweergave en aanbiedingsbrieven \r\nhet gekozen valutateken gebruiken?";
    struct Case
    {
        bool screenSign; // the screen shows the euro sign
        int choice; // "Niet", "Letter", "Symbool"
        std::string question; // empty: none asked
        bool signAfterYes;
    };
    // Read by row: with the euro sign on screen only choice 0 asks, and without it only choices 1
    // and 2 ask. After a Yes the screen shows a sign exactly when the choice is not 0. When
    // nothing is asked the screen keeps its state, which here already matches signAfterYes.
    const Case cases[] = {
        {true, 0, none, false}, {true, 1, "", true},      {true, 2, "", true},
        {false, 0, "", false},  {false, 1, chosen, true}, {false, 2, chosen, true},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "screen sign " << c.screenSign << ", choice " << c.choice);
        // The flag is the inverse of showing the sign: true means no sign on screen.
        Main().SetEenvoudigValutaSymbool(!c.screenSign);
        // The dialog reads the file: it starts from another choice, so the click changes it.
        SetPrintSettingsDefaults(ProgramPrintSettings());
        // For example, choice 2 starts from 0 and choice 0 starts from 1, so the click always
        // changes the stored value.
        ProgramPrintSettings().Settings.ValSymAfdruk = c.choice == 0 ? 1 : 0;
        WritePrintSettingsFile(ProgramPrintSettings());
        boxes.Clear();
        // Every box in this round is answered Yes.
        boxes.Answer(mrYes);
        bool clicked = false;
        QTimer::singleShot(0, [&c, &clicked] {
            auto* dialog = qobject_cast<TfrmPrIns*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            QCoreApplication::processEvents();
            auto* group = dialog->findChild<TVynRadioGroup*>(QStringLiteral("ergValuta"));
            ASSERT_NE(group, nullptr);
            QAbstractButton* button = group->Button(c.choice);
            // Clicked six pixels in from the left, at mid height, where the radio indicator lies.
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
            QCoreApplication::processEvents();
            // The click writes the print setting at once, before the dialog closes.
            EXPECT_EQ(ProgramPrintSettings().Settings.ValSymAfdruk, c.choice);
            clicked = true;
            dialog->findChild<QPushButton*>(QStringLiteral("bbClose"))->click();
        });
        RunMenu("mAfdrukInstellingen");
        ASSERT_TRUE(clicked);
        if (c.question.empty()) {
            EXPECT_EQ(boxes.Count(), 0) << ::testing::PrintToString(boxes.Texts());
        } else {
            ASSERT_EQ(boxes.Count(), 1) << ::testing::PrintToString(boxes.Texts());
            EXPECT_EQ(boxes.Last().text, c.question);
        }
        // For the case true, 1 the flag was set false, so the negation is true, matching
        // signAfterYes.
        EXPECT_EQ(!Main().EenvoudigValutaSymbool(), c.signAfterYes);
    }
}
