// The real main window under a user's keys and mouse: F1 on every page, the tree and in dialogs; the focus and the
// caret after a message box and after the window was left; each click of the mouse committing or closing the
// embedded dialog; the text search; grids on a small screen; menu items that cannot work here.
#include "app/mainwindow/tmMain.h"
#include "base/StrTypes.h"
#include "base/clock.h"
#include "casecalc/CaseFields.h"
#include "controls/KolSGrid32.h"
#include "controls/VynLabel.h"
#include "framework/FormMetrics.h"
#include "framework/NbTabset.h"
#include "framework/VynZoek.h"
#include "platform/PageBuilder.h"
#include "platform/QtText.h"
#include "platform/ScreenInfo.h"
#include "programcase/ProgramCase.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/ProgramPrintingAccess.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

using apptest::settle;

class FocusMain final : public TfTmMain
{
public:
    explicit FocusMain(const TwoPhaseKey& key) : TfTmMain(key, ProgramPrinting(), ProgramDocument())
    {
        CommandLineArguments.clear();
    }
};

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

// Saves a picture of the window when ZORPA_SCREENSHOT_DIR names a folder.
void snapshot(QWidget* window, const QString& name)
{
    if (const QString folder = qEnvironmentVariable("ZORPA_SCREENSHOT_DIR"); !folder.isEmpty())
        window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

class MainWindowFocusTest : public apptest::ProgramWindowTest
{
protected:
    MainWindowFocusTest()
    {
        ClearCase();
        InstallLabelCaptions(); // as the program's start does
    }
    ~MainWindowFocusTest() override
    {
        if (main != nullptr)
            DestroyTwoPhase(main);
        QCoreApplication::sendPostedEvents();
        ClearCase();
    }

    // The window with a case of two parents and three children, whose pages may all be left.
    void start()
    {
        main = CreateTwoPhase<FocusMain>();
        main->BouwVyn();
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        apptest::SetTwoParents("e");
        apptest::SetThreeJointChildren(0);
        main->CurrentPageForm()->FullRefresh();
        settle();
    }

    std::string shown() const { return apptest::ShownPage(*main); }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target != nullptr ? target : main, key, modifiers);
        settle();
    }

    void tabTo(const char* name)
    {
        for (int guard = 0; guard < 200 && focusedName() != name; ++guard)
            press(Qt::Key_Tab);
        ASSERT_EQ(focusedName(), name);
    }

    void gotoPage(const char* path, const char* page)
    {
        main->GotoPagePath(path);
        settle();
        ASSERT_EQ(shown(), page);
    }

    // The cell editor of the named grid, with its text replaced by `text` and not yet left.
    QLineEdit* typeInGrid(const char* grid, const QString& text)
    {
        tabTo(grid);
        auto* kolom = dynamic_cast<TKolomGrid*>(focusedControl());
        if (kolom == nullptr || kolom->InplaceEditor() == nullptr || !kolom->InplaceEditor()->hasFocus())
            return nullptr;
        QLineEdit* editor = kolom->InplaceEditor();
        for (int i = editor->text().size(); i > 0; --i)
            QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
        return editor;
    }

    // Clicks the status bar: a place of the window that takes no focus.
    void clickStatusBar()
    {
        QTest::mouseClick(apptest::FindChild(main, "StatusBalk"), Qt::LeftButton, {}, QPoint(6, 6));
        settle();
    }

    // Runs `inside` in the next modal window, then closes it; answers the class name of that window.
    std::string inModal(const std::function<void()>& open, const std::function<void(QWidget*)>& inside)
    {
        std::string opened = "-";
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr)
                return;
            opened = modal->metaObject()->className();
            EXPECT_TRUE(QTest::qWaitForWindowActive(modal));
            inside(modal);
            modal->close();
        });
        open();
        settle();
        return opened;
    }

    CaseTransaction caseGuard;
    ScopedOverride<CaptionFactory> captions{SetCaptionFactory, CaptionFactory{}};
    FocusMain* main = nullptr;
};

