#pragma once

#include "framework/VynForms.h"
#include "gui/ProgramState.h"
#include "gui/wtAlgAllColours.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// A button without focus that shows one of five frames of a picture strip by its state (up, disabled, pressed,
// down, hot), with speed-button grouping: pressing one button of a group puts the others up. TSpecBtn paints its
// own strip: a rounded rectangle with a centred caption. Tested in tests/controls/graphbtn_test.cpp.

enum TGraphBtnState : std::uint8_t { bsUp, bsDisabled, bsPressed, bsDown, bsHot };

class TCustomGraphBtn : public QWidget
{
    Q_OBJECT

public:
    explicit TCustomGraphBtn(QWidget* parent = nullptr);

    [[nodiscard]] bool Down() const { return m_down; }
    // Forced off without a GroupIndex; a down button of a group without AllowAllUp cannot be set up; a disabled
    // button is enabled first.
    void SetDown(bool down);
    [[nodiscard]] int GroupIndex() const { return m_groupIndex; }
    void SetGroupIndex(int index);
    [[nodiscard]] bool AllowAllUp() const { return m_allowAllUp; }
    void SetAllowAllUp(bool on);
    [[nodiscard]] bool Highlight() const { return m_highlight; }
    void SetHighlight(bool on);
    [[nodiscard]] TGraphBtnState ButtonState() const { return m_state; }
    // The strip of five frames; the button takes the size of one frame.
    void SetBitmap(const QImage& strip);
    [[nodiscard]] const QImage& Strip() const { return m_strip; }

    std::function<void()> OnClick;

    // Another button of the parent went down.
    void ButtonPressed(int groupIndex, TCustomGraphBtn* sender);

protected:
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void setState(TGraphBtnState state);
    // The state a paint shows: disabled while the button is, up again once it is enabled.
    TGraphBtnState paintState();
    bool m_orientationFixed = false;

private:
    void updateExclusive();

    bool m_stripHorizontal = false;
    int m_groupIndex = 0;
    QImage m_strip;
    bool m_allowAllUp = false;
    bool m_highlight = true;
    bool m_mousePressed = false;
    bool m_down = false;
    TGraphBtnState m_state = bsUp;
};

// The rounded button of the chart windows, tool dialogs and the main window's page buttons.
class TSpecBtn : public TCustomGraphBtn, public IFontColourStyled
{
    Q_OBJECT

public:
    explicit TSpecBtn(QWidget* parent = nullptr);

    [[nodiscard]] std::string Caption() const { return m_caption; }
    void SetCaption(std::string_view caption);
    bool CanChangeColors = true;
    // Colours and shape; each change leaves the strip to be rebuilt.
    void SetColours(TColor button, TColor buttonDown, TColor moveOverText, TColor text, TColor grayText);
    [[nodiscard]] TColor ButtonColor() const { return m_buttonColor; }
    [[nodiscard]] TColor ButtonDownColor() const { return m_buttonDownColor; }
    [[nodiscard]] TColor TextColor() const { return m_textColor; }
    void SetBorderSize(int size);
    void SetRoundNess(int roundness);
    void SetTightness(int tightness);
    // Builds the strip for the current size: five frames stacked, each a rounded rectangle with the caption.
    void BuildBitmap();
    // The strip, built first when a change left it out of date. A paint draws its state's frame alone, as the
    // strip holds it, so a button keeps no strip of its own.
    [[nodiscard]] const QImage& Strip();

    void ApplyFontAndColours(int size, const std::string& fontName) override;

protected:
    void changeEvent(QEvent* event) override;
    // Pages are built in code, so the strip follows the size the page gives (there is no end of loading).
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void invalidateStrip();
    // Frames first..first + count - 1 of the strip, stacked, at the current size.
    [[nodiscard]] QImage frames(int first, int count) const;

    std::string m_caption;
    TColor m_buttonColor = clBtnFace;
    TColor m_buttonDownColor = clWindow;
    TColor m_moveOverTextColor = clHighlightText;
    TColor m_textColor = clBtnText;
    TColor m_grayTextColor = clGrayText;
    TColor m_color = clBtnFace;
    int m_borderSize = 1;
    int m_roundNess = 0;
    int m_tightness = 1;
    bool m_building = false;
    bool m_stripStale = false;
};
