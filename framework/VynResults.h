#pragma once

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <functional>
#include <string>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// Three small windows any part of the program can show: the results viewer (a read-only text that sizes itself
// to its lines, with print and copy), the choice dialog (an explanation and one radio button per option) and the
// debug window. Tested in tests/framework/vynresults_test.cpp.

// The monitor rectangle nearest a point (the screen's available area); tests replace it.
using MonitorNearFn = std::function<QRect(const QPoint& point)>;
MonitorNearFn SetMonitorNear(MonitorNearFn fn);
[[nodiscard]] QRect MonitorNear(const QPoint& point);

class TfrmResults final : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmResults(QWidget* owner = nullptr);

    // Caption, lines (the extra lines first when not empty; every caller line cut at its carriage returns, other
    // characters below a blank dropped), then the size from the text and the place on the owner's monitor.
    void Prepare(const std::vector<std::string>& lines, const std::string& caption, const std::string& extra1,
                 const std::string& extra2);
    [[nodiscard]] const std::vector<std::string>& Lines() const { return m_lines; }

    // "Kopiëren naar klembord".
    void CopyToClipboard();
    // "Afdrukken": Courier New 8 pt, "~~~" starts a page.
    void PrintLines();

private:
    std::vector<std::string> m_lines;
    QPlainTextEdit* m_memo;
    QWidget* m_bottom;
};

// Shows the lines modally in the viewer; the extra lines come first and are left out when empty.
void ShowResults(const std::vector<std::string>& lines, const std::string& caption, const std::string& extra1 = {},
                 const std::string& extra2 = {});
// Throws EVynFouten when the file cannot be read.
void ShowResultsFromFile(const std::string& fileName, const std::string& caption);

// The choice dialog ("Maak keuze").
class TfrmMaakKeuze final : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmMaakKeuze(QWidget* owner = nullptr);

    // Texts, options (an empty one shows "(niet gekozen)"), the cancel button and the preselection; then the
    // size from the texts.
    void Prepare(const std::string& explanation, const std::string& question, const std::vector<std::string>& options,
                 bool forced, int preselected);
    [[nodiscard]] int SelectedIndex() const;
    [[nodiscard]] std::string OptionText(int index) const;

private:
    QLabel* m_explanation;
    QGroupBox* m_group;
    QButtonGroup* m_buttons;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    std::vector<std::string> m_options;
};

// The chosen index, and its text in `chosen`; -1 (and `chosen` unchanged) when cancelled. A forced choice has no
// cancel button, starts at option 0 without a preselection and returns the selected option however it is closed.
int MaakKeuze(const std::string& explanation, const std::string& question, const std::vector<std::string>& options,
              bool forced, int preselected, std::string& chosen);
// The options text split at carriage returns (printable characters kept, parts trimmed, empty parts dropped).
int MaakKeuzeTekst(const std::string& explanation, const std::string& question, const std::string& options,
                   bool forced);
[[nodiscard]] std::vector<std::string> SplitKeuzeOpties(const std::string& options);

// The debug window: one stay-on-top text window for the program, made on first use.
class TDebugDlg final : public QDialog
{
    Q_OBJECT

public:
    explicit TDebugDlg(QWidget* owner = nullptr);
    [[nodiscard]] QPlainTextEdit* Memo() const { return m_memo; }

private:
    QPlainTextEdit* m_memo;
};

// Shows the debug window (cleared, 60 pixels high) and gives the focus back to the form.
void ShowDebugWindow(QWidget* form);
void ShowDebugWindowForCurrentForm();
[[nodiscard]] TDebugDlg* DebugWindow();