TEST_F(MainWindowFocusTest, F1OpensTheHelpOfTheScreenWhereverTheFocusIs)
{
    start();
    struct Case
    {
        const char* path;
        const char* page;
        bool tree; // the focus in the contents tree, else on the page
        const char* help;
    };
    const Case cases[] = {
        {"\\Personalia\\Personen", "Personalia/Personen", false, "keyword:Quilvaart__Personalia"},
        {"\\Bezit\\Gezamenlijk vermogen", "Bezit/Gezamenlijk vermogen", false, "keyword:Quilvaart__Bezit"},
        {"\\Testament\\Varianten en totaal", "Testament/Varianten", false, "topic:Quilvaart__Testament#Varianten"},
        {"\\Scenarios\\Resultaten", "Scenarios/Resultaten", false, "topic:Quilvaart__Scenarios#Resultaten"},
        {"\\Bezit\\Gezamenlijk vermogen", "Bezit/Gezamenlijk vermogen", true, "keyword:Quilvaart__Bezit"},
        {"\\Personalia\\Personen", "Personalia/Personen", true, "keyword:Quilvaart__Personalia"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + (c.tree ? " (tree)" : ""));
        gotoPage(c.path, c.page);
        if (c.tree) {
            apptest::FindChild(main, "TreeView")->setFocus(Qt::MouseFocusReason);
            settle();
            ASSERT_EQ(focusedName(), "TreeView");
        } else {
            TVynSubForm* page = main->CurrentPageForm();
            for (int guard = 0; guard < 50 && !page->isAncestorOf(QApplication::focusWidget()); ++guard)
                press(Qt::Key_Tab);
            ASSERT_TRUE(page->isAncestorOf(QApplication::focusWidget())) << focusedName();
        }
        help.Fake().calls.clear();
        press(Qt::Key_F1);
        EXPECT_EQ(help.Fake().calls, std::vector<std::string>{c.help});
    }

    // A modal dialog keeps its own help; so does the embedded text search.
    help.Fake().calls.clear();
    const std::string modal = inModal([&] { main->Action("Converteren1")->trigger(); },
                                      [](QWidget* dialog) {
                                          // The key goes to the dialog's focus widget, or to the dialog.
                                          QWidget* focus = QApplication::focusWidget();
                                          QTest::keyClick(dialog->isAncestorOf(focus) ? focus : dialog, Qt::Key_F1);
                                      });
    EXPECT_EQ(modal, "TConvertDlg");
    EXPECT_EQ(help.Fake().calls, std::vector<std::string>{"keyword:Converteren"});
    help.Fake().calls.clear();
    gotoPage("\\Bezit\\Gezamenlijk vermogen", "Bezit/Gezamenlijk vermogen");
    press(Qt::Key_F3);
    ASSERT_NE(main->ActieveDialoog(), nullptr);
    press(Qt::Key_F1);
    EXPECT_EQ(help.Fake().calls, std::vector<std::string>{"context:2022"});
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
}

