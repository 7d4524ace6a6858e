/*
 * A modal print dialog that lets the user choose the whole current document, the current page or a
 * list of pages, and keeps the choice in PrintMode as 2, 3 or 4. RB2 and RB3 both run RB1Click,
 * which sets mode 2 or 3 and greys out the page list; RB4Click sets mode 4 and enables it. The
 * printer-settings button hands over to the owning editor form.
 */
#include "printing/uRtfPrintDlg.h"

#include "printing/rtf_Editor.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TRTFPrintDlg::TRTFPrintDlg(const TwoPhaseKey& key, QWidget* owner) : VynForm(key, owner)
{
    setObjectName(QStringLiteral("RTFPrintDlg"));
    setWindowTitle(QStringLiteral("Afdrukken"));
    setModal(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    // qobject_cast gives null when the owner is not a TRTFEdit, and then the printer-settings
    // button does nothing.
    Owner = qobject_cast<TRTFEdit*>(owner);
    PrintMode = 2;

    auto* layout = new QVBoxLayout(this);
    ActiveDoc1 = new QLabel(this);
    ActiveDoc1->setObjectName(QStringLiteral("ActiveDoc1"));
    layout->addWidget(ActiveDoc1);
    auto* group = new QGroupBox(QStringLiteral("Afdrukken van:"), this);
    auto* g = new QVBoxLayout(group);
    RB2 = new QRadioButton(QStringLiteral("Gehele huidige document"), group);
    RB2->setObjectName(QStringLiteral("RB2"));
    RB2->setChecked(true);
    RB3 = new QRadioButton(QStringLiteral("Huidige pagina"), group);
    RB3->setObjectName(QStringLiteral("RB3"));
    RB4 = new QRadioButton(QStringLiteral("Selecteer de te printen pagina's"), group);
    RB4->setObjectName(QStringLiteral("RB4"));
    PageList1 = new QLineEdit(group);
    PageList1->setObjectName(QStringLiteral("PageList1"));
    Label1 = new QLabel(QStringLiteral("Voorbeeld: 1,3-5,8,9"), group);
    Label1->setObjectName(QStringLiteral("Label1"));
    for (QWidget* w : {static_cast<QWidget*>(RB2), static_cast<QWidget*>(RB3), static_cast<QWidget*>(RB4),
                       static_cast<QWidget*>(PageList1), static_cast<QWidget*>(Label1)})
        g->addWidget(w);
    layout->addWidget(group);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* setup = buttons->addButton(QStringLiteral("Printerinstellingen"), QDialogButtonBox::ActionRole);
    setup->setObjectName(QStringLiteral("BitBtn1"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKBtn"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBtn"));
    layout->addWidget(buttons);

    connect(RB2, &QRadioButton::clicked, this, [this] { RB1Click(); });
    connect(RB3, &QRadioButton::clicked, this, [this] { RB1Click(); });
    connect(RB4, &QRadioButton::clicked, this, [this] { RB4Click(); });
    connect(setup, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Called once so the disabled page list matches the checked RB2 from the start.
    RB1Click();
}

void TRTFPrintDlg::RB1Click()
{
    // Any state but RB3 checked gives mode 2.
    PrintMode = RB3->isChecked() ? 3 : 2;
    PageList1->setEnabled(false);
    Label1->setEnabled(false);
    QPalette pal = PageList1->palette();
    // The disabled line edit's base takes the dialog's button colour so it looks greyed; RB4Click
    // puts the dialog's base colour back.
    pal.setColor(QPalette::Base, palette().color(QPalette::Button));
    PageList1->setPalette(pal);
}

void TRTFPrintDlg::RB4Click()
{
    PrintMode = 4;
    PageList1->setEnabled(true);
    Label1->setEnabled(true);
    QPalette pal = PageList1->palette();
    pal.setColor(QPalette::Base, palette().color(QPalette::Base));
    PageList1->setPalette(pal);
}

void TRTFPrintDlg::BitBtn1Click()
{
    if (Owner)
        Owner->PrinterSetup1Click();
}
