#include "printing/pdfapi/PdfEngineApi.h"

#include "printing/pdfmodule/PdfFaces.h"
#include "printing/pdfmodule/PdfShaping.h"

#include <QFont>
#include <QFontMetricsF>
#include <QIODevice>
#include <QImage>
#include <QLinearGradient>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>
#include <QRawFont>
#include <QTransform>

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

struct TextKey
{
    int font = 0;
    Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
    QString text;
    // A text item of the painter's (one direction, one script), not a whole text.
    bool item = false;
    bool operator==(const TextKey&) const = default;
};

struct TextKeyHash
{
    std::size_t operator()(const TextKey& key) const { return qHash(key.text, static_cast<std::size_t>(key.font)); }
};

// What the files written at the same time share, read-only once made: the faces found, the text as shaped and
// measured, and the buffer a file is written into before it goes out. The files of a batch are prepared before any
// is finished, so this lives from the first to the last of them, and is let go with it unless KeepPdfSharedWork
// keeps it for the next. Each part is made once under the lock or, when two threads make one at once, the first
// kept. A text is found by everything its shaping depends on: the font's whole description and resolution (the
// substitute face is the font's family), the direction and the text.
class SharedWork
{
public:
    // The work of the files written now, or kept from before: unless a font file it opened changed since (in
    // place or replaced), as its faces and the texts shaped in them would be of the file that was.
    static std::shared_ptr<SharedWork> Current()
    {
        static std::mutex guard;
        static std::weak_ptr<SharedWork> current;
        const std::lock_guard<std::mutex> lock(guard);
        std::shared_ptr<SharedWork> work = current.lock();
        if (!work || !work->FilesCurrent()) {
            work = std::make_shared<SharedWork>();
            current = work;
        }
        return work;
    }

    // The face the file embeds for Qt's face, or null when it has no file that may be embedded.
    std::shared_ptr<const PdfFace> Face(const QRawFont& font)
    {
        const QString key = font.familyName() + QLatin1Char('\n') + font.styleName() + QLatin1Char('\n') +
                            QString::number(font.weight()) + QLatin1Char('\n') + QString::number(font.style());
        return FindOrMake(m_faces, key, [&]() -> std::shared_ptr<const PdfFace> {
            const std::optional<FontFileFace> file = FindFontFile(font);
            if (!file)
                return nullptr;
            const QByteArray fileKey = file->file + '\n' + QByteArray::number(file->index) + '\n' +
                                       QByteArray::number(file->identity.inode) + '\n' +
                                       QByteArray::number(file->identity.modified) + '\n' +
                                       QByteArray::number(file->embolden) + '\n' + QByteArray::number(file->slant);
            return FindOrMake(m_files, fileKey, [&] { return PdfFace::Open(*file); });
        });
    }

    // Whether every font file opened is still the one opened.
    [[nodiscard]] bool FilesCurrent()
    {
        std::vector<std::shared_ptr<const PdfFace>> faces;
        {
            const std::lock_guard<std::mutex> lock(m_guard);
            for (const auto& [key, face] : m_files)
                if (face)
                    faces.push_back(face);
        }
        return std::all_of(faces.begin(), faces.end(), [](const auto& face) { return face->Current(); });
    }

    int FontNumber(const QString& key)
    {
        const std::lock_guard<std::mutex> lock(m_guard);
        return m_fonts.try_emplace(key, static_cast<int>(m_fonts.size())).first->second;
    }

    std::shared_ptr<const PdfShapedText> Shaped(const TextKey& key)
    {
        const std::lock_guard<std::mutex> lock(m_guard);
        const auto found = m_shaped.find(key);
        return found == m_shaped.end() ? nullptr : found->second;
    }

    // The text kept for `key`: `shaped`, or what another thread kept first.
    std::shared_ptr<const PdfShapedText> KeepShaped(const TextKey& key, PdfShapedText shaped)
    {
        std::size_t bytes = sizeof(PdfShapedText) + sizeof(TextKey) + static_cast<std::size_t>(key.text.size()) * 2;
        for (const PdfShapedRun& run : shaped.runs)
            bytes += sizeof(PdfShapedRun) + run.glyphs.size() * sizeof(cairo_glyph_t) + run.utf8.size() +
                     run.clusters.size() * sizeof(cairo_text_cluster_t);
        auto kept = std::make_shared<const PdfShapedText>(std::move(shaped));
        const std::lock_guard<std::mutex> lock(m_guard);
        const auto [place, made] = m_shaped.try_emplace(key, std::move(kept));
        if (made)
            m_textBytes += bytes;
        return place->second;
    }

    template <typename Measure>
    int Width(const TextKey& key, Measure measure)
    {
        return FindOrMake(m_widths, key, [&] {
            const int width = measure();
            const std::lock_guard<std::mutex> lock(m_guard);
            m_textBytes += sizeof(TextKey) + static_cast<std::size_t>(key.text.size()) * 2 + sizeof(int);
            return width;
        });
    }

