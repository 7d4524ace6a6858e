/*
 * Builds the program's main window inside a test, loads a small case into it and drives it with
 * real QTest key and mouse events sent to whatever holds the focus. Start writes the case file
 * from the global case state, clears that state, then Launch builds the window with deferred page
 * forms and waits until all of them exist. Start then opens the file, so the case reaches the
 * window only through OpenCaseFile. Each input helper ends with apptest::settle so queued work has
 * run before the test looks. FocusTargets and DialogWays build tables for parameterised tests,
 * while DialogWalker polls every 20 ms for dialogs on screen and acts on each one once.
 */
#include "tests/app/MainWindowKit.h"

#include "casecalc/CaseFields.h"
#include "casecalc/ZulIO.h"
#include "controls/KolSGrid32.h"
#include "framework/NbTabset.h"
#include "framework/VynTree.h"
#include "framework/VynTreeView.h"
#include "framework/VynZoek.h"
#include "tests/support/ProgramPrintingAccess.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace mainkit {

namespace {

// The real main window; the test binary's own arguments are no document.
class KitMain final : public TfTmMain
{
public:
    // Launch builds it through CreateTwoPhase<KitMain>(), which passes the key, and destroys it
    // through DestroyTwoPhase.
    explicit KitMain(const TwoPhaseKey& key) : TfTmMain(key, ProgramPrinting(), ProgramDocument())
    {
        CommandLineArguments.clear();
    }
};

// The kit's case: two parents, two assets, and their daughter Anna unless asked otherwise.
void writeCase(const std::string& file, KitFamily family)
{
    // The case lives in globals: clearing first keeps leftovers of an earlier test out of the
    // saved file, and clearing after saving leaves the globals empty until Start opens the file.
    ClearCase();
    apptest::SetTwoParents("n");
    Bezit[1][5].Waarde = 300000;
    Bezit[1][5].Groei = 2;
    Bezit[1][9].Waarde = 50000;
    // With WithoutChildren nothing is written to Kinderen after ClearCase, so the saved case has
    // no child.
    if (family == KitFamily::WithChild) {
        Kinderen[1].ErftVan = 0;
        Kinderen[1].Naam = "Anna";
        Kinderen[1].GebDatum = "01011985";
    }
    SaveCase(file, "");
    ClearCase();
}

} // namespace

// The lambda replaces the current message box handler for the object's life. The handler it
// replaced is kept in m_previous so the destructor can put it back.
FocusTakingBoxes::FocusTakingBoxes()
    : m_previous(SetMessageBoxHandler([this](const MessageBoxRequest& request) {
          texts.push_back(request.text);
          QWidget box;
          box.setObjectName(QStringLiteral("KitBox"));
          // The button is a child of the stack-held box, so it is deleted when the box leaves the
          // handler.
          auto* ok = new QPushButton(QStringLiteral("OK"), &box);
          box.show();
          box.activateWindow();
          ok->setFocus();
          // The first settle lets the activation and focus move to the box. The second, after
          // closing, lets them come back before the program gets its answer, as after a real modal
          // box.
          apptest::settle();
          box.close();
          apptest::settle();
          return DefaultModalResult(request.buttons);
      }))
{}

// Each instance restores only the handler it replaced, so nested instances must end in the reverse
// order of their creation.
FocusTakingBoxes::~FocusTakingBoxes() { SetMessageBoxHandler(m_previous); }

MainWindowKit::MainWindowKit() { ClearCase(); }

MainWindowKit::~MainWindowKit()
{
    if (m_main != nullptr)
        DestroyTwoPhase(m_main);
    // Events the torn-down window posted are delivered here, within this test, and not at the
    // first settle of a later one.
    QCoreApplication::sendPostedEvents();
    ClearCase();
}

