#include "printing/PdfPageDevice.h"

#include "printing/PdfCairo.h"
#include "printing/PdfPaintEngine.h"

#include <climits>

std::string PdfOutputMissing() { return Cairo().missing; }

TPdfPageDevice::TPdfPageDevice(QIODevice& out, const QPageLayout& layout, int resolution)
    : m_layout(layout), m_resolution(resolution), m_engine(TPdfPageEngine::Make(out, layout, resolution))
{}

TPdfPageDevice::~TPdfPageDevice() = default;

void TPdfPageDevice::SetTitle(const QString& title) { m_engine->SetTitle(title); }

void TPdfPageDevice::SetCreator(const QString& creator) { m_engine->SetCreator(creator); }

bool TPdfPageDevice::NewPage() { return m_engine->NewPage(); }

bool TPdfPageDevice::Ok() const { return m_engine->Ok(); }

void TPdfPageDevice::DrawText(QPainter& painter, const QPointF& baseline, const QString& text)
{
    m_engine->DrawText(painter, baseline, text);
}

int TPdfPageDevice::TextWidth(QPainter& painter, const QString& text) { return m_engine->TextWidth(painter, text); }

int TPdfPageDevice::Ascent(QPainter& painter) { return m_engine->Ascent(painter); }

QPaintEngine* TPdfPageDevice::paintEngine() const { return m_engine.get(); }

int TPdfPageDevice::metric(PaintDeviceMetric metric) const
{
    const QRect paint = m_layout.paintRectPixels(m_resolution);
    switch (metric) {
    case PdmWidth:
        return paint.width();
    case PdmHeight:
        return paint.height();
    case PdmWidthMM:
        return qRound(m_layout.paintRect(QPageLayout::Millimeter).width());
    case PdmHeightMM:
        return qRound(m_layout.paintRect(QPageLayout::Millimeter).height());
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return m_resolution;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
    }
    return 0;
}