    // About what the texts shaped and measured take.
    [[nodiscard]] std::size_t TextBytes()
    {
        const std::lock_guard<std::mutex> lock(m_guard);
        return m_textBytes;
    }

    template <typename Measure>
    int Ascent(int font, Measure measure)
    {
        return FindOrMake(m_ascents, font, measure);
    }

    // A buffer for a file's bytes, the capacity of one given back before kept: the files of a batch reuse it.
    std::string TakeBuffer()
    {
        const std::lock_guard<std::mutex> lock(m_guard);
        if (m_buffers.empty()) {
            std::string buffer;
            buffer.reserve(512 * 1024);
            return buffer;
        }
        std::string buffer = std::move(m_buffers.back());
        m_buffers.pop_back();
        return buffer;
    }

    void GiveBack(std::string buffer)
    {
        buffer.clear();
        const std::lock_guard<std::mutex> lock(m_guard);
        m_buffers.push_back(std::move(buffer));
    }

private:
    std::mutex m_guard;
    std::map<QString, std::shared_ptr<const PdfFace>> m_faces;
    std::map<QByteArray, std::shared_ptr<const PdfFace>> m_files;
    std::map<QString, int> m_fonts;
    std::unordered_map<TextKey, std::shared_ptr<const PdfShapedText>, TextKeyHash> m_shaped;
    std::unordered_map<TextKey, int, TextKeyHash> m_widths;
    std::map<int, int> m_ascents;
    std::vector<std::string> m_buffers;
    std::size_t m_textBytes = 0;

    // What `table` holds for `key`, or what `make` gives, made outside the lock; when two threads make it at once,
    // the first is kept.
    template <typename Table, typename Key, typename Make>
    typename Table::mapped_type FindOrMake(Table& table, Key&& key, Make make)
    {
        {
            const std::lock_guard<std::mutex> lock(m_guard);
            if (const auto found = table.find(key); found != table.end())
                return found->second;
        }
        typename Table::mapped_type made = make();
        const std::lock_guard<std::mutex> lock(m_guard);
        return table.try_emplace(std::forward<Key>(key), std::move(made)).first->second;
    }
};

// The work kept after the files written at the same time end, for the next files (GUI thread). Not destroyed at
// the program's end, when cairo and fontconfig may be gone.
std::shared_ptr<SharedWork>& KeptWork()
{
    static auto* kept = new std::shared_ptr<SharedWork>();
    return *kept;
}

