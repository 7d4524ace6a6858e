/*
 * Lays out the status bar. Its two text labels share the top-left corner and get the full width
 * only while they hold text. A row of labels is spread across the width, starting at LabelLeft.
 * The text setters and resizeEvent call the layout helpers, so geometry follows each change of
 * text, count or size.
 */
#include "controls/InfoBar.h"

#include "gui/wtAlgAllColours.h"
#include "platform/QtText.h"

TInfoPanel::TInfoPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("InfoPanel"));
    setFrameStyle(QFrame::NoFrame);
    // Without auto-fill, the Window colour set in the palette would not be painted.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(0xFFFFFF));
    setPalette(pal);
}

TInfoBar::TInfoBar(QWidget* parent) : TInfoPanel(parent)
{
    m_speciaalPanel = createTextPanel("Speciaal");
    m_meldingPanel = createTextPanel("Melding");
    QFont bold = m_meldingPanel->font();
    bold.setBold(true);
    m_meldingPanel->setFont(bold);
}

QLabel* TInfoBar::createTextPanel(const char* name)
{
    auto* panel = new QLabel(QString::fromLatin1(name), this);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setTextFormat(Qt::PlainText);
    // Zero width keeps the panel's name, used as its first text, hidden until a setter gives it
    // text.
    panel->setGeometry(0, 0, 0, height());
    panel->setVisible(true);
    return panel;
}

void TInfoBar::setPanelText(QLabel* panel, std::string& stored, std::string_view text)
{
    if (text != stored) {
        // An empty text leaves the old label text in place; only the width of 0 from layoutPanels
        // hides it.
        if (!text.empty())
            panel->setText(QtFromCp1252(text));
        stored = std::string(text);
        layoutPanels();
    }
    update();
}

void TInfoBar::SetMelding(std::string_view text) { setPanelText(m_meldingPanel, m_melding, text); }

void TInfoBar::SetSpeciaal(std::string_view text) { setPanelText(m_speciaalPanel, m_speciaal, text); }

void TInfoBar::SetMeldingKleur(TColor colour)
{
    // The colour starts at 0xFFFFFF, so setting white first leaves the palette alone.
    if (colour == m_meldingKleur)
        return;
    m_meldingKleur = colour;
    QPalette pal = m_meldingPanel->palette();
    pal.setColor(QPalette::WindowText, ToQColor(colour));
    m_meldingPanel->setPalette(pal);
}

void TInfoBar::SetSpeciaalKleur(TColor colour)
{
    if (colour == m_speciaalKleur)
        return;
    m_speciaalKleur = colour;
    QPalette pal = m_speciaalPanel->palette();
    pal.setColor(QPalette::WindowText, ToQColor(colour));
    m_speciaalPanel->setPalette(pal);
}

// A panel with text fills the bar; one without is 0 wide.
void TInfoBar::layoutPanels()
{
    m_speciaalPanel->setGeometry(0, 0, m_speciaal.empty() ? 0 : width(), height());
    // When both panels hold text, the message panel, created later, is drawn over the special
    // notice.
    m_meldingPanel->setGeometry(0, 0, m_melding.empty() ? 0 : width(), height());
}

void TInfoBar::SetAantal(int count)
{
    if (count != m_aantal) {
        for (TInfoLabel* label : m_labels)
            delete label;
        m_labels.clear();
        for (int i = 0; i < count; ++i) {
            auto* label = new TInfoLabel(this);
            label->setObjectName(QStringLiteral("List%1").arg(i));
            label->move(m_labelLeft, m_labelTop);
            label->SetCaption("");
            label->show();
            m_labels.push_back(label);
        }
        layoutLabels();
    }
    // A negative count builds no labels and is stored as 0.
    m_aantal = std::max(count, 0);
}

void TInfoBar::SetLabelLeft(int left)
{
    if (left == m_labelLeft)
        return;
    m_labelLeft = left;
    layoutLabels();
}

void TInfoBar::SetLabelTop(int top)
{
    if (top == m_labelTop)
        return;
    for (TInfoLabel* label : m_labels)
        label->move(label->x(), top);
    m_labelTop = top;
}

void TInfoBar::layoutLabels()
{
    if (m_labels.empty())
        return;
    // With width 605, left 5 and 3 labels, slot is 200 and the labels go to x = 5, 205 and 405,
    // keeping their own y.
    const int slot = (width() - m_labelLeft) / static_cast<int>(m_labels.size());
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        m_labels[i]->move(m_labelLeft + static_cast<int>(i) * slot, m_labels[i]->y());
}

void TInfoBar::resizeEvent(QResizeEvent* event)
{
    TInfoPanel::resizeEvent(event);
    layoutPanels();
    layoutLabels();
}
