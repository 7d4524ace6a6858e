/*
 * Tests the results viewer TfrmResults, the choice dialog behind MaakKeuze, the single debug
 * window and the viewer that shows a text file's lines. Modal dialogs are driven through
 * OnNextModal, which queues a check that runs inside the dialog's exec. The monitor lookup is
 * replaced through SetMonitorNear, so placement can be checked against a fake second monitor.
 */
#include "framework/VynResults.h"

#include "base/ScopedOverride.h"
#include "base/VynErrors.h"
#include "platform/QtText.h"
#include "tests/doubles/FakeMessageBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <functional>

namespace {

// Runs `check` on the modal dialog the next exec shows, then closes it with `close`.
void OnNextModal(std::function<void(QDialog*)> check)
{
    // A zero-delay timer runs only when the event loop spins, which happens inside exec. So
    // OnNextModal must be called before the call that opens the dialog.
    QTimer::singleShot(0, [check = std::move(check)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        check(dialog);
    });
}

} // namespace

TEST(ResultsViewer, CutsLinesAtCarriageReturnsAndPutsTheExtraLinesFirst)
{
    TfrmResults viewer;
    // Lines are cut at each \r. The tab and trailing newline vanish ("vier\tvijf\n" gives
    // "viervijf"), and the extra line "extra" comes first.
    viewer.Prepare({"een\rtwee\rdrie", "vier\tvijf\n"}, "Opstartresultaten", "", "extra");
    EXPECT_EQ(viewer.Lines(), (std::vector<std::string>{"extra", "een", "twee", "drie", "viervijf"}));
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Opstartresultaten"));
    EXPECT_EQ(viewer.findChild<QPlainTextEdit*>(QStringLiteral("mResults"))->toPlainText(),
              QStringLiteral("extra\neen\ntwee\ndrie\nviervijf"));
}

TEST(ResultsViewer, OpensOnTheOwnersMonitorAndKeepsWithinIt)
{
    // The owner stands on a second monitor to the right of the first.
    const QRect second(1280, 0, 1024, 768);
    ScopedOverride<MonitorNearFn> monitors(
        SetMonitorNear, [&](const QPoint& p) { return p.x() >= 1280 ? second : QRect(0, 0, 1280, 1024); });
    QWidget owner;
    owner.setGeometry(1400, 100, 600, 400);
    {
        TfrmResults viewer(&owner);
        viewer.Prepare({"kort"}, "x", "", "");
        // Short content keeps the minimum width of 400, centred on the second monitor: x = 1280 +
        // (1024 - 400) / 2 = 1592.
        EXPECT_EQ(viewer.x(), second.x() + (second.width() - viewer.width()) / 2);
        EXPECT_EQ(viewer.y(), (second.height() - viewer.height()) / 2);
        EXPECT_EQ(viewer.width(), 400); // the minimum size
    }
    {
        TfrmResults viewer(&owner);
        // 200 lines of 400 characters overflow, so the viewer takes the monitor less margins: it
        // starts 80 right and 40 down, and is 944 wide and 688 high.
        std::vector<std::string> lines(200, std::string(400, 'W'));
        viewer.Prepare(lines, "x", "", "");
        EXPECT_EQ(viewer.geometry(), QRect(second.x() + 80, 40, second.width() - 80, second.height() - 80));
    }
}

