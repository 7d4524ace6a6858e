#pragma once

#include "app/chartapi/ChartInterface.h"
#include "framework/VynDlgForm.h"

#include <QColor>
#include <QImage>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

class QWidget;
class TSpecBtn;
class TVynCheckBox;
class TVynPanel;
class TVynSpinEdit;

// What every chart window shares: the window (chart on top, a choice panel beside it, a control panel along the
// bottom), the depth and line-width fields and their rules, and the two prints. The chart itself is drawn by the
// chart module (app/chartapi/ChartInterface.h) from the plain picture each window computes. The testament-forms
// chart, the scenario charts and the interest chart derive from TChartDlgForm. Tested in tests/app/charts/.

struct TLineLook
{
    const char* Title; // cp1252
    QColor Colour;
    chartapi::Marker Marker;
};

// The colours of the seven testament forms and of the eight scenarios (red, maroon, teal, fuchsia, green,
// blue, gray, yellow); index 1..8.
[[nodiscard]] QColor ChartPaletteColour(int index);
// The rule of the spin fields: an empty field gives `emptyValue`, otherwise the value within low..high.
[[nodiscard]] int ClampSpinValue(bool empty, int value, int emptyValue, int low, int high);
// The distance between the labels of a vertical axis over `span`: 1, 2, 2,5 or 5 times a power of ten, giving
// about eight steps; never below 1 (0,5 for a span up to 2).
[[nodiscard]] qreal NiceTickInterval(qreal span);
// The vertical axis over a range as drawn (DrawnRange), labelled at NiceTickInterval.
[[nodiscard]] chartapi::Axis ChartValueAxis(std::int64_t bottom, std::int64_t top);
// The lines of `looks` (cp1252 titles) without points yet.
[[nodiscard]] QList<chartapi::Line> LinesOf(const std::vector<TLineLook>& looks);
// The marks of the points left out because their amounts did not fit: red down triangles whose legend entry is
// "Buiten rekenbereik (bedrag te groot)", none yet.
[[nodiscard]] chartapi::Marks PointsTooLargeMarks();
// The height of those marks: just inside the top edge of the drawn range, so the whole mark shows.
[[nodiscard]] qreal PointsTooLargeHeight(std::int64_t bottom, std::int64_t top);

class TChartDlgForm : public TVynDlgForm
{
    Q_OBJECT

public:
    // A chart window captioned `caption` (cp1252); `choices` adds the panel "Tonen:" for tick boxes.
    TChartDlgForm(const TwoPhaseKey& key, QWidget* owner, const char* caption, bool choices);
    ~TChartDlgForm() override;

    void SetHelpKeyword() override;

    // The chart, drawn by the chart module.
    QWidget* Chart1 = nullptr;
    TVynPanel* pnlKiezen = nullptr;
    TVynPanel* pnlControls = nullptr;
    TVynCheckBox* chkBox3D = nullptr;
    TVynSpinEdit* spEd3D = nullptr;
    TVynSpinEdit* spEdLijnDik = nullptr;
    TSpecBtn* spbHuwVoorw = nullptr;
    TSpecBtn* spbGemVanGoed = nullptr;
    TSpecBtn* spbMooiAfdruk = nullptr;
    TSpecBtn* spbKladAfdruk = nullptr;
    TSpecBtn* spbSluiten = nullptr;

    // The chart is drawn with depth, and the depth in percent.
    [[nodiscard]] bool Is3D() const { return m_3d; }
    [[nodiscard]] int DepthPercent() const { return m_depth; }
    void Set3D(bool on);
    void SetDepthPercent(int percent);
    [[nodiscard]] int LineWidth() const { return m_lineWidth; }
    // The chart's title as drawn above the legend.
    [[nodiscard]] QString ChartTitle() const;
    // The legend's entries, in the order drawn.
    [[nodiscard]] QStringList LegendTexts() const;
    // The chart as it shows now.
    [[nodiscard]] QImage ChartImage() const;
    // "3D" ticked or unticked (also "Printen op conclusie"): the depth field shown and the chart drawn with depth
    // while ticked, the depth field set to its start value.
    void chkBox3DClick();

    // The DocumentModified found when the window was shown; written back when it is hidden.
    [[nodiscard]] bool SavedDocumentModified() const { return m_savedModified; }

    // "Afdruk (fijn)": the chart into the page of a landscape job on the default printer, job title "Chart1".
    // No printer: an information box. True when printed.
    bool PrintChart();
    // "Afdruk (grof)": with "3D" the window without its panels through the form print; otherwise the chart in
    // its print colours. Colours and panels are restored also when printing throws.
    bool PrintCoarse();

protected:
    // Once per show, before the first rebuild: what the window does "on activation". Qt activates a window again
    // after every message box, so the framework's activations cannot carry it.
    virtual void ShowSetUp() {}
    // The print colours (black grid, black lines, silver marker fills) on or off.
    void PrintColours(bool on);

    // Controls of the bottom panel, in the order they are added.
    void Add3DControls(int low, int step, int initial);
    void AddLineWidthControl();
    void AddRegimeButtons();
    void AddPrintAndCloseButtons();
    TVynCheckBox* AddTickBox(TVynPanel* panel, const char* name, const char* caption);
    TSpecBtn* AddButton(const char* name, const char* caption, const char* hint = nullptr);

    // Draws the picture with the window's titles (cp1252) in place of the one before.
    void DrawChart(chartapi::Picture picture, const std::string& title, int titlePoints, const std::string& bottom,
                   const std::string& left);
    // Draws a picture with its titles in place of the one before.
    void DrawPicture(const chartapi::Picture& picture);

    // The rule of the depth field: empty and minimum values.
    int m_depthEmpty = 1;
    int m_depthLow = 1;
    int m_depthSet = 3; // what ticking "3D" sets
    bool m_3dOnShow = false;

    void FormShown() override;
    void hideEvent(QHideEvent* event) override;

private:
    void depthChanged();
    void lineWidthChanged();

    chartapi::IView* m_view = nullptr; // a child of the window
    QWidget* m_chartArea = nullptr;
    bool m_3d = false;
    int m_depth = 1;
    int m_lineWidth = 1;
    bool m_shownSetUp = false;
    bool m_savedModified = false;
    bool m_clamping = false;
};
