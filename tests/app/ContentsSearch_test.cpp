// The contents search from the real main window: "Extra > Zoeken in inhoudsopgave ..." and Shift+F3, wherever the
// focus is, open it; the entry chosen is the page shown; the key is no one else's. And the text search (F3).
#include "controls/KolSGrid32.h"
#include "framework/VynZoek.h"
#include "tests/app/MainWindowKit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

class ContentsSearchTest : public mainkit::MainWindowKit
{
protected:
    // Does `how` (a key or a menu item) and, once the contents search is on screen, `inside` with it; the dialog's
    // name ("-" when none came).
    std::string Open(const std::function<void()>& how, const std::function<void(QDialog*)>& inside)
    {
        std::string seen = "-";
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible())
                return;
            poll.stop();
            seen = dialog->objectName().toStdString();
            QPointer<QDialog> guard(dialog);
            inside(dialog);
            if (guard && guard->isVisible())
                guard->reject();
        });
        poll.start();
        how();
        apptest::settle();
        // The window system gives the window back its activation when the dialog has gone (offscreen does not).
        Main().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Main()));
        apptest::settle();
        return seen;
    }

    // Types into the search field and picks the first result by the keyboard, as the user does.
    static void Choose(QDialog* dialog, const QString& words)
    {
        auto* key = dialog->findChild<QLineEdit*>(QStringLiteral("SearchKey1"));
        ASSERT_NE(key, nullptr);
        // The field takes the focus once the dialog's window is active, which a slow run sees a little later.
        ASSERT_TRUE(QTest::qWaitFor([key] { return key->hasFocus(); }, 5000));
        QTest::keyClicks(key, words);
        QTest::keyClick(key, Qt::Key_Down);
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lbResults"));
        ASSERT_NE(list, nullptr);
        ASSERT_GE(list->count(), 1);
        EXPECT_EQ(list->currentRow(), 0);
        EXPECT_EQ(list->item(0)->text(), words);
        QTest::keyClick(list, Qt::Key_Return);
    }
};

} // namespace

TEST_F(ContentsSearchTest, TheMenuItemAndShiftF3OpenItAndTheChosenEntryIsShown)
{
    Start();
    const mainkit::QtWarnings warnings;
    QAction* item = Main().Action("mZoekenInhoud");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Zoeken in &inhoudsopgave ..."));
    EXPECT_EQ(item->shortcut(), QKeySequence(QStringLiteral("Shift+F3")));

    // By the menu: the item follows the text search in "Extra".
    const QList<QAction*> extra = Main().findChild<QMenu*>(QStringLiteral("mExtra"))->actions();
    ASSERT_GE(extra.indexOf(item), 1);
    EXPECT_EQ(extra[extra.indexOf(item) - 1]->objectName(), QStringLiteral("sbFind1"));
    EXPECT_EQ(
        Open([this] { RunMenu("mZoekenInhoud"); }, [](QDialog* d) { Choose(d, QStringLiteral("Vermogen ouder 2")); }),
        "dlgZoeken");
    EXPECT_EQ(Shown(), "Bezit/Vermogen ouder 2");

    // By the key, wherever the focus is in the window: the tree, the tab strip, a button, no control, a grid's
    // cell; Esc leaves the page as it is.
    const std::vector<mainkit::FocusTarget> targets = FocusTargets();
    ASSERT_GE(targets.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(targets[i].name);
        ShowPage("Personalia/Personen");
        FocusOn(targets[i].widget());
        EXPECT_EQ(Open([this] { Press(Qt::Key_F3, Qt::ShiftModifier); },
                       [](QDialog* d) { QTest::keyClick(d->focusWidget(), Qt::Key_Escape); }),
                  "dlgZoeken");
        EXPECT_EQ(Shown(), "Personalia/Personen");
    }
    ShowPage("Personalia/Personen");
    TKolomGrid* grid = Grid("kgGegevensKinderen");
    ASSERT_NE(grid, nullptr);
    ClickCell(grid, 1, 0);
    ASSERT_EQ(FocusName(), "kgGegevensKinderen");
    EXPECT_EQ(Open([this] { Press(Qt::Key_F3, Qt::ShiftModifier); },
                   [](QDialog* d) { Choose(d, QStringLiteral("Verwachtingen ouder 1")); }),
              "dlgZoeken");
    EXPECT_EQ(Shown(), "Personalia/Verwachtingen ouder 1");

    // F3 alone is still the text search, embedded in the window; Esc closes it.
    Press(Qt::Key_F3);
    ASSERT_FALSE(ZoekDlgExt1.isNull());
    EXPECT_EQ(Main().ActieveDialoog(), ZoekDlgExt1.data());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    Press(Qt::Key_Escape);
    EXPECT_EQ(Main().ActieveDialoog(), nullptr);
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
    for (const std::string& w : mainkit::QtWarnings::All())
        EXPECT_EQ(w.find("Ambiguous"), std::string::npos) << w;
}