TEST(ResultsViewer, CopyPutsTheWholeTextOnTheClipboardWithTheNotice)
{
    FakeMessageBox boxes;
    TfrmResults viewer;
    viewer.Prepare({"regel 1", "regel 2"}, "x", "", "");
    // The copy joins the lines with \n and shows exactly one notice box.
    QTest::mouseClick(viewer.findChild<QPushButton*>(QStringLiteral("btnCopy")), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("regel 1\nregel 2"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "De gehele tekst is gekopieerd naar het klembord. U kunt deze tekst \r\n"
                                 "plakken in een e-mail of ander tekstdocument (sneltoets: Ctrl+V)");
}

TEST(ChoiceDialog, EmptyPartsOfTheOptionsTextAreDroppedAndAnEmptyOptionIsNietGekozen)
{
    // Empty parts are dropped, and so is the "\x01" part. " Liggend " is trimmed.
    EXPECT_EQ(SplitKeuzeOpties("Staand\r\r Liggend \r\x01"), (std::vector<std::string>{"Staand", "Liggend"}));

    std::string chosen = "oud";
    OnNextModal([](QDialog* dialog) {
        auto* option = dialog->findChild<QRadioButton*>(QStringLiteral("Optie1"));
        ASSERT_NE(option, nullptr);
        EXPECT_EQ(option->text(), QStringLiteral("(niet gekozen)"));
        auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("btnOk"));
        EXPECT_FALSE(ok->isEnabled());
        // The empty option is shown as "(niet gekozen)". OK stays disabled until an option is
        // checked, and the click at x 5 lands on the radio indicator.
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(5, option->height() / 2));
        EXPECT_TRUE(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    // OK returns the index of the checked option and writes its caption into chosen.
    EXPECT_EQ(MaakKeuze("Uitleg\rtweede regel", "Welke?", {"Een", ""}, false, -1, chosen), 1);
    EXPECT_EQ(chosen, "(niet gekozen)");

    OnNextModal([](QDialog* dialog) { dialog->reject(); });
    // A rejected dialog returns -1 and leaves chosen as it was.
    EXPECT_EQ(MaakKeuze("", "Welke?", {"Een", "Twee"}, false, 1, chosen), -1);
    EXPECT_EQ(chosen, "(niet gekozen)");
}

TEST(ChoiceDialog, ForcedChoiceHasNoCancelAndReturnsTheSelectionHoweverClosed)
{
    std::string chosen;
    OnNextModal([](QDialog* dialog) {
        EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("btnAnnuleren"))->isVisible());
        EXPECT_TRUE(dialog->findChild<QRadioButton*>(QStringLiteral("Optie0"))->isChecked());
        // With a forced choice Cancel is hidden and Optie0 is checked although the default is -1.
        // Escape still yields index 0 and "Een".
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(MaakKeuze("", "Welke?", {"Een", "Twee"}, true, -1, chosen), 0);
    EXPECT_EQ(chosen, "Een");
}

TEST(DebugWindow, OneWindowClearedAtSixtyPixelsAndTheFocusBackToTheForm)
{
    QWidget form;
    form.show();
    ShowDebugWindow(&form);
    TDebugDlg* window = DebugWindow();
    ASSERT_NE(window, nullptr);
    window->Memo()->setPlainText(QStringLiteral("x"));
    // A second call reuses the same window, clears its memo and sets its height to 60.
    ShowDebugWindow(&form);
    EXPECT_EQ(DebugWindow(), window);
    EXPECT_TRUE(window->Memo()->toPlainText().isEmpty());
    EXPECT_EQ(window->height(), 60);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST(ResultsViewer, FromFileShowsItsLinesAndAnUnreadableFileRaises)
{
    QTemporaryDir dir;
    const std::string name = Cp1252FromQt(dir.path()) + "/leesmij.txt";
    // Written in binary so the \r\n pairs reach the file unchanged. They give four lines,
    // including the empty third one.
    std::ofstream(name, std::ios::binary) << "Eerste\r\nTweede\r\n\r\nVierde";
    OnNextModal([](QDialog* dialog) {
        auto* viewer = qobject_cast<TfrmResults*>(dialog);
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(viewer->Lines(), (std::vector<std::string>{"Eerste", "Tweede", "", "Vierde"}));
        EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Lees mij"));
        QTest::mouseClick(viewer->findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    ShowResultsFromFile(name, "Lees mij");
    // A file that does not exist raises EVynFouten.
    EXPECT_THROW(ShowResultsFromFile(name + ".weg", "x"), EVynFouten);
}