TEST_F(MainWindowFocusTest, TheFocusAndCaretComeBackAfterAMessageBoxAndAfterLeavingTheWindow)
{
    start();
    struct Case
    {
        const char* path;
        const char* page;
        const char* grid;
        const char* typed;
    };
    const Case cases[] = {
        {"\\Personalia\\Personen", "Personalia/Personen", "kgNaamMan", "Janssen"},
        {"\\Bezit\\Gezamenlijk vermogen", "Bezit/Gezamenlijk vermogen", "kgWaardeGez", "12345"},
        {"\\Testament\\Varianten en totaal", "Testament/Varianten", "kgRentePer", "45"},
    };
    int moment = 31;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        gotoPage(c.path, c.page);
        QLineEdit* editor = typeInGrid(c.grid, QString::fromLatin1(c.typed));
        ASSERT_NE(editor, nullptr) << focusedName();
        QTest::keyClick(editor, Qt::Key_Left);
        const int caret = editor->cursorPosition();
        ASSERT_EQ(caret, editor->text().size() - 1);
        const QString text = editor->text();

        // A message box over the window, closed with OK.
        QMessageBox box(QMessageBox::Information, QStringLiteral("Melding"), QStringLiteral("Even iets anders"),
                        QMessageBox::Ok, main);
        QTimer::singleShot(0, &box, [&box] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
            box.accept();
        });
        box.exec();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        settle();
        snapshot(main, QStringLiteral("focus_na_melding_") + QString::fromLatin1(c.grid));
        EXPECT_EQ(QApplication::focusWidget(), editor) << focusedName();
        EXPECT_EQ(editor->text(), text);
        EXPECT_EQ(editor->cursorPosition(), caret);

        // Another program takes the screen (Alt+Tab) and gives it back a minute later. Leaving commits the field,
        // which may show the value anew (a number formatted): then the caret cannot stay where it was.
        QWidget other;
        other.resize(200, 100);
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
        settle();
        other.hide();
        ScopedClock later(LocalDateTime{2022, 12, 12, 10, moment++, 0, 0});
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        settle();
        snapshot(main, QStringLiteral("focus_na_alttab_") + QString::fromLatin1(c.grid));
        ASSERT_EQ(focusedName(), c.grid);
        auto* grid = dynamic_cast<TKolomGrid*>(focusedControl());
        ASSERT_NE(grid->InplaceEditor(), nullptr);
        EXPECT_TRUE(grid->InplaceEditor()->hasFocus());
        const QString shownAgain = grid->InplaceEditor()->text();
        if (shownAgain == text) {
            EXPECT_EQ(grid->InplaceEditor()->cursorPosition(), caret);
            // Typing goes on where it stopped.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0"));
            EXPECT_EQ(grid->InplaceEditor()->text(), text.left(caret) + QLatin1Char('0') + text.mid(caret));
        } else {
            EXPECT_EQ(shownAgain.trimmed().remove(QLatin1Char('.')).remove(QLatin1Char(',')).left(text.size()), text);
        }
        press(Qt::Key_Escape);
    }
}

TEST_F(MainWindowFocusTest, EveryClickCommitsTheFieldOrClosesTheEmbeddedDialog)
{
    start();
    QLineEdit* editor = typeInGrid("kgNaamMan", QStringLiteral("A"));
    ASSERT_NE(editor, nullptr);
    std::vector<std::string> committed;
    for (const char* more : {"", "B", "C"}) {
        QTest::keyClicks(editor, QString::fromLatin1(more));
        clickStatusBar();
        committed.push_back(Str40[str40::NaamOuder1].str());
    }
    EXPECT_EQ(committed, (std::vector<std::string>{"A", "AB", "ABC"}));

    // Qt builds each press on the stack, so three clicks may well come at one address: each one still counts.
    QWidget* bar = apptest::FindChild(main, "StatusBalk");
    const auto pressAt = [bar](quint64 timestamp) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(6, 6), bar->mapToGlobal(QPointF(6, 6)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        press.setTimestamp(timestamp);
        QApplication::sendEvent(bar, &press);
    };
    committed.clear();
    for (const char* more : {"D", "E", "F"}) {
        QTest::keyClicks(editor, QString::fromLatin1(more));
        pressAt(static_cast<quint64>(1000 + committed.size()));
        settle();
        committed.push_back(Str40[str40::NaamOuder1].str());
    }
    EXPECT_EQ(committed, (std::vector<std::string>{"ABCD", "ABCDE", "ABCDEF"}));

    std::vector<bool> closed;
    for (int i = 0; i < 3; ++i) {
        press(Qt::Key_F3);
        ASSERT_NE(main->ActieveDialoog(), nullptr);
        clickStatusBar();
        closed.push_back(main->ActieveDialoog() == nullptr && main->MainTabSet->isEnabled() &&
                         !ZoekDlgExt1->isVisible());
        // The hidden dialog leaves the offscreen window inactive; a window manager gives it back.
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        settle();
    }
    EXPECT_EQ(closed, (std::vector<bool>{true, true, true}));
}

