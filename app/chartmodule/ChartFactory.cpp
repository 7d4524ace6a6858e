#include "app/chartapi/ChartInterface.h"
#include "app/chartmodule/ChartCanvas.h"

#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QValueAxis>

namespace chartmodule {
namespace {

QFont PrepareFont(const QString& family, int points, bool bold)
{
    QFont font(family);
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

class ChartFactory final : public chartapi::IFactory
{
public:
    chartapi::IView* Create(QWidget* parent, const QString& family) override { return new ChartCanvas(parent, family); }

    // Draws as the chart windows draw (plot, axes with their titles and labels, a line, the title's and labels'
    // fonts); nothing stays on the screen.
    void Prepare(const QString& family) override
    {
        auto* chart = new QChart(); // the view's
        chart->setBackgroundRoundness(0);
        chart->setMargins(QMargins(1, 1, 1, 1));
        chart->legend()->hide();
        chart->setLocale(QLocale(QLocale::Dutch, QLocale::Netherlands));
        chart->setLocalizeNumbers(true);
        auto* bottom = new QValueAxis(chart);
        auto* left = new QValueAxis(chart);
        chart->addAxis(bottom, Qt::AlignBottom);
        chart->addAxis(left, Qt::AlignLeft);
        for (QValueAxis* axis : {bottom, left}) {
            axis->setTitleFont(PrepareFont(family, 10, false));
            axis->setTitleText(QStringLiteral("Aantal jaar 0123456789 %"));
            axis->setLabelFormat(QStringLiteral("%.0f"));
            LabelsInFamily(*axis, family);
        }
        chart->setTitleFont(PrepareFont(family, 11, true));
        chart->setTitle(QStringLiteral("Erfbelasting 0123456789"));
        auto* line = new QLineSeries(chart);
        line->append(0, 0);
        line->append(10, 10);
        chart->addSeries(line);
        line->attachAxis(bottom);
        line->attachAxis(left);
        QChartView view(chart);
        view.resize(900, 600);
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        view.render(&painter);
        painter.setFont(PrepareFont(family, 8, false));
        painter.drawText(QPointF(4, 12), QStringLiteral("0123456789 %,.-"));
        painter.end();
    }
};

} // namespace
} // namespace chartmodule

extern "C" __attribute__((visibility("default"))) chartapi::IFactory* ZorpaChartFactory()
{
    static chartmodule::ChartFactory factory;
    return &factory;
}