// Shift+F3: Enter on the words of a single entry opens it at once.
TEST_F(ContentsSearchTest, EnterOnASingleHitOpensIt)
{
    Start();
    EXPECT_EQ(Open([this] { Press(Qt::Key_F3, Qt::ShiftModifier); },
                   [](QDialog* d) {
                       auto* key = d->findChild<QLineEdit*>(QStringLiteral("SearchKey1"));
                       ASSERT_NE(key, nullptr);
                       ASSERT_TRUE(QTest::qWaitFor([key] { return key->hasFocus(); }, 5000));
                       QTest::keyClicks(key, QStringLiteral("Vermogen ouder 2"));
                       QTest::keyClick(key, Qt::Key_Return);
                   }),
              "dlgZoeken");
    EXPECT_EQ(Shown(), "Bezit/Vermogen ouder 2");
}

// F3 opens the text search from every control of the Testament pages. Each hit names its page, "Zoeken" goes to
// the first hit without one being chosen, and opened again the last text stands selected, so typing replaces it.
TEST_F(ContentsSearchTest, TextSearchOpensEverywhereAndNamesThePagesOfItsHits)
{
    Start();
    int opened = 0;
    for (const mainkit::FocusTarget& target : FocusTargets()) {
        if (target.page.rfind("Testament/", 0) != 0)
            continue;
        SCOPED_TRACE(target.name);
        if (Shown() != target.page)
            ShowPage(target.page);
        FocusOn(target.widget());
        Press(Qt::Key_F3);
        ASSERT_FALSE(ZoekDlgExt1.isNull());
        EXPECT_TRUE(ZoekDlgExt1->isVisible());
        opened += ZoekDlgExt1->isVisible() ? 1 : 0;
        Press(Qt::Key_Escape);
        EXPECT_FALSE(ZoekDlgExt1->isVisible());
    }
    EXPECT_GT(opened, 5);

    ShowPage("Personalia/Personen");
    Press(Qt::Key_F3);
    ASSERT_TRUE(ZoekDlgExt1->isVisible());
    auto* entry = apptest::FindChild<QComboBox>(ZoekDlgExt1.data(), "Entry1");
    auto* list = apptest::FindChild<QListWidget>(ZoekDlgExt1.data(), "lboxContents");
    auto* go = apptest::FindChild<QPushButton>(ZoekDlgExt1.data(), "ZoekButton1");
    // "Scenario 2" heads a column on four pages.
    Type(QStringLiteral("scenario 2"));
    ASSERT_GE(list->count(), 4);
    std::set<QString> rows;
    for (int i = 0; i < list->count(); ++i) {
        EXPECT_TRUE(rows.insert(list->item(i)->text()).second) << list->item(i)->text().toStdString();
        EXPECT_TRUE(list->item(i)->text().contains(QStringLiteral("(Scenarios / ")))
            << list->item(i)->text().toStdString();
    }
    EXPECT_TRUE(go->isEnabled());
    QTest::mouseClick(go, Qt::LeftButton);
    apptest::settle();
    EXPECT_FALSE(ZoekDlgExt1->isVisible());
    EXPECT_EQ(Shown().rfind("Scenarios/", 0), 0u) << Shown();
    // The window system gives the window back its activation when the search has gone (offscreen does not).
    Main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));

    Press(Qt::Key_F3);
    ASSERT_TRUE(ZoekDlgExt1->isVisible());
    EXPECT_EQ(entry->currentText(), QStringLiteral("scenario 2"));
    EXPECT_EQ(entry->lineEdit()->selectedText(), QStringLiteral("scenario 2"));
    Type(QStringLiteral("woning"));
    EXPECT_EQ(entry->currentText(), QStringLiteral("woning"));
    Press(Qt::Key_Escape);
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
}
