#pragma once

#include <QDialog>

#include <string>
#include <vector>

class IniFile;
class QFileSystemModel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class QTreeView;

// The folder dialog ("opslaggebied"): a folder tree, an edit with the chosen path, the ten folders chosen last
// and, when the caller has one, a button back to the default folder; a missing folder can be created. Tested in
// tests/framework/vyndirdlg_test.cpp.

// The settings that keep the history (section "Directories", keys "PrevDir0".."PrevDir9") and the dialog's
// place ("DirDlg"): the main window's settings; none keeps nothing.
extern IniFile* DirDlgSettings;

class TDirDlg final : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kHistorySize = 10;
    static constexpr int kTimerInterval = 400;

    explicit TDirDlg(QWidget* owner = nullptr);
    ~TDirDlg() override;

    // The folder the edit handed over last (full form without trailing "/"), or the folder just created.
    std::string SelectedDir;
    // The history as stored, newest first.
    std::vector<std::string> PrevDirs;
    [[nodiscard]] const std::string& DefaultDir() const { return m_defaultDir; }
    // An unusable default is dropped; "Standaardwaarde" shows only with a default.
    void SetDefaultDir(const std::string& folder);
    // Takes a usable path over: the old folder goes to the top of the shown history, the tree moves (showing
    // hidden folders when the path lies in one) and the edit shows the path. An empty path clears; an unusable
    // one changes nothing.
    void SetDirectory(const std::string& path);
    // Reads the usable folders of the history from the settings and lists them.
    void LoadHistory();
    // The timer's step: the edit's text is taken over.
    void TakeOverEdit();
    // The tree's current folder ("" when none).
    [[nodiscard]] std::string TreeDirectory() const;
    [[nodiscard]] bool ShowsHidden() const;

    // OK checks the edit (empty: refused; missing: created after a question) and stores the history.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void UpdateHistory(const std::string& folder);
    void SaveHistory();
    void SetTreePath(const std::string& path);
    bool CheckEditOnOk();

    std::string m_defaultDir;
    bool m_updating = false;
    QLineEdit* m_edit;
    QTreeView* m_tree;
    QFileSystemModel* m_model;
    QListWidget* m_history;
    QPushButton* m_default;
    QTimer* m_timer;
};

// The folder dialog behind VraagDir: true and the chosen folder in `folder` on OK; false and `folder` unchanged
// otherwise.
bool RunDirDialog(const std::string& question, std::string& folder, const std::string& defaultDir);