TEST_F(MainWindowFocusTest, TextSearchOpensInItsEntryFindsNestedLabelsAndGivesThePageBack)
{
    start();
    press(Qt::Key_F3);
    TZoekDlgExt1* search = ZoekDlgExt1.data();
    ASSERT_NE(search, nullptr);
    ASSERT_EQ(main->ActieveDialoog(), search);
    auto* entry = apptest::FindChild<QComboBox>(search, "Entry1");
    auto* results = apptest::FindChild<QListWidget>(search, "lboxContents");
    EXPECT_TRUE(QApplication::focusWidget() == entry || QApplication::focusWidget() == entry->lineEdit())
        << focusedName();
    const auto found = [&](const char* words) {
        entry->setEditText(QString::fromLatin1(words));
        std::vector<std::string> out;
        for (int i = 0; i < results->count(); ++i)
            out.push_back(Cp1252FromQt(results->item(i)->text()));
        return out;
    };
    // The same caption on three pages: each row names its page.
    EXPECT_EQ(found("woning (woz)"), (std::vector<std::string>{"Eigen woning (WOZ)   (Bezit / Gezamenlijk vermogen)",
                                                               "Eigen woning (WOZ)   (Bezit / Vermogen ouder 1)",
                                                               "Eigen woning (WOZ)   (Bezit / Vermogen ouder 2)"}));
    EXPECT_EQ(found("liquide"), (std::vector<std::string>{"Liquide middelen   (Bezit / Gezamenlijk vermogen)",
                                                          "Liquide middelen   (Bezit / Vermogen ouder 1)",
                                                          "Liquide middelen   (Bezit / Vermogen ouder 2)"}));

    // Typed and chosen by keys: Return to the list, Return on the first result.
    entry->lineEdit()->selectAll();
    QTest::keyClicks(entry->lineEdit(), QStringLiteral("liquide"));
    QTest::keyClick(entry->lineEdit(), Qt::Key_Return);
    settle();
    QTest::keyClick(results, Qt::Key_Return);
    settle();
    EXPECT_FALSE(search->isVisible());
    EXPECT_EQ(shown(), "Bezit/Gezamenlijk vermogen");
    EXPECT_EQ(main->ActieveDialoog(), nullptr);
    EXPECT_TRUE(main->MainTabSet->isEnabled());
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
}

TEST_F(MainWindowFocusTest, GridsFollowTheSmallerPagesOfASmallScreen)
{
    ScopedScreenInfo small{{640, 480, 96}};
    ScopedOverride<std::uint8_t> screenClass{ScreenClass};
    ScreenClass = 0;
    start();
    snapshot(main, QStringLiteral("klein_scherm"));
    for (const char* name : {"kgNaamMan", "kgGegevensKinderen", "kgWaardeGez"}) {
        SCOPED_TRACE(name);
        auto* grid = apptest::FindChild<TKolomGrid>(main, name);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->DefaultRowHeight(), 15);
        EXPECT_EQ(grid->font().pointSize(), 8);
    }
}

TEST_F(MainWindowFocusTest, OnASmallScreenEveryPageFillsItsPlace)
{
    ScopedScreenInfo small{{640, 480, 96}};
    ScopedOverride<std::uint8_t> screenClass{ScreenClass};
    ScreenClass = 0;
    start();
    const char* const paths[][2] = {{"\\Personalia\\Personen", "Personalia/Personen"},
                                    {"\\Bezit\\Gezamenlijk vermogen", "Bezit/Gezamenlijk vermogen"},
                                    {"\\Testament\\Varianten en totaal", "Testament/Varianten"},
                                    {"\\Scenarios\\Resultaten", "Scenarios/Resultaten"}};
    for (const auto& [path, page] : paths) {
        SCOPED_TRACE(page);
        gotoPage(path, page);
        TVynSubForm* form = main->CurrentPageForm();
        ASSERT_NE(form, nullptr);
        snapshot(main, QStringLiteral("klein_scherm_") + form->objectName());
        EXPECT_EQ(form->size(), QSize(ScreenMetrics.PageFormWidth, ScreenMetrics.PageFormHeight));
        ASSERT_NE(form->Notebook, nullptr);
        EXPECT_EQ(form->Notebook->geometry(), form->rect());
        QWidget* shownPage = form->Notebook->currentWidget();
        ASSERT_NE(shownPage, nullptr);
        EXPECT_EQ(shownPage->size(), form->Notebook->size());
    }
    // The first page's two parents side by side take most of its width, not a corner.
    gotoPage("\\Personalia\\Personen", "Personalia/Personen");
    auto* parents = apptest::FindChild<QWidget>(main, "pnlOuders");
    ASSERT_NE(parents, nullptr);
    EXPECT_GT(parents->width(), ScreenMetrics.PageFormWidth / 2);
}