void MainWindowKit::Start(KitFamily family)
{
    writeCase(CaseFile(), family);
    Launch();
    // An ASSERT inside Launch returns only from Launch. This check stops Start before it uses a
    // window that failed to build or to become active.
    if (::testing::Test::HasFatalFailure())
        return;
    // The checks confirm that the file written above reached the globals and that the window shows
    // the Personalia page before the test takes over.
    m_main->OpenCaseFile(CaseFile());
    apptest::settle();
    ASSERT_EQ(Str40[str40::NaamOuder1].str(), "Jan");
    ASSERT_EQ(Shown(), "Personalia/Personen");
    // Boxes raised while starting up are dropped, so a test sees only the ones its own steps
    // cause.
    boxes.Clear();
}

void MainWindowKit::Launch()
{
    // m_main is nulled right after destruction, so the destructor cannot destroy the same window
    // twice if the build below fails an assertion.
    if (m_main != nullptr) {
        DestroyTwoPhase(m_main);
        m_main = nullptr;
        QCoreApplication::sendPostedEvents();
    }
    DocumentModified = false; // as a process starts
    m_main = CreateTwoPhase<KitMain>();
    // As main() builds it: the costly page forms come after the first paint, one per turn of the event loop.
    m_main->SetDeferredPageForms(true);
    m_main->BouwVyn();
    m_main->show();
    m_main->activateWindow();
    // Keys go to the focus widget, which only settles once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_main));
    // Waits up to 20000 ms for the deferred page forms. A timeout is a fatal failure reported as
    // "late page forms".
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_main->AllPageFormsCreated(); }, 20000)) << "late page forms";
    apptest::settle();
}

QWidget* MainWindowKit::Focus() { return QApplication::focusWidget(); }

// Walks up from the focus widget and returns the first widget that implements IKolomGrid. A cell
// editor therefore reports its grid. Without a grid among the ancestors, the focus widget itself
// is returned, or null when nothing has the focus.
QWidget* MainWindowKit::FocusedControl()
{
    QWidget* focus = Focus();
    for (QWidget* w = focus; w != nullptr; w = w->parentWidget())
        if (dynamic_cast<IKolomGrid*>(w) != nullptr)
            return w;
    return focus;
}

std::string MainWindowKit::FocusName()
{
    QWidget* w = FocusedControl();
    return w == nullptr ? std::string("-") : w->objectName().toStdString();
}

std::string MainWindowKit::Shown() const { return apptest::ShownPage(*m_main); }

std::vector<std::string> MainWindowKit::Tabs() const
{
    std::vector<std::string> tabs;
    ITabStrip* strip = m_main->TabStrip();
    // Testing the strip in the loop condition gives an empty list when the window has no tab
    // strip.
    for (int i = 0; strip != nullptr && i < strip->TabCount(); ++i)
        tabs.push_back(strip->TabText(i));
    return tabs;
}

bool MainWindowKit::InContents(const std::string& path) const
{
    // A path missing from the tree is a non-fatal failure and gives false.
    const TVynTreeViewNodeData* node = TVynTreeView::DataOf(m_main->NavigationTree()->Items().FindByPath(path));
    EXPECT_NE(node, nullptr) << path;
    return node != nullptr && !node->NeverShown;
}

TKolomGrid* MainWindowKit::Grid(const char* name) const { return Control<TKolomGrid>(name); }

QString MainWindowKit::EditorText(TKolomGrid* grid)
{
    const QLineEdit* editor = grid->InplaceEditor();
    return editor != nullptr ? editor->text() : QString();
}

QString MainWindowKit::FullCellHint(TKolomGrid* grid)
{
    const auto* hint = grid->findChild<QLabel*>(QStringLiteral("VolMelding"));
    // A hidden label counts as no hint, even when it still holds text from before.
    return hint != nullptr && hint->isVisible() ? hint->text() : QString();
}

void MainWindowKit::Press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = Focus();
    // With no focus widget the key goes to the main window, so it is not lost.
    QTest::keyClick(target != nullptr ? target : m_main, key, modifiers);
    apptest::settle();
}

void MainWindowKit::Type(const QString& text)
{
    // The focus is looked up again before each character. If a keystroke moves the focus, for
    // example into a grid's cell editor, the remaining characters follow it.
    for (const QChar c : text) {
        QWidget* target = Focus();
        QTest::keyClicks(target != nullptr ? target : m_main, QString(c));
    }
    apptest::settle();
}

