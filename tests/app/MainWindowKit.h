#pragma once

#include "app/tmMain.h"
#include "base/MessageBox.h"
#include "casecalc/TMvars.h"
#include "tests/app/AppTestSupport.h"

#include <QString>
#include <QWidget>
#include <QtGlobal>

#include <functional>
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

class MainWindowKit : public apptest::ProgramWindowTest
{
protected:
    MainWindowKit();
    ~MainWindowKit() override;

    // Builds and shows the window, opens the kit's case (two parents without children, two assets) and brings the
    // Personalia page on screen; the window is active.
    void Start();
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
    template <typename W = QWidget>
    [[nodiscard]] W* Control(const char* name) const
    {
        return apptest::FindChild<W>(m_main, name);
    }
    [[nodiscard]] TKolomGrid* Grid(const char* name) const;
    // The text the cell editor of a grid shows (empty when it has none).
    [[nodiscard]] static QString EditorText(TKolomGrid* grid);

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

    // Every kind of control of the window that can hold the focus: the tree, the tab strip, a tool-bar button,
    // a page button, and on every page of the four page forms each grid and one control of every other kind.
    [[nodiscard]] std::vector<FocusTarget> FocusTargets();

    CaseTransaction caseGuard;

private:
    TfTmMain* m_main = nullptr;
};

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
