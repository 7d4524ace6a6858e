#pragma once

#include "controls/RekmachState.h"

#include <QDialog>
#include <QPointer>

#include <string>

class QAbstractButton;
class QCheckBox;
class QLabel;

// The calculator dialog "Rekenmachine" with key preview over TRekenState. The mode follows key "Wetenschappelijk"
// of section "RekenMachine" in the per-user settings file, and is written back when the dialog goes. Tested in
// tests/controls/Rekmach_test.cpp.
class TRekenMachine : public QDialog
{
    Q_OBJECT

public:
    explicit TRekenMachine(QWidget* owner = nullptr);
    ~TRekenMachine() override;

    // The grid "Plak" posts UM_CALCRESULT to; enables "Plak".
    void SetPasteTarget(QWidget* grid);
    void StartFromCell(char key, const std::string& text);
    [[nodiscard]] const TRekenState& State() const { return m_state; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void key(char k);
    void euro(bool toGuilder);
    void showHelp();
    void afterCommand();
    QAbstractButton* addButton(const char* name, const QString& caption, const QString& hint, bool speed, int row,
                               int column, int columnSpan = 1);

    TRekenState m_state;
    QPointer<QWidget> m_pasteTarget;
    QLabel* m_display = nullptr;
    QCheckBox* m_scientific = nullptr;
    QAbstractButton* m_plak = nullptr;
    QAbstractButton* m_mr = nullptr;
};

// Runs the calculator modally for a grid cell or F5 (key 0); true when it closed with OK.
bool RunCalculator(QWidget* owner, QWidget* pasteGrid, char key, const std::string& text);
// Makes RunCalculator the program's calculator hook.
void InstallCalculator();
