#pragma once

#include "framework/VynForm.h"
#include "framework/wtAlg32Forms.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QRadioButton;
class TRTFEdit;

// "Afdrukken": what of the editor's current document to print.
class TRTFPrintDlg : public VynForm<QDialog, TVynForm>
{
    Q_OBJECT

public:
    TRTFPrintDlg(const TwoPhaseKey& key, QWidget* owner = nullptr);

    void Recalculate() override {}
    void InitDataFormFlag() override { IsDataForm = false; }

    // 2 the whole current document, 3 the current page, 4 the pages of the page list.
    int PrintMode = 2;
    QPointer<TRTFEdit> Owner;

    QLabel* ActiveDoc1 = nullptr;
    QRadioButton* RB2 = nullptr;
    QRadioButton* RB3 = nullptr;
    QRadioButton* RB4 = nullptr;
    QLineEdit* PageList1 = nullptr;
    QLabel* Label1 = nullptr;

    void RB1Click();
    void RB4Click();
    void BitBtn1Click();
};