cairo_matrix_t ToCairo(const QTransform& t)
{
    // xx, yx, xy, yy, x0, y0
    return {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
}

struct Paint
{
    bool plain = false;
    QRgb colour = 0;
};

class PdfPaintEngine final : public TPdfPageEngine
{
public:
    PdfPaintEngine(QIODevice& out, const QPageLayout& layout, int resolution)
        : m_out(out), m_layout(layout), m_resolution(resolution)
    {
        const QRectF paint = m_layout.paintRectPoints();
        const double s = 72.0 / m_resolution;
        // Device pixels from the top left of the paint rectangle, as the painter draws them.
        m_base = {s, 0, 0, s, paint.left(), paint.top()};
    }

    ~PdfPaintEngine() override { Close(); }
    PdfPaintEngine(const PdfPaintEngine&) = delete;
    PdfPaintEngine& operator=(const PdfPaintEngine&) = delete;

    bool begin(QPaintDevice* /*device*/) override
    {
        if (m_begun) {
            qWarning("TPdfPageDevice: a file is painted once");
            Q_ASSERT(false);
            return false;
        }
        m_begun = true;
        m_file = m_shared->TakeBuffer();
        const QRectF full = m_layout.fullRectPoints();
        m_surface = cairo_pdf_surface_create_for_stream(&PdfPaintEngine::Write, this, full.width(), full.height());
        if (!m_title.isEmpty())
            cairo_pdf_surface_set_metadata(m_surface, CAIRO_PDF_METADATA_TITLE, m_title.toUtf8().constData());
        if (!m_creator.isEmpty())
            cairo_pdf_surface_set_metadata(m_surface, CAIRO_PDF_METADATA_CREATOR, m_creator.toUtf8().constData());
        m_cr = cairo_create(m_surface);
        // The glyphs at the places Qt gave them, their outlines as designed.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(m_cr, options);
        cairo_font_options_destroy(options);
        m_ok = cairo_status(m_cr) == CAIRO_STATUS_SUCCESS;
        setActive(true);
        return m_ok;
    }

    bool end() override
    {
        setActive(false);
        // Ending the file (its last page, its fonts' subsets, compressed) on a thread of its own beside the painting
        // of the next file cost a fifth more CPU (cairo's shared fonts and caches, another heap) and gained no time
        // on a busy machine.
        Close();
        if (m_ok) {
            const auto size = static_cast<qint64>(m_file.size());
            m_ok = m_out.write(m_file.data(), size) == size;
        }
        m_shared->GiveBack(std::move(m_file));
        m_file = {};
        return m_ok;
    }

    bool NewPage() override
    {
        if (!isActive())
            return false;
        FlushText();
        cairo_show_page(m_cr);
        m_covers.clear();
        return true;
    }

    [[nodiscard]] bool Ok() const override { return m_ok; }

    // The integer forms convert to these.
    using QPaintEngine::drawLines;
    using QPaintEngine::drawPolygon;
    using QPaintEngine::drawRects;

    void SetTitle(const QString& title) override
    {
        m_title = title;
        if (m_surface != nullptr)
            cairo_pdf_surface_set_metadata(m_surface, CAIRO_PDF_METADATA_TITLE, title.toUtf8().constData());
    }

    void SetCreator(const QString& creator) override
    {
        m_creator = creator;
        if (m_surface != nullptr)
            cairo_pdf_surface_set_metadata(m_surface, CAIRO_PDF_METADATA_CREATOR, creator.toUtf8().constData());
    }

    void updateState(const QPaintEngineState& changed) override
    {
        const DirtyFlags dirty = changed.state();
        if ((dirty & DirtyPen) != 0)
            m_pen = changed.pen();
        if ((dirty & DirtyBrush) != 0)
            m_brush = changed.brush();
        if ((dirty & DirtyTransform) != 0)
            m_transform = changed.transform();
        if ((dirty & DirtyOpacity) != 0)
            m_opacity = std::clamp(changed.opacity(), 0.0, 1.0);
        if ((dirty & DirtyClipPath) != 0)
            Clip(changed.clipPath(), changed.clipOperation());
        else if ((dirty & DirtyClipRegion) != 0) {
            QPainterPath path;
            path.addRegion(changed.clipRegion());
            Clip(path, changed.clipOperation());
        }
        if ((dirty & DirtyClipEnabled) != 0 && changed.isClipEnabled() != m_clipEnabled) {
            m_clipEnabled = changed.isClipEnabled();
            ApplyClip();
        }
    }

    void drawRects(const QRectF* rects, int count) override
    {
        FlushText();
        if (m_brush.style() == Qt::NoBrush && m_pen.style() == Qt::NoPen)
            return;
        // A plain fill of what the page shows there already (a text's white box on the empty page) changes
        // nothing: a report has one behind each of its texts.
        const Paint plain =
            m_pen.style() == Qt::NoPen ? PlainFill(m_brush, m_opacity, m_clipEnabled, m_transform) : Paint{};
        bool any = false;
        for (int i = 0; i < count; ++i) {
            const QRectF box = m_transform.mapRect(rects[i].normalized());
            if (plain.plain && Shows(box, plain.colour))
                continue;
            if (!any)
                SetUserSpace(m_transform);
            any = true;
            cairo_rectangle(m_cr, rects[i].x(), rects[i].y(), rects[i].width(), rects[i].height());
            Cover(Stroked(box), plain);
        }
        if (any)
            FillAndStroke(true, false);
    }

    void drawLines(const QLineF* lines, int count) override
    {
        FlushText();
        if (m_pen.style() == Qt::NoPen)
            return;
        SetUserSpace(m_transform);
        for (int i = 0; i < count; ++i) {
            cairo_move_to(m_cr, lines[i].x1(), lines[i].y1());
            cairo_line_to(m_cr, lines[i].x2(), lines[i].y2());
            Cover(Stroked(m_transform.mapRect(QRectF(lines[i].p1(), lines[i].p2()).normalized())));
        }
        FillAndStroke(false, false);
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        FlushText();
        if (count < 2)
            return;
        SetUserSpace(m_transform);
        cairo_move_to(m_cr, points[0].x(), points[0].y());
        for (int i = 1; i < count; ++i)
            cairo_line_to(m_cr, points[i].x(), points[i].y());
        if (mode != PolylineMode)
            cairo_close_path(m_cr);
        double left = points[0].x();
        double right = left;
        double top = points[0].y();
        double bottom = top;
        for (int i = 1; i < count; ++i) {
            left = std::min(left, points[i].x());
            right = std::max(right, points[i].x());
            top = std::min(top, points[i].y());
            bottom = std::max(bottom, points[i].y());
        }
        Cover(Stroked(OnPage(QRectF(QPointF(left, top), QPointF(right, bottom)))));
        FillAndStroke(mode != PolylineMode, mode == OddEvenMode);
    }

    void drawPath(const QPainterPath& path) override
    {
        FlushText();
        if (path.isEmpty())
            return;
        SetUserSpace(m_transform);
        AddPath(path);
        Cover(Stroked(OnPage(path.boundingRect())));
        FillAndStroke(true, path.fillRule() == Qt::OddEvenFill);
    }

    void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& sr) override
    {
        drawImage(r, pixmap.toImage(), sr, Qt::AutoColor);
    }

    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags /*flags*/) override
    {
        FlushText();
        if (image.isNull() || r.isEmpty() || sr.isEmpty())
            return;
        // Only the part drawn goes into the file.
        const QImage part = sr.toRect() == image.rect() ? image : image.copy(sr.toRect());
        cairo_surface_t* surface = ImageSurface(part);
        SetUserSpace(m_transform);
        cairo_save(m_cr);
        cairo_rectangle(m_cr, r.x(), r.y(), r.width(), r.height());
        cairo_clip(m_cr);
        cairo_translate(m_cr, r.x(), r.y());
        cairo_scale(m_cr, r.width() / part.width(), r.height() / part.height());
        cairo_set_source_surface(m_cr, surface, 0, 0);
        cairo_paint_with_alpha(m_cr, m_opacity);
        cairo_restore(m_cr);
        cairo_surface_destroy(surface);
        Cover(m_transform.mapRect(r.normalized()));
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        if (m_pen.style() == Qt::NoPen)
            return;
        const QString text = item.text();
        if (text.isEmpty())
            return;
        // The files written at the same time draw the same items again: each shaped once. Outlines are drawn
        // from the thread's own faces, and not kept.
        const bool rightToLeft = (item.renderFlags() & QTextItem::RightToLeft) != 0;
        const TextKey key{FontNumber(item.font()), rightToLeft ? Qt::RightToLeft : Qt::LeftToRight, text, true};
        std::shared_ptr<const PdfShapedText> shaped = m_shared->Shaped(key);
        if (!shaped) {
            PdfShapedText made;
            made.ascent = item.ascent();
            made.descent = item.descent();
            made.width = item.width();
            ShapeText(text, item.font(), rightToLeft, true, m_faceOf, made);
            const bool outlines = std::any_of(made.runs.begin(), made.runs.end(),
                                              [](const PdfShapedRun& run) { return run.outlines.has_value(); });
            shaped = outlines ? std::make_shared<const PdfShapedText>(std::move(made))
                              : m_shared->KeepShaped(key, std::move(made));
        }
        SetSource(m_pen.brush());
        Draw(*shaped, p, m_transform);
        Cover(m_transform.mapRect(shaped->ink.translated(p)));
        if (m_recording) {
            Recording& r = *m_recording;
            ++r.items;
            r.whole = r.items == 1 && p == r.at && text == r.text &&
                      std::none_of(shaped->runs.begin(), shaped->runs.end(),
                                   [](const PdfShapedRun& run) { return run.outlines.has_value(); });
            if (r.whole)
                r.shaped = *shaped;
        }
    }

    // As QPainter::drawText(baseline, text) with the painter's font, pen and background. A text one of the files
    // written at the same time drew or measured before in that font is written as it was shaped then; a text of one
    // glyph per character is shaped by the font's metrics; another the painter must shape is drawn through it and
    // kept. Only plain text is kept: no underline, a solid background, no transform beyond a shift.
    void DrawText(QPainter& painter, const QPointF& baseline, const QString& text) override
    {
        if (m_cr == nullptr)
            return;
        const QFont& font = painter.font();
        const QTransform transform = painter.combinedTransform();
        const bool plain =
            !text.isEmpty() && painter.pen().style() != Qt::NoPen && !font.underline() && !font.overline() &&
            !font.strikeOut() && transform.type() <= QTransform::TxTranslate &&
            (painter.backgroundMode() != Qt::OpaqueMode || painter.background().style() == Qt::SolidPattern);
        if (!plain) {
            painter.drawText(baseline, text);
            return;
        }
        TextKey key{FontNumber(font), painter.layoutDirection(), text};
        std::shared_ptr<const PdfShapedText> shaped = m_shared->Shaped(key);
        if (!shaped) {
            const QFontMetricsF metrics(font);
            shaped = KeepShapedDirectly(font, key, metrics, metrics.horizontalAdvance(text));
        }
        if (shaped) {
            if (painter.backgroundMode() == Qt::OpaqueMode) {
                // As the painter fills it before the text.
                const QRectF box(baseline.x(), baseline.y() - shaped->ascent, shaped->width,
                                 shaped->ascent + shaped->descent);
                const QRectF onPage = transform.mapRect(box);
                const Paint fill = PlainFill(painter.background(), painter.opacity(), painter.hasClipping(), transform);
                if (!fill.plain || !Shows(onPage, fill.colour)) {
                    FlushText();
                    SetUserSpace(transform);
                    cairo_rectangle(m_cr, box.x(), box.y(), box.width(), box.height());
                    SetSource(painter.background());
                    cairo_fill(m_cr);
                    Cover(onPage, fill);
                }
            }
            SetSource(painter.pen().brush());
            Draw(*shaped, baseline, transform);
            Cover(transform.mapRect(shaped->ink.translated(baseline)));
            return;
        }
        m_recording = Recording{};
        m_recording->at = baseline;
        m_recording->text = text;
        painter.drawText(baseline, text);
        if (m_recording->whole)
            m_shared->KeepShaped(key, std::move(m_recording->shaped));
        m_recording.reset();
    }

    // A text measured is mostly drawn next: the shaping that measures it gives its glyphs too, so it is not shaped
    // a second time.
    int TextWidth(QPainter& painter, const QString& text) override
    {
        const TextKey key{FontNumber(painter.font()), painter.layoutDirection(), text};
        return m_shared->Width(key, [&] {
            const QFont& font = painter.font();
            const QFontMetricsF metrics(font);
            const double width = metrics.horizontalAdvance(text);
            if (!m_shared->Shaped(key))
                KeepShapedDirectly(font, key, metrics, width);
            return qRound(width);
        });
    }

    // The text of `key` shaped as the painter would draw it in `font`, without the painter: when it is written from
    // left to right (no character of a right-to-left script, no direction control) in the font's own face.
    // `width` is the width the font's metrics measure. Kept for the files written at the same time; null when the
    // text takes the painter's own layout.
    std::shared_ptr<const PdfShapedText> KeepShapedDirectly(const QFont& font, const TextKey& key,
                                                            const QFontMetricsF& metrics, double width)
    {
        if (key.direction == Qt::RightToLeft || key.text.isEmpty() || font.underline() || font.overline() ||
            font.strikeOut())
            return nullptr;
        for (const QChar c : key.text)
            switch (c.direction()) {
            case QChar::DirR:
            case QChar::DirAL:
            case QChar::DirAN:
            case QChar::DirRLE:
            case QChar::DirRLO:
            case QChar::DirLRE:
            case QChar::DirLRO:
            case QChar::DirPDF:
            case QChar::DirRLI:
            case QChar::DirLRI:
            case QChar::DirFSI:
            case QChar::DirPDI:
                return nullptr;
            default:
                break;
            }
        PdfShapedText shaped;
        if (!ShapeText(key.text, font, false, false, m_faceOf, shaped) ||
            std::any_of(shaped.runs.begin(), shaped.runs.end(), [](const PdfShapedRun& run) { return !run.face; }))
            return nullptr;
        shaped.ascent = metrics.ascent();
        shaped.descent = metrics.descent();
        shaped.width = width;
        return m_shared->KeepShaped(key, std::move(shaped));
    }

    int Ascent(QPainter& painter) override
    {
        return m_shared->Ascent(FontNumber(painter.font()), [&] { return painter.fontMetrics().ascent(); });
    }

    [[nodiscard]] Type type() const override { return QPaintEngine::User; }