bool MainWindowKit::ChooseInTextSearch(const QString& text)
{
    Press(Qt::Key_F3);
    if (ZoekDlgExt1.isNull() || !ZoekDlgExt1->isVisible()) {
        ADD_FAILURE() << "F3 did not show the text search";
        return false;
    }
    auto* list = apptest::FindChild<QListWidget>(ZoekDlgExt1.data(), "lboxContents");
    auto* go = apptest::FindChild<QPushButton>(ZoekDlgExt1.data(), "ZoekButton1");
    Type(text);
    // Picks the first entry starting with the text. For "Bez" over entries "Algemeen" and "Bezit",
    // row becomes 1. It stays -1 when no entry matches.
    int row = -1;
    for (int i = 0; i < list->count() && row < 0; ++i)
        if (list->item(i)->text().startsWith(text))
            row = i;
    if (row < 0) {
        ADD_FAILURE() << "no contents entry starts with " << text.toStdString();
        return false;
    }
    list->setCurrentRow(row);
    QTest::mouseClick(go, Qt::LeftButton);
    apptest::settle();
    return true;
}

void MainWindowKit::ShowPage(const std::string& page)
{
    // The string is split at the first '/': "Bezit/Vermogen ouder 1" gives form "Bezit" and page
    // "Vermogen ouder 1". Without a slash the page name is empty.
    const auto slash = page.find('/');
    const std::string form = page.substr(0, slash);
    const std::string name = slash == std::string::npos ? std::string() : page.substr(slash + 1);
    m_main->StartSubForm(form, name, -1);
    apptest::settle();
    EXPECT_EQ(Shown(), page);
}

void MainWindowKit::ClickCell(TKolomGrid* grid, int column, int dataRow)
{
    // CellRect counts fixed rows, so with one fixed row data row 0 is grid row 1. A cell at Left
    // 10 and Width 80 is clicked at x 50.
    const TGridRectPx r = grid->CellRect(column, dataRow + grid->FixedRows());
    ASSERT_FALSE(r.IsEmpty());
    const QPoint point(r.Left + r.Width / 2, r.Top + r.Height / 2);
    // The cell editor lies over the current cell: the click lands on whatever is there.
    QWidget* target = grid->viewport()->childAt(point);
    if (target == nullptr)
        target = grid->viewport();
    // The point is in viewport coordinates and is mapped into the widget actually hit, such as the
    // cell editor.
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(grid->viewport(), point));
    apptest::settle();
}

void MainWindowKit::FocusOn(QWidget* widget)
{
    // TabFocusReason makes focus-in handling take the same path as a Tab key would.
    widget->setFocus(Qt::TabFocusReason);
    apptest::settle();
}

void MainWindowKit::ClosePopup(QWidget* menu)
{
    menu->close();
    m_main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_main));
    // The focus goes back to the control the menu belongs to, as it does on a desktop.
    QWidget* owner = menu->parentWidget();
    // The owner gets the focus back only when nothing has it or it is still on or inside the menu.
    // Focus the closing moved elsewhere is left where it is.
    if (owner != nullptr && (Focus() == nullptr || Focus() == menu || menu->isAncestorOf(Focus())))
        owner->setFocus(Qt::PopupFocusReason);
    apptest::settle();
}

void MainWindowKit::RunMenu(const char* action)
{
    QAction* item = m_main->Action(action);
    // An unknown action name fails here and returns from RunMenu only, so callers go on.
    ASSERT_NE(item, nullptr) << action;
    item->trigger();
    apptest::settle();
}

