#include "app/chartapi/ChartInterface.h"
#include "app/chartmodule/ChartCanvas.h"

#include <QImage>
#include <QObject>
#include <QPainter>
#include <QtPlugin>

namespace {

QFont PrepareFont(const QString& family, int points, bool bold)
{
    QFont font(family);
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

} // namespace

// The module's plugin object, made through the plugin's entry point once the program has loaded the module (or,
// linked in as a static plugin, at the tests' first chart). Outside any namespace: Q_IMPORT_PLUGIN names it as it is.
class ZorpaChartPlugin final : public QObject, public chartapi::IFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZORPA_CHART_FACTORY_IID)
    Q_INTERFACES(chartapi::IFactory)

public:
    chartapi::IView* Create(QWidget* parent, const QString& family) override
    {
        return new chartmodule::ChartCanvas(parent, family);
    }

    void Prepare(const QString& family, const chartapi::Picture& picture) override
    {
        // A window of its own that is never shown: no platform window, nothing on the screen.
        chartmodule::ChartCanvas canvas(nullptr, family);
        canvas.resize(900, 560);
        canvas.Draw(picture);
        QImage image(canvas.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        canvas.render(&painter);
        // Rendered, the chart's texts are cached in glyphs a window's paint does not look in; drawn straight, in those
        // it does.
        canvas.DrawTexts(painter);
        // A case's names come into the title.
        painter.setFont(PrepareFont(family, picture.TitlePoints, true));
        for (int quarter = 0; quarter < 4; ++quarter)
            painter.drawText(QPointF(quarter / 4.0, 20),
                             QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz"));
        painter.end();
    }
};

#include "ChartPlugin.moc"
