#pragma once

#include "app/mainwindow/tmMain.h"
#include "base/MessageBox.h"
#include "programcase/ProgramCase.h"
#include "tests/app/AppTestSupport.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QtGlobal>

#include <functional>
#include <map>
#include <string>
#include <vector>

class TKolomGrid;

// The user-level kit: the program's main window (TfTmMain) built as main() builds it (the costly page forms after
// the first paint), offscreen, with a case
// loaded, driven by real QTest key and mouse events sent to whatever has the focus. Message boxes, file dialogs,
// the help viewer and the shell are faked by the fixture (`boxes`, `dialogs`, `help`, `shell`).
namespace mainkit {

// A control of the window that can hold the focus: its name in the table and how to find it.
struct FocusTarget
{
    std::string name; // "tree", "Personalia/Personen kgNaamMan", ...
    std::function<QWidget*()> widget;
    std::string page; // the page form and page to show first ("Bezit/Vermogen ouder 1"); empty: any
};

// Message boxes that take the focus while they are shown, as a real modal box does (the fixture's fake boxes
// leave it where it is): each shows a window with a focused OK button, lets the events run and answers the
// default button. Installed while it lives.
class FocusTakingBoxes
{
public:
    FocusTakingBoxes();
    ~FocusTakingBoxes();
    FocusTakingBoxes(const FocusTakingBoxes&) = delete;
    FocusTakingBoxes& operator=(const FocusTakingBoxes&) = delete;

    std::vector<std::string> texts; // cp1252, in the order shown

private:
    MessageBoxHandler m_previous;
};

struct DialogWay;

// The family of the kit's case: a couple with a child has every page; without children the testament forms' pages
// are not there.
enum class KitFamily { WithChild, WithoutChildren };

class MainWindowKit : public apptest::ProgramWindowTest
{
protected:
    MainWindowKit();
    ~MainWindowKit() override;

    // Builds and shows the window, opens the kit's case (two parents, two assets, a child unless asked otherwise)
    // and brings the Personalia page on screen; the window is active.
    void Start(KitFamily family = KitFamily::WithChild);
    // Builds and shows the window as main() does, with no case opened: a start of the program (the settings of
    // the kit's earlier windows stay). A window the kit had is destroyed first.
    void Launch();
    [[nodiscard]] TfTmMain& Main() const { return *m_main; }
    [[nodiscard]] std::string CaseFile() const { return docs() + "Kit"; }

    // --- what the user sees ---
    // The focus widget; null when none.
    [[nodiscard]] static QWidget* Focus();
    // The focused control: a grid's cell editor counts as its grid.
    [[nodiscard]] static QWidget* FocusedControl();
    // The focused control's objectName ("-" for none).
    [[nodiscard]] static std::string FocusName();
    // "<page form>/<page>" on screen.
    [[nodiscard]] std::string Shown() const;
    // The texts of the tab strip's tabs, in order.
    [[nodiscard]] std::vector<std::string> Tabs() const;
    // Whether the contents show the entry ("\\Scenarios\\Resultaten").
    [[nodiscard]] bool InContents(const std::string& path) const;
    template <typename W = QWidget>
    [[nodiscard]] W* Control(const char* name) const
    {
        return apptest::FindChild<W>(m_main, name);
    }
    [[nodiscard]] TKolomGrid* Grid(const char* name) const;
    // The text the cell editor of a grid shows (empty when it has none).
    [[nodiscard]] static QString EditorText(TKolomGrid* grid);
    // What the grid says beside a full cell it was typed into (empty while it says nothing).
    [[nodiscard]] static QString FullCellHint(TKolomGrid* grid);

    // --- what the user does ---
    // A key to the focus widget (the window when there is none), then the queued work runs out.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Characters typed into the focus widget.
    void Type(const QString& text);
    // Shows a page ("Bezit/Vermogen ouder 1") as the tree would.
    void ShowPage(const std::string& page);
    // A left click on a cell of a grid (data row), which enters it.
    void ClickCell(TKolomGrid* grid, int column, int dataRow);
    // Gives the focus to a control as a click or Tab would.
    void FocusOn(QWidget* widget);
    // Closes a popup menu and gives the window back its activation and the focus to the menu's control (the
    // offscreen platform does neither).
    void ClosePopup(QWidget* menu);
    // Runs a menu item ("mPlakken") as a click on it does.
    void RunMenu(const char* action);
    // The text search (F3): types the text, chooses the first contents entry that starts with it and clicks its
    // button. False, with the failure reported, when the search did not open or no entry starts with the text.
    bool ChooseInTextSearch(const QString& text);

    // Shows the first page (in contents order) on which the control of that name is visible; false when none.
    bool ShowPageWith(const char* control);

    // Every kind of control of the window that can hold the focus: the tree, the tab strip, a tool-bar button,
    // a page button, and on every page of the four page forms each grid and one control of every other kind.
    [[nodiscard]] std::vector<FocusTarget> FocusTargets();
    friend std::vector<DialogWay> DialogWays(MainWindowKit& kit);

    CaseTransaction caseGuard;

private:
    TfTmMain* m_main = nullptr;
};

// A dialog or window the user can open, and the way in: a key, a menu item or a button, through the dialogs on the
// way (each by its class, with the buttons clicked in it, by objectName, in order).
struct DialogWay
{
    std::string name; // "Kapitalisatie (Alt+K)"
    std::function<void()> open;
    std::vector<std::pair<std::string, std::vector<std::string>>> through;
    std::string window; // the class of the window reached (QObject::inherits)
    std::string help; // what F1 there asks the help viewer for, as the fake viewer records it
    bool ownWindow = true; // a window of its own (else embedded over the page)
};

// Every dialog and window that the user can open from the window of `kit`, with its way in.
[[nodiscard]] std::vector<DialogWay> DialogWays(MainWindowKit& kit);

// Watches for the dialogs that come on screen (windows of their own and those embedded in the main window): the
// first time one is seen that inherits a class of `inside`, its action runs in the next turn of the event loop
// (inside the dialog's own modal loop), then the dialog is closed when the action left it open.
class DialogWalker
{
public:
    DialogWalker();
    std::map<std::string, std::function<void(QWidget*)>> inside;
    // Whether the dialogs take input now (a dialog that runs a report as it opens does not, until the run is done);
    // the action waits for it in later turns of the loop. Empty: always.
    std::function<bool()> ready;
    // Every dialog seen, by class name, in order.
    std::vector<std::string> seen;

private:
    void look();
    void act(QPointer<QWidget> dialog, std::function<void(QWidget*)> action, int waits = 0);
    QTimer m_poll;
    std::vector<QPointer<QWidget>> m_handled;
};

// Whether a dialog (a window of its own or embedded) is on screen.
[[nodiscard]] bool AnyDialogShown();

// Every warning Qt prints while it lives ("Ambiguous shortcut overload" among them).
class QtWarnings
{
public:
    QtWarnings() { s_warnings.clear(), s_previous = qInstallMessageHandler(&QtWarnings::handle); }
    ~QtWarnings() { qInstallMessageHandler(s_previous); }
    QtWarnings(const QtWarnings&) = delete;
    QtWarnings& operator=(const QtWarnings&) = delete;
    [[nodiscard]] static const std::vector<std::string>& All() { return s_warnings; }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            s_warnings.push_back(text.toStdString());
    }
    static inline std::vector<std::string> s_warnings;
    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace mainkit