bool MainWindowKit::ShowPageWith(const char* control)
{
    for (const auto& [formName, form] : m_main->CreatedPageForms()) {
        for (int p = 0; p < form->PageCount(); ++p) {
            // Pages that are not available, or that StartSubForm refuses, are skipped. When
            // nothing matches, the last page shown stays on screen.
            if (!form->PageAvailable(p) ||
                !m_main->StartSubForm(form->DisplayName(), form->PageNames[static_cast<std::size_t>(p)], -1))
                continue;
            apptest::settle();
            const QWidget* w = m_main->CurrentPageForm()->findChild<QWidget*>(QString::fromLatin1(control));
            if (w != nullptr && w->isVisible())
                return true;
        }
    }
    return false;
}

std::vector<FocusTarget> MainWindowKit::FocusTargets()
{
    std::vector<FocusTarget> targets;
    TfTmMain* main = m_main;
    // Each finder captures the window pointer and looks its widget up only when called, at test
    // time.
    targets.push_back({"tree", [main] { return static_cast<QWidget*>(main->TreeView()); }, {}});
    targets.push_back({"tab strip", [main] { return static_cast<QWidget*>(main->TabSet()); }, {}});
    targets.push_back({"tool-bar button", [main] { return main->Control("sbRekenMachine"); }, {}});
    targets.push_back({"page button", [main] { return main->Control("bBezit"); }, {}});
    targets.push_back({"the window", [main] { return static_cast<QWidget*>(main); }, {}});
    // All page names are gathered before any is shown, so showing pages does not disturb the loop
    // over the forms.
    std::vector<std::string> pages;
    for (const auto& [formName, form] : main->CreatedPageForms())
        for (int p = 0; p < form->PageCount(); ++p)
            if (form->PageAvailable(p))
                pages.push_back(form->DisplayName() + "/" + form->PageNames[static_cast<std::size_t>(p)]);
    for (const std::string& page : pages) {
        const auto slash = page.find('/');
        if (!main->StartSubForm(page.substr(0, slash), page.substr(slash + 1), -1))
            continue;
        apptest::settle();
        // A page the window does not actually show is skipped, so its controls are never listed
        // under the wrong page.
        if (Shown() != page)
            continue;
        // Holds the kinds already taken on this page, so each page yields one control per kind.
        // Grids are keyed by objectName, so every grid counts. Buttons are keyed by class name, so
        // a QPushButton and a QToolButton each count once.
        std::set<std::string> kinds;
        for (QWidget* w : main->CurrentPageForm()->findChildren<QWidget*>()) {
            if (w->objectName().isEmpty() || w->focusPolicy() == Qt::NoFocus || !w->isEnabled() || !w->isVisible())
                continue;
            std::string kind;
            if (dynamic_cast<IKolomGrid*>(w) != nullptr)
                kind = "grid " + w->objectName().toStdString(); // every grid
            else if (dynamic_cast<IKolomGrid*>(w->parentWidget() != nullptr ? w->parentWidget()->parentWidget()
                                                                            : nullptr) != nullptr)
                continue; // a grid's cell editor
            else if (qobject_cast<QLineEdit*>(w) != nullptr)
                kind = "line edit";
            else if (qobject_cast<QTextEdit*>(w) != nullptr)
                kind = "text edit";
            else if (qobject_cast<QComboBox*>(w) != nullptr)
                kind = "combo box";
            else if (qobject_cast<QAbstractSpinBox*>(w) != nullptr)
                kind = "spin box";
            else if (qobject_cast<QAbstractButton*>(w) != nullptr)
                kind = std::string("button ") + w->metaObject()->className();
            else
                continue;
            if (!kinds.insert(kind).second)
                continue;
            const QString name = w->objectName();
            QWidget* form = main->CurrentPageForm();
            // The finder searches the page form by objectName at call time, and the page field
            // tells the test which page to show first.
            targets.push_back(
                {page + " " + name.toStdString(), [form, name] { return form->findChild<QWidget*>(name); }, page});
        }
    }
    return targets;
}