private:
    static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length)
    {
        static_cast<PdfPaintEngine*>(closure)->m_file.append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    }

    // Ends the file: cairo writes its fonts and cross references.
    void Close()
    {
        if (m_cr != nullptr) {
            FlushText();
            m_ok = m_ok && cairo_status(m_cr) == CAIRO_STATUS_SUCCESS;
            cairo_destroy(m_cr);
            m_cr = nullptr;
        }
        if (m_surface != nullptr) {
            cairo_surface_finish(m_surface);
            m_ok = m_ok && cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS;
            cairo_surface_destroy(m_surface);
            m_surface = nullptr;
        }
    }

    // User space: the painter's coordinates through `transform`, on the page's device pixels. Set only when it
    // changes: cairo looks its font up again after every change.
    void SetUserSpace(const QTransform& transform)
    {
        if (m_space && *m_space == transform)
            return;
        FlushText();
        cairo_set_matrix(m_cr, &m_base);
        const cairo_matrix_t user = ToCairo(transform);
        cairo_transform(m_cr, &user);
        m_space = transform;
    }

    // Device space, as for a cosmetic pen or a clip.
    void SetDeviceSpace()
    {
        FlushText();
        cairo_set_matrix(m_cr, &m_base);
        m_space.reset();
    }

    void AddPath(const QPainterPath& path)
    {
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element& e = path.elementAt(i);
            switch (e.type) {
            case QPainterPath::MoveToElement:
                cairo_move_to(m_cr, e.x, e.y);
                break;
            case QPainterPath::LineToElement:
                cairo_line_to(m_cr, e.x, e.y);
                break;
            case QPainterPath::CurveToElement:
                if (i + 2 < path.elementCount()) {
                    const QPainterPath::Element& c2 = path.elementAt(i + 1);
                    const QPainterPath::Element& to = path.elementAt(i + 2);
                    cairo_curve_to(m_cr, e.x, e.y, c2.x, c2.y, to.x, to.y);
                    i += 2;
                }
                break;
            case QPainterPath::CurveToDataElement:
                break;
            }
        }
    }

    // The colour a fill with `brush` leaves where it paints, when it is one colour, fully opaque, unclipped and in a
    // space of no rotation; otherwise none.
    [[nodiscard]] static Paint PlainFill(const QBrush& brush, double opacity, bool clipped, const QTransform& transform)
    {
        if (brush.style() != Qt::SolidPattern || brush.color().alpha() != 255 || opacity < 1 || clipped ||
            transform.type() > QTransform::TxScale)
            return {};
        return {true, brush.color().rgb()};
    }

    // What a box of the painter's covers on the page (device pixels): the box through the transform, or around
    // the turned box when the transform turns it (a cover only ever made larger).
    [[nodiscard]] QRectF OnPage(const QRectF& box) const { return m_transform.mapRect(box); }

    // Marks what the page's pixels in `box` (device pixels) now show: one colour all over, or unknown.
    void Cover(const QRectF& box, Paint paint = {}) { m_covers.push_back({box, paint}); }

    // `box` (device pixels) with what the pen draws beyond it.
    [[nodiscard]] QRectF Stroked(const QRectF& box) const
    {
        if (m_pen.style() == Qt::NoPen)
            return box;
        double width = std::max(m_pen.widthF(), 1.0);
        if (!m_pen.isCosmetic())
            width *= std::max(std::hypot(m_transform.m11(), m_transform.m12()),
                              std::hypot(m_transform.m21(), m_transform.m22()));
        // Miter joins reach furthest.
        const double reach = width * std::max(1.0, m_pen.miterLimit()) + 1;
        return box.adjusted(-reach, -reach, reach, reach);
    }

    // Whether the page shows `colour` all over `box` already: nothing drawn there on a white page, or, last drawn
    // over it, a fill of that colour holding the box (to a device pixel). Glyph boxes are rounded out to whole
    // pixels of the font's size: the line above reaches into a text's box by less than a device pixel. The boxes
    // left out make the files of the eleven sections of the realistic case 8 % smaller (456 kB against 497 kB) and
    // halve the CPU of painting them (87 against 173 ms, bench/ReportSections_bench): a box between two texts
    // ends the glyphs cairo shows in one go.
    [[nodiscard]] bool Shows(const QRectF& box, QRgb colour) const
    {
        constexpr double overlap = 1;
        for (auto cover = m_covers.rbegin(); cover != m_covers.rend(); ++cover) {
            const QRectF& c = cover->box;
            if (c.right() - box.left() <= overlap || box.right() - c.left() <= overlap ||
                c.bottom() - box.top() <= overlap || box.bottom() - c.top() <= overlap)
                continue;
            return cover->paint.plain && cover->paint.colour == colour && c.adjusted(-1, -1, 1, 1).contains(box);
        }
        return colour == qRgb(255, 255, 255);
    }

    // The clip as the painter sets it, kept in device space as cairo keeps it.
    void Clip(const QPainterPath& path, Qt::ClipOperation operation)
    {
        if (operation == Qt::NoClip) {
            m_clips.clear();
            m_clipEnabled = false;
        } else {
            if (operation == Qt::ReplaceClip)
                m_clips.clear();
            m_clips.push_back(m_transform.map(path));
            m_clipEnabled = true;
        }
        ApplyClip();
    }

    void ApplyClip()
    {
        FlushText();
        cairo_reset_clip(m_cr);
        if (!m_clipEnabled)
            return;
        SetDeviceSpace();
        for (const QPainterPath& path : m_clips) {
            cairo_new_path(m_cr);
            AddPath(path);
            cairo_set_fill_rule(m_cr, path.fillRule() == Qt::OddEvenFill ? CAIRO_FILL_RULE_EVEN_ODD
                                                                         : CAIRO_FILL_RULE_WINDING);
            cairo_clip(m_cr);
        }
    }

    // The path built fills with the brush (when `fill`) and is stroked with the pen.
    void FillAndStroke(bool fill, bool oddEven)
    {
        const bool filled = fill && m_brush.style() != Qt::NoBrush;
        const bool stroked = m_pen.style() != Qt::NoPen;
        if (filled) {
            cairo_set_fill_rule(m_cr, oddEven ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            SetSource(m_brush);
            if (stroked)
                cairo_fill_preserve(m_cr);
            else
                cairo_fill(m_cr);
        }
        if (!stroked) {
            cairo_new_path(m_cr);
            return;
        }
        SetSource(m_pen.brush());
        double width = m_pen.widthF();
        if (m_pen.isCosmetic() || width <= 0) {
            // A cosmetic pen's width is in device pixels, whatever the transform; the thinnest is one.
            SetDeviceSpace();
            width = std::max(width, 1.0);
        }
        cairo_set_line_width(m_cr, width);
        cairo_set_line_cap(m_cr, m_pen.capStyle() == Qt::FlatCap    ? CAIRO_LINE_CAP_BUTT
                                 : m_pen.capStyle() == Qt::RoundCap ? CAIRO_LINE_CAP_ROUND
                                                                    : CAIRO_LINE_CAP_SQUARE);
        cairo_set_line_join(m_cr, m_pen.joinStyle() == Qt::RoundJoin   ? CAIRO_LINE_JOIN_ROUND
                                  : m_pen.joinStyle() == Qt::BevelJoin ? CAIRO_LINE_JOIN_BEVEL
                                                                       : CAIRO_LINE_JOIN_MITER);
        cairo_set_miter_limit(m_cr, std::max(1.0, m_pen.miterLimit()));
        if (m_pen.style() != Qt::SolidLine) {
            // Dashes in pen widths, as Qt counts them.
            const QList<qreal> pattern = m_pen.dashPattern();
            m_dashes.assign(pattern.begin(), pattern.end());
            for (double& dash : m_dashes)
                dash *= width;
            cairo_set_dash(m_cr, m_dashes.data(), static_cast<int>(m_dashes.size()), m_pen.dashOffset() * width);
        } else {
            cairo_set_dash(m_cr, nullptr, 0, 0);
        }
        cairo_stroke(m_cr);
    }

    static void SetColour(cairo_t* cr, const QColor& colour, double opacity)
    {
        const QColor rgb = colour.toRgb();
        if (rgb.alpha() == 255 && opacity >= 1)
            cairo_set_source_rgb(cr, rgb.redF(), rgb.greenF(), rgb.blueF());
        else
            cairo_set_source_rgba(cr, rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF() * opacity);
    }

    // What a brush paints with, in user space: a colour, a gradient, or its pattern or picture repeated.
    void SetSource(const QBrush& brush)
    {
        const Qt::BrushStyle style = brush.style();
        if (style == Qt::SolidPattern || style == Qt::NoBrush || style == Qt::ConicalGradientPattern) {
            const QColor colour = style == Qt::ConicalGradientPattern && !brush.gradient()->stops().isEmpty()
                                      ? brush.gradient()->stops().first().second
                                      : brush.color();
            const QColor rgb = colour.toRgb();
            const std::pair<quint64, double> solid(rgb.rgba64(), m_opacity);
            if (m_solid == solid)
                return;
            FlushText();
            SetColour(m_cr, rgb, m_opacity);
            m_solid = solid;
            return;
        }
        FlushText();
        m_solid.reset();
        cairo_pattern_t* pattern = nullptr;
        if (style == Qt::LinearGradientPattern || style == Qt::RadialGradientPattern) {
            const QGradient& gradient = *brush.gradient();
            if (style == Qt::LinearGradientPattern) {
                const auto& linear = static_cast<const QLinearGradient&>(gradient);
                pattern = cairo_pattern_create_linear(linear.start().x(), linear.start().y(), linear.finalStop().x(),
                                                      linear.finalStop().y());
            } else {
                const auto& radial = static_cast<const QRadialGradient&>(gradient);
                pattern =
                    cairo_pattern_create_radial(radial.focalPoint().x(), radial.focalPoint().y(), radial.focalRadius(),
                                                radial.center().x(), radial.center().y(), radial.radius());
            }
            for (const QGradientStop& stop : gradient.stops()) {
                const QColor c = stop.second.toRgb();
                cairo_pattern_add_color_stop_rgba(pattern, stop.first, c.redF(), c.greenF(), c.blueF(),
                                                  c.alphaF() * m_opacity);
            }
            cairo_pattern_set_extend(pattern, gradient.spread() == QGradient::RepeatSpread    ? CAIRO_EXTEND_REPEAT
                                              : gradient.spread() == QGradient::ReflectSpread ? CAIRO_EXTEND_REFLECT
                                                                                              : CAIRO_EXTEND_PAD);
        } else {
            // A picture or a hatching, one tile of it repeated.
            QImage tile = brush.textureImage();
            if (tile.isNull()) {
                tile = QImage(8, 8, QImage::Format_ARGB32_Premultiplied);
                tile.fill(Qt::transparent);
                QPainter painter(&tile);
                painter.fillRect(tile.rect(), QBrush(brush.color(), style));
            }
            cairo_surface_t* surface = ImageSurface(tile);
            pattern = cairo_pattern_create_for_surface(surface);
            cairo_surface_destroy(surface);
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        }
        if (!brush.transform().isIdentity()) {
            cairo_matrix_t matrix = ToCairo(brush.transform());
            if (cairo_matrix_invert(&matrix) == CAIRO_STATUS_SUCCESS)
                cairo_pattern_set_matrix(pattern, &matrix);
        }
        cairo_set_source(m_cr, pattern);
        cairo_pattern_destroy(pattern);
    }

    // A copy of the picture as cairo keeps it until the file is written.
    static cairo_surface_t* ImageSurface(const QImage& image)
    {
        const bool alpha = image.hasAlphaChannel();
        const QImage converted =
            image.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        cairo_surface_t* surface = cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24,
                                                              converted.width(), converted.height());
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        if (data != nullptr)
            for (int y = 0; y < converted.height(); ++y)
                std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride, converted.constScanLine(y),
                            static_cast<std::size_t>(converted.width()) * 4);
        cairo_surface_mark_dirty(surface);
        return surface;
    }

    // The number of a font in the shared work: its description, with what the description leaves out and the
    // resolution it is drawn at.
    int FontNumber(const QFont& font)
    {
        for (const auto& [known, number] : m_fontNumbers)
            if (known == font)
                return number;
        const QString key = font.toString() + QLatin1Char('\n') + font.families().join(QLatin1Char(',')) +
                            QLatin1Char('\n') + QString::number(font.hintingPreference()) + QLatin1Char('\n') +
                            QString::number(static_cast<int>(font.kerning())) + QLatin1Char('\n') +
                            QString::number(m_resolution);
        const int number = m_shared->FontNumber(key);
        m_fontNumbers.emplace_back(font, number);
        return number;
    }

    // The runs of a text drawn at `p` through `transform`, the source set. Glyphs in the font, space and source of
    // the text before are added to its glyphs: cairo records, measures and replays each call on its own.
    void Draw(const PdfShapedText& shaped, const QPointF& p, const QTransform& transform)
    {
        SetUserSpace(transform);
        for (const PdfShapedRun& run : shaped.runs) {
            const QPointF origin = p;
            if (run.outlines) {
                FlushText();
                for (const cairo_glyph_t& glyph : run.glyphs)
                    AddPath(run.outlines->pathForGlyph(static_cast<quint32>(glyph.index))
                                .translated(origin.x() + glyph.x, origin.y() + glyph.y));
                cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
                cairo_fill(m_cr);
                continue;
            }
            const double slant = run.face->File().slant;
            if (run.face->CairoFace() != m_fontFace || run.size != m_fontSize || slant != m_fontSlant) {
                FlushText();
                m_fontFace = run.face->CairoFace();
                m_fontSize = run.size;
                m_fontSlant = slant;
                cairo_set_font_face(m_cr, m_fontFace);
                // A slant Qt makes by shearing the outlines, cairo's glyph space having y downwards.
                const cairo_matrix_t size{m_fontSize, 0, -slant * m_fontSize, m_fontSize, 0, 0};
                cairo_set_font_matrix(m_cr, &size);
            }
            for (cairo_glyph_t glyph : run.glyphs) {
                glyph.x += origin.x();
                glyph.y += origin.y();
                m_placed.push_back(glyph);
            }
            m_placedText.append(run.utf8);
            m_placedClusters.insert(m_placedClusters.end(), run.clusters.begin(), run.clusters.end());
        }
    }

    // Shows the glyphs Draw gathered.
    void FlushText()
    {
        if (m_placed.empty())
            return;
        cairo_show_text_glyphs(m_cr, m_placedText.data(), static_cast<int>(m_placedText.size()), m_placed.data(),
                               static_cast<int>(m_placed.size()), m_placedClusters.data(),
                               static_cast<int>(m_placedClusters.size()), cairo_text_cluster_flags_t{});
        m_placed.clear();
        m_placedText.clear();
        m_placedClusters.clear();
    }

    QIODevice& m_out;
    QPageLayout m_layout;
    int m_resolution;
    cairo_matrix_t m_base{};
    QString m_title;
    QString m_creator;
    bool m_begun = false;
    bool m_ok = true;
    std::shared_ptr<SharedWork> m_shared = SharedWork::Current();
    // The faces this file found, by Qt's face: the shared work is asked once a face.
    std::vector<std::pair<QRawFont, std::shared_ptr<const PdfFace>>> m_faces;
    PdfFaceOf m_faceOf = [this](const QRawFont& font) {
        for (const auto& [known, face] : m_faces)
            if (known == font)
                return face;
        return m_faces.emplace_back(font, m_shared->Face(font)).second;
    };
    std::string m_file;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
    cairo_font_face_t* m_fontFace = nullptr;
    double m_fontSize = 0;
    double m_fontSlant = 0;
    std::optional<QTransform> m_space;
    // The glyphs drawn and not yet shown, with their text and clusters.
    std::vector<cairo_glyph_t> m_placed;
    std::string m_placedText;
    std::vector<cairo_text_cluster_t> m_placedClusters;
    // The solid colour and opacity the source is, when it is one.
    std::optional<std::pair<quint64, double>> m_solid;
    std::vector<std::pair<QFont, int>> m_fontNumbers;
    // The text DrawText has the painter shape, while it does.
    struct Recording
    {
        QString text;
        QPointF at;
        int items = 0;
        bool whole = false;
        PdfShapedText shaped;
    };
    std::optional<Recording> m_recording;
    std::vector<double> m_dashes;
    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform;
    double m_opacity = 1;
    std::vector<QPainterPath> m_clips;
    bool m_clipEnabled = false;
    // What the page being painted shows where, in the order drawn.
    struct Covered
    {
        QRectF box;
        Paint paint;
    };
    std::vector<Covered> m_covers;
};

} // namespace

// The module's object: the engines it makes and what they keep.
class PdfEngineFactory final : public QObject, public IPdfEngineFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZORPA_PDF_ENGINE_IID)
    Q_INTERFACES(IPdfEngineFactory)

public:
    std::unique_ptr<TPdfPageEngine> MakeEngine(QIODevice& out, const QPageLayout& layout, int resolution) override
    {
        return std::make_unique<PdfPaintEngine>(out, layout, resolution);
    }

    void KeepSharedWork() override
    {
        std::shared_ptr<SharedWork>& kept = KeptWork();
        // A day of batches in ever other texts starts afresh rather than growing.
        constexpr std::size_t kKeptTextBytes = 8 * 1024 * 1024;
        if (kept && kept->TextBytes() > kKeptTextBytes)
            kept.reset();
        kept = SharedWork::Current();
    }

    void LetSharedWorkGo() override
    {
        KeptWork().reset();
        ReleaseUnusedCairoFonts();
    }
};

#include "PdfPaintEngine.moc"
