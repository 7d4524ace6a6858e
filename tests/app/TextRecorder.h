/*
 * A paint device whose engine records each text item drawn on it, and nothing else. For every item
 * it keeps the text, the font asked for and the start point, mapped through the painter's
 * transform. Every other drawing call is dropped. Its metrics describe a 96 dpi, 32-bit device of
 * the given size, so painting onto it lays text out as a screen at that resolution would. The list
 * is read through Texts() after painting. The recorder owns its engine and cannot be copied.
 */
#pragma once

#include <QFont>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QTextItem>

#include <vector>

struct DrawnText
{
    QString Text;
    QFont Font;
    // Taken through the painter's transform when drawn, so it is in device coordinates, not the
    // coordinates the painter was given.
    QPointF At; // on the device
};

// The texts a widget draws, each with the font it asked for and where it starts; nothing else of the drawing is kept.
class TextRecorder final : public QPaintDevice
{
public:
    explicit TextRecorder(QSize size) : m_size(size) {}
    ~TextRecorder() override = default;
    TextRecorder(const TextRecorder&) = delete;
    TextRecorder& operator=(const TextRecorder&) = delete;

    [[nodiscard]] QPaintEngine* paintEngine() const override { return &m_engine; }
    [[nodiscard]] const std::vector<DrawnText>& Texts() const { return m_engine.Texts; }

protected:
    [[nodiscard]] int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            // At 96 dpi one pixel is 25.4/96 mm, which gives pixels * 254 / 960: 960 pixels give
            // 254 mm.
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    class Engine final : public QPaintEngine
    {
    public:
        // Claiming every feature keeps QPainter from emulating any, so text arrives here as
        // drawTextItem calls rather than as paths or images.
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            // state is the painter's current state, set before each draw, so its transform places
            // the item where it lands on the device.
            Texts.push_back({item.text(), item.font(), state->transform().map(at)});
        }
        [[nodiscard]] Type type() const override { return User; }

        std::vector<DrawnText> Texts;
    };

    QSize m_size;
    // Mutable because paintEngine() is const, yet painting appends texts through the pointer it
    // returns.
    mutable Engine m_engine;
};