std::vector<DialogWay> DialogWays(MainWindowKit& kit)
{
    // Each factory returns the step that opens a dialog, capturing kit by reference, so the
    // returned ways must not outlive kit. A key step first reactivates the main window, because an
    // earlier dialog may still hold the activation.
    const auto key = [&kit](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return [&kit, k, modifiers] {
            kit.Main().activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&kit.Main()));
            kit.Press(k, modifiers);
        };
    };
    const auto menu = [&kit](const char* action) { return [&kit, action] { kit.RunMenu(action); }; };
    const auto button = [&kit](const char* name) {
        return [&kit, name] {
            ASSERT_TRUE(kit.ShowPageWith(name)) << name;
            QWidget* b = kit.Main().CurrentPageForm()->findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_TRUE(b->isEnabled()) << name;
            QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
            apptest::settle();
        };
    };
    const std::pair<std::string, std::vector<std::string>> print = {"TAfdrukDlg", {"spAllesSel"}};
    // Extends the print dialog step with one more button. For example, printThen("sbvoorbeeld")
    // gives one step: TAfdrukDlg, clicking spAllesSel and then sbvoorbeeld.
    const auto printThen = [&print](const char* next) {
        auto step = print;
        step.second.emplace_back(next);
        return std::vector<std::pair<std::string, std::vector<std::string>>>{step};
    };
    const char* charts = "keyword:Quilvaart__Grafieken";
    // The fields follow DialogWay's order: name, open, through, window class, help request, and
    // ownWindow. Only the text search sets ownWindow to false.
    return {
        {"Waarschuwingen (F7)", key(Qt::Key_F7), {}, "TdlgTmLetOp", "keyword:Quilvaart__Waarschuwingen"},
        {"Info (Shift+Ctrl+F1)",
         key(Qt::Key_F1, Qt::ShiftModifier | Qt::ControlModifier),
         {},
         "TAboutDlg",
         "keyword:Info"},
        {"Rekenmachine (F5)", key(Qt::Key_F5), {}, "TRekenMachine", "context:102"},
        {"Zoeken in inhoudsopgave (Shift+F3)",
         key(Qt::Key_F3, Qt::ShiftModifier),
         {},
         "TdlgZoeken",
         "keyword:Inhoudsopgave_zoeken"},
        {"Tekst zoeken (F3)", key(Qt::Key_F3), {}, "TZoekDlgExt1", "context:2022", false},
        {"Toevoegen bladwijzer", menu("Addbookmark1"), {}, "TfBookmarkDlg", "topic:Bladwijzers#Toevoegen"},
        {"Organiseren bladwijzers", menu("Editbookmark1"), {}, "TfBookmarkDlg", "topic:Bladwijzers#Organiseren"},
        {"Kapitalisatie (Alt+K)",
         key(Qt::Key_K, Qt::AltModifier),
         {},
         "TfKapitaliseren",
         "keyword:Quilvaart__Kapitaliseren"},
        {"Renteberekening", menu("RenteEnkelvSameng"), {}, "TfRenteEnkelvSameng", "keyword:Quilvaart__Rente"},
        {"Erfbelasting", menu("Erfbelasting1"), {}, "TfErfbelasting", "keyword:Quilvaart__Erfbelasting"},
        {"Converteren", menu("Converteren1"), {}, "TConvertDlg", "keyword:Converteren"},
        {"Afdrukken (Ctrl+P)", key(Qt::Key_P, Qt::ControlModifier), {}, "TAfdrukDlg", "keyword:Quilvaart__Afdrukken"},
        {"Afdrukinstellingen", menu("mAfdrukInstellingen"), {}, "TfrmPrIns", "keyword:Opmaak_lettertypen"},
        {"Afdrukvoorbeeld (Afdrukken, voorbeeld op scherm)", key(Qt::Key_P, Qt::ControlModifier),
         printThen("sbvoorbeeld"), "TfrmSchermAf", "keyword:Afdrukvoorbeeld"},
        {"Teksteditor (Afdrukken, afdruk naar editor)", key(Qt::Key_P, Qt::ControlModifier), printThen("sbBestand"),
         "TRTFEdit", "keyword:Teksteditor"},
        {"Grafiek (Testament)", button("spbGrafiek"), {}, "TfrmGrafiek", charts},
        {"Staafdiagram (Scenarios, eerste overlijden)", button("SpecBtn3"), {}, "TChartDlgForm", charts},
        {"Staafdiagram 1e overlijden", button("SpecBtn2"), {}, "TChartDlgForm", charts},
        {"Staafdiagram 2e overlijden", button("SpecBtn6"), {}, "TChartDlgForm", charts},
        {"Conclusie", button("SpecBtn8"), {}, "TChartDlgForm", charts},
        {"Tijdlijn 1e overlijden", button("SpecBtn4"), {}, "TChartDlgForm", charts},
        {"Tijdlijn 2e overlijden", button("SpecBtn1"), {}, "TChartDlgForm", charts},
    };
}

