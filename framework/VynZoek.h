#pragma once

#include "framework/VynDlgForm.h"
#include "framework/VynToc.h"
#include "gui/ProgramState.h"

#include <QDialog>
#include <QPointer>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class TVynHoofdForm;
class TVynTreeNode;

// The text search ("Tekst Zoeken"): finds a page by the words of the contents or of the fixed texts (labels) on
// the pages, goes there and makes the found label blink. And the contents search ("Zoeken"), which searches the
// entries' captions, descriptions and search texts. Tested in tests/framework/hoofdform_test.cpp.

// One index item: a contents node, or a label on a page.
struct TZoekInfo
{
    int ListIndex = -1;
    TVynTreeNode* TreeNode = nullptr; // a contents item
    TTocRec TocEntry; // a label item: the entry of its page
    std::string PageFormName;
    int PageFormIndex = -1;
    int Page = -1;
    QPointer<QWidget> Control;
    std::string Key; // "[" + path + "]" + lower-case text

    [[nodiscard]] bool IsLabel() const { return TreeNode == nullptr; }
};

class TZoekDlgExt1 final : public TVynDlgForm
{
    Q_OBJECT

public:
    static constexpr int kBlinkInterval = 300;
    static constexpr int kBlinkTicks = 11;
    static constexpr std::size_t kShownLength = 50;
    static constexpr int kHelpContext = 2022;

    TZoekDlgExt1(const TwoPhaseKey& key, QWidget* owner);
    ~TZoekDlgExt1() override;

    // Item texts with their info, sorted by text (letter case ignored) once built.
    std::vector<std::pair<std::string, std::unique_ptr<TZoekInfo>>> SearchIndex;
    std::vector<std::string> SearchWords;
    bool IndexBuilt = false;
    bool FirstShow = true;
    QPointer<QWidget> FoundLabel;
    TColor FoundLabelColor = 0;

    void BuildIndex();
    void Filter();
    void SelectionChanged();
    // The selected result: history, hide, blink its label, go to its page.
    void Go();
    // One tick of the blinking.
    void BlinkTick();
    [[nodiscard]] std::vector<std::string> History() const;
    [[nodiscard]] QTimer* BlinkTimer() const { return m_timer; }

    void InitVarList() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] TVynHoofdForm* Main() const;
    void addLabelItems(TVynHoofdForm& main);
    [[nodiscard]] TZoekInfo* SelectedItem() const;
    [[nodiscard]] TZoekInfo* itemAt(int row) const;

    QComboBox* m_entry;
    QListWidget* m_list;
    QPushButton* m_go;
    QCheckBox* m_shortMode;
    QLabel* m_desc;
    QTimer* m_timer;
    int m_ticks = 0;
};

// The one text search dialog of the program, kept from its first opening.
extern QPointer<TZoekDlgExt1> ZoekDlgExt1;

// What the contents search gets and gives back.
struct TzoekenRec
{
    const TTocList* Toc = nullptr;
    int Chosen = -1; // the entry chosen, -1 none
    std::string SearchText;
    int LastListIndex = -1;
};

class TdlgZoeken final : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kRefreshInterval = 100;

    explicit TdlgZoeken(TzoekenRec& rec, QWidget* owner = nullptr);

    // The entries that match every word of the text (in caption, description or search text), in list order.
    [[nodiscard]] static std::vector<int> Matches(const TTocList& toc, const std::string& text);
    void Refresh();
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TzoekenRec& m_rec;
    QLineEdit* m_key;
    QListWidget* m_list;
    QTimer* m_timer;
    std::vector<int> m_entries;
};

// Starts a search: mode 0 the contents search (modal; the chosen entry is opened), 1 and 2 the text search.
void StartSearch(TVynHoofdForm& main, int mode);