TEST_F(MainWindowFocusTest, MenuItemsThatCannotWorkHereSaySo)
{
    start();
    shell.Fake().result = 2; // no browser, no mail program
    for (const char* item : {"mWebsite", "mKavrolunt", "Helpdeskemailen1"}) {
        SCOPED_TRACE(item);
        boxes.Clear();
        boxes.Answer(mrYes); // "Wilt u nu toch een e-mail ... sturen?" when the version is not the newest
        main->Action(item)->trigger();
        settle();
        ASSERT_GE(boxes.Count(), 1);
        EXPECT_NE(boxes.Last().text.find("kan hier niet"), std::string::npos) << boxes.Last().text;
    }
}

} // namespace

// What the page shows of the joint total against what the case holds; a value typed and committed on leaving the
// window shows in the total at once, and still after coming back. (The first three rows, the business values, are
// not part of the total: the value goes into "Eigen woning (WOZ)".)
TEST_F(MainWindowFocusTest, TheTotalFollowsAValueCommittedWhenTheWindowIsLeft)
{
    start();
    gotoPage("\\Bezit\\Gezamenlijk vermogen", "Bezit/Gezamenlijk vermogen");
    auto* total = apptest::FindChild<TVynCustomLabel>(main, "clTotGez");
    ASSERT_NE(total, nullptr);
    const auto shownTotal = [total] {
        std::string text = Trim(total->Caption());
        std::erase(text, '.');
        return text;
    };
    const auto caseTotal = [] { return std::to_string(Getallen[getal::WaardeGezamenlijk].get()); };
    tabTo("kgWaardeGez");
    for (int row = 0; row < 4; ++row)
        press(Qt::Key_Down);

    // A message box over a field being typed in: what the page shows still agrees with the case.
    ASSERT_NE(typeInGrid("kgWaardeGez", QStringLiteral("12345")), nullptr);
    QMessageBox box(QMessageBox::Information, QStringLiteral("Melding"), QStringLiteral("Even iets anders"),
                    QMessageBox::Ok, main);
    QTimer::singleShot(0, &box, [&box] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
        box.accept();
    });
    box.exec();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    settle();
    EXPECT_EQ(shownTotal(), caseTotal());

    // Left for another program and back, soon (no refresh on return) and a minute later.
    int moment = 31;
    for (const char* typed : {"23456", "34567"}) {
        SCOPED_TRACE(typed);
        const bool soon = moment == 31;
        ASSERT_NE(typeInGrid("kgWaardeGez", QString::fromLatin1(typed)), nullptr);
        QWidget other;
        other.resize(200, 100);
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
        settle();
        EXPECT_EQ(caseTotal(), typed) << "while away";
        EXPECT_EQ(shownTotal(), caseTotal()) << "while away";
        other.hide();
        ScopedClock later(LocalDateTime{2022, 12, 12, 10, soon ? 30 : moment, 0, 0});
        ++moment;
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        settle();
        snapshot(main, QStringLiteral("totaal_na_alttab_") + QString::fromLatin1(typed));
        EXPECT_EQ(shownTotal(), caseTotal()) << "back";
    }

    // Leaving the cell afterwards changes nothing.
    press(Qt::Key_Tab);
    EXPECT_EQ(caseTotal(), "34567");
    EXPECT_EQ(shownTotal(), caseTotal());
}