DialogWalker::DialogWalker()
{
    // The connection has no context object. It ends with m_poll, which is destroyed with the
    // walker.
    m_poll.setInterval(20);
    QObject::connect(&m_poll, &QTimer::timeout, [this] { look(); });
    m_poll.start();
}

namespace {

std::vector<QWidget*> shownDialogs()
{
    std::vector<QWidget*> dialogs;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        // Top-level windows appear here once each. Inner dialogs that are themselves windows are
        // skipped, because they already come up as top-level widgets.
        if (qobject_cast<QDialog*>(w) != nullptr)
            dialogs.push_back(w);
        for (QDialog* inner : w->findChildren<QDialog*>())
            if (!inner->isWindow() && inner->isVisible())
                dialogs.push_back(inner);
    }
    return dialogs;
}

} // namespace

bool AnyDialogShown() { return !shownDialogs().empty(); }

void DialogWalker::look()
{
    // Dialogs that were deleted or hidden leave the handled list, so a dialog shown again later is
    // acted on again and recorded again in seen.
    std::erase_if(m_handled, [](const QPointer<QWidget>& d) { return d.isNull() || !d->isVisible(); });
    for (QWidget* dialog : shownDialogs()) {
        if (std::find(m_handled.begin(), m_handled.end(), dialog) != m_handled.end())
            continue;
        m_handled.emplace_back(dialog);
        seen.emplace_back(dialog->metaObject()->className());
        std::function<void(QWidget*)> action;
        // The loop does not stop at the first match, so among several matching keys the last one
        // in the map's sorted order wins. With "QDialog" and "TAfdrukDlg" both inherited, the
        // action under "TAfdrukDlg" runs.
        for (const auto& [cls, act] : inside)
            if (dialog->inherits(cls.c_str()))
                action = act;
        // A dialog with no matching class is recorded in seen and left open.
        if (!action)
            continue;
        act(dialog, action);
    }
}

void DialogWalker::act(QPointer<QWidget> dialog, std::function<void(QWidget*)> action, int waits)
{
    // A dialog in a window of its own takes clicks and keys once its activation has arrived: until then the window
    // system may still give its first control the focus, over a click already made. A busy machine delays it.
    const auto waiting = [this, dialog, waits] {
        if (ready && !ready())
            return true;
        return dialog && dialog->isWindow() && QApplication::activeWindow() != dialog.data() && waits < 250;
    };
    // Bound to the timer: a dialog left when the walker has gone is not touched.
    QTimer::singleShot(waiting() ? 20 : 0, &m_poll, [this, dialog, action, waits, waiting] {
        // The QPointer is null when the dialog was deleted while this step was waiting.
        if (!dialog)
            return;
        if (waiting()) {
            act(dialog, action, waits + 1);
            return;
        }
        action(dialog);
        auto* d = qobject_cast<QDialog*>(dialog.data());
        // Only a QDialog that is still visible is closed. Widgets of other kinds are left to the
        // action.
        if (d == nullptr || !d->isVisible())
            return;
        d->reject();
        // A dialog that refuses to close (its input left invalid) would hold the test in its loop for good.
        if (d->isVisible()) {
            ADD_FAILURE() << d->metaObject()->className() << " stayed open after its action";
            // Calling QDialog::done with its class named skips any override of done in the
            // dialog's own class.
            d->QDialog::done(QDialog::Rejected);
        }
    });
}

} // namespace mainkit
