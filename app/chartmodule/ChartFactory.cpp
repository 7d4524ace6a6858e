#include "app/chartapi/ChartInterface.h"
#include "app/chartmodule/ChartCanvas.h"

#include <QImage>
#include <QPainter>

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

    void Prepare(const QString& family, const chartapi::Picture& picture) override
    {
        // A window of its own that is never shown: no platform window, nothing on the screen.
        ChartCanvas canvas(nullptr, family);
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

} // namespace
} // namespace chartmodule

extern "C" __attribute__((visibility("default"))) chartapi::IFactory* ZorpaChartFactory()
{
    static chartmodule::ChartFactory factory;
    return &factory;
}
