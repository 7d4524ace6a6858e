#include "printing/PdfPageDevice.h"

#include <QDateTime>
#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QIODevice>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRawFont>
#include <QTextLayout>
#include <QTransform>
#include <QtDebug>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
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

// --- numbers and strings as PDF writes them ---

// A number to four decimals, without trailing zeros, and a space.
void Put(std::string& out, double value)
{
    const double scaled = std::nearbyint(value * 10000.0);
    if (!(std::abs(scaled) < 1e17)) {
        out += "0 ";
        return;
    }
    auto units = static_cast<long long>(scaled);
    std::array<char, 32> buffer{};
    char* end = buffer.data() + buffer.size();
    char* at = end;
    *--at = ' ';
    const bool negative = units < 0;
    if (negative)
        units = -units;
    long long whole = units / 10000;
    int fraction = static_cast<int>(units % 10000);
    if (fraction != 0) {
        int digits = 4;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        for (; digits > 0; --digits) {
            *--at = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        *--at = '.';
    }
    do {
        *--at = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (negative)
        *--at = '-';
    out.append(at, end);
}

void PutInt(std::string& out, long long value)
{
    std::array<char, 24> buffer{};
    const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), r.ptr);
}

void PutHex4(std::string& out, unsigned value)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const char digits[4] = {kDigits[(value >> 12) & 0xF], kDigits[(value >> 8) & 0xF], kDigits[(value >> 4) & 0xF],
                            kDigits[value & 0xF]};
    out.append(digits, 4);
}

// A text string as UTF-16 with its byte order mark, so any character of a title survives.
std::string TextString(const QString& text)
{
    std::string out = "(\xFE\xFF";
    for (const QChar c : text) {
        const char bytes[2] = {static_cast<char>(c.unicode() >> 8), static_cast<char>(c.unicode() & 0xFF)};
        for (const char b : bytes) {
            // Readers take a bare line end inside a string for a newline of their own.
            if (b == '\r')
                out += "\\r";
            else if (b == '\n')
                out += "\\n";
            else if (b == '(' || b == ')' || b == '\\')
                (out += '\\') += b;
            else
                out += b;
        }
    }
    out += ')';
    return out;
}

// A stream's data as zlib writes it (FlateDecode): qCompress puts four bytes of length before it. Level 3, zlib's
// fast method: the pages come out 15 % larger than at its default, in less than half the time.
QByteArray Deflate(const char* data, qsizetype size)
{
    QByteArray packed = qCompress(reinterpret_cast<const uchar*>(data), size, 3);
    packed.remove(0, 4);
    return packed;
}

// --- TrueType tables ---

std::uint16_t U16(const QByteArray& table, qsizetype at)
{
    if (at < 0 || at + 2 > table.size())
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(table.constData()) + at;
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

std::int16_t S16(const QByteArray& table, qsizetype at) { return static_cast<std::int16_t>(U16(table, at)); }

std::uint32_t U32(const QByteArray& table, qsizetype at)
{
    return (static_cast<std::uint32_t>(U16(table, at)) << 16) | U16(table, at + 2);
}

void SetU16(QByteArray& table, qsizetype at, unsigned value)
{
    table[at] = static_cast<char>((value >> 8) & 0xFF);
    table[at + 1] = static_cast<char>(value & 0xFF);
}

void SetU32(QByteArray& table, qsizetype at, std::uint32_t value)
{
    SetU16(table, at, value >> 16);
    SetU16(table, at + 2, value & 0xFFFF);
}

void AppendU16(QByteArray& out, unsigned value)
{
    out += static_cast<char>((value >> 8) & 0xFF);
    out += static_cast<char>(value & 0xFF);
}

void AppendU32(QByteArray& out, std::uint32_t value)
{
    AppendU16(out, value >> 16);
    AppendU16(out, value & 0xFFFF);
}

std::uint32_t TableChecksum(const QByteArray& table)
{
    std::uint32_t sum = 0;
    for (qsizetype i = 0; i < table.size(); i += 4) {
        std::uint32_t word = 0;
        for (int k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < table.size() ? static_cast<unsigned char>(table[i + k]) : 0U);
        sum += word;
    }
    return sum;
}

// The PostScript name of a face (name 6), from the Windows or the Macintosh record.
QByteArray PostScriptName(const QByteArray& name)
{
    const int count = U16(name, 2);
    const int strings = U16(name, 4);
    for (int i = 0; i < count; ++i) {
        const qsizetype record = 6 + qsizetype{12} * i;
        if (U16(name, record + 6) != 6)
            continue;
        const int platform = U16(name, record);
        const qsizetype length = U16(name, record + 8);
        const qsizetype at = strings + U16(name, record + 10);
        if (at + length > name.size())
            continue;
        QByteArray text;
        if (platform == 3 || platform == 0) {
            for (qsizetype k = 0; k + 1 < length; k += 2)
                text += static_cast<char>(U16(name, at + k) & 0x7F);
        } else if (platform == 1) {
            text = name.mid(at, length);
        }
        QByteArray clean;
        for (const char c : text)
            if (c > ' ' && c < 127 && !QByteArray("[](){}<>/%#").contains(c))
                clean += c;
        if (!clean.isEmpty())
            return clean;
    }
    return {};
}

// What a file needs of one face: its tables, read once per process and shared by the painting threads.
struct FaceProgram
{
    QByteArray head, hhea, maxp, hmtx, loca, glyf, cvt, fpgm, prep;
    QByteArray postScriptName;
    int unitsPerEm = 1000;
    int glyphCount = 0;
    int metricsCount = 0;
    bool longLoca = false;
    bool embeddable = false;
    double scale = 1; // font units to thousandths of the em
    std::array<double, 4> box{};
    double ascent = 0;
    double descent = 0;
    double italicAngle = 0;
    double capHeight = 0;
    bool bold = false;

    [[nodiscard]] std::uint32_t GlyphOffset(int glyph) const
    {
        return longLoca ? U32(loca, qsizetype{4} * glyph) : 2U * U16(loca, qsizetype{2} * glyph);
    }
    [[nodiscard]] int Advance(int glyph) const
    {
        const int entry = std::min(glyph, metricsCount - 1);
        return entry < 0 ? 0 : U16(hmtx, qsizetype{4} * entry);
    }
};

std::shared_ptr<const FaceProgram> LoadFace(const QRawFont& font)
{
    auto face = std::make_shared<FaceProgram>();
    face->head = font.fontTable("head");
    face->hhea = font.fontTable("hhea");
    face->maxp = font.fontTable("maxp");
    face->hmtx = font.fontTable("hmtx");
    face->loca = font.fontTable("loca");
    face->glyf = font.fontTable("glyf");
    face->cvt = font.fontTable("cvt ");
    face->fpgm = font.fontTable("fpgm");
    face->prep = font.fontTable("prep");
    face->unitsPerEm = std::max<int>(16, U16(face->head, 18));
    face->longLoca = S16(face->head, 50) == 1;
    face->glyphCount = U16(face->maxp, 4);
    face->metricsCount = U16(face->hhea, 34);
    face->embeddable = face->head.size() >= 54 && face->hhea.size() >= 36 && face->maxp.size() >= 6 &&
                       !face->glyf.isEmpty() && face->glyphCount > 0 && face->metricsCount > 0 &&
                       face->hmtx.size() >= qsizetype{4} * face->metricsCount &&
                       face->loca.size() >= (face->longLoca ? 4 : 2) * (qsizetype{face->glyphCount} + 1);
    face->scale = 1000.0 / face->unitsPerEm;
    face->box = {S16(face->head, 36) * face->scale, S16(face->head, 38) * face->scale,
                 S16(face->head, 40) * face->scale, S16(face->head, 42) * face->scale};
    face->ascent = S16(face->hhea, 4) * face->scale;
    face->descent = S16(face->hhea, 6) * face->scale;
    const QByteArray os2 = font.fontTable("OS/2");
    face->capHeight = U16(os2, 0) >= 2 && os2.size() >= 90 ? S16(os2, 88) * face->scale : face->ascent;
    const QByteArray post = font.fontTable("post");
    face->italicAngle = post.size() >= 8 ? static_cast<std::int32_t>(U32(post, 4)) / 65536.0 : 0;
    face->bold = font.weight() >= QFont::DemiBold;
    face->postScriptName = PostScriptName(font.fontTable("name"));
    if (face->postScriptName.isEmpty())
        face->postScriptName =
            QString(font.familyName() + QLatin1Char('-') + font.styleName()).remove(QLatin1Char(' ')).toLatin1();
    return face;
}

// The font program of a face with only the glyphs a file uses: every glyph keeps its number, the others are
// empty, so the text needs no renumbering (CIDToGIDMap /Identity).
QByteArray SubsetProgram(const FaceProgram& face, std::vector<char> used)
{
    const int count = face.glyphCount;
    used.resize(static_cast<std::size_t>(count), 0);
    used[0] = 1; // .notdef
    // The parts of composite glyphs.
    for (int g = count - 1; g >= 0; --g) {
        if (!used[static_cast<std::size_t>(g)])
            continue;
        std::vector<int> pending{g};
        while (!pending.empty()) {
            const int glyph = pending.back();
            pending.pop_back();
            const std::uint32_t start = face.GlyphOffset(glyph);
            const std::uint32_t end = face.GlyphOffset(glyph + 1);
            if (end <= start || end > static_cast<std::uint32_t>(face.glyf.size()) || S16(face.glyf, start) >= 0)
                continue;
            qsizetype at = start + 10;
            for (int guard = 0; guard < 256 && at + 4 <= end; ++guard) {
                const unsigned flags = U16(face.glyf, at);
                const int part = U16(face.glyf, at + 2);
                if (part < count && used[static_cast<std::size_t>(part)] == 0) {
                    used[static_cast<std::size_t>(part)] = 1;
                    pending.push_back(part);
                }
                at += 4 + ((flags & 0x1) != 0 ? 4 : 2);
                if ((flags & 0x8) != 0)
                    at += 2;
                else if ((flags & 0x40) != 0)
                    at += 4;
                else if ((flags & 0x80) != 0)
                    at += 8;
                if ((flags & 0x20) == 0)
                    break;
            }
        }
    }
    int last = 0;
    for (int g = 0; g < count; ++g)
        if (used[static_cast<std::size_t>(g)] != 0)
            last = g;
    const int kept = last + 1;
    const int metrics = std::min(face.metricsCount, kept);

    QByteArray glyf;
    std::vector<std::uint32_t> offsets(static_cast<std::size_t>(kept) + 1, 0);
    QByteArray hmtx(qsizetype{4} * metrics + qsizetype{2} * (kept - metrics), '\0');
    for (int g = 0; g < kept; ++g) {
        offsets[static_cast<std::size_t>(g)] = static_cast<std::uint32_t>(glyf.size());
        if (used[static_cast<std::size_t>(g)] == 0)
            continue;
        const std::uint32_t start = face.GlyphOffset(g);
        const std::uint32_t end = face.GlyphOffset(g + 1);
        if (end > start && end <= static_cast<std::uint32_t>(face.glyf.size())) {
            glyf.append(face.glyf.constData() + start, end - start);
            while (glyf.size() % 4 != 0)
                glyf += '\0';
        }
        if (g < metrics) {
            std::memcpy(hmtx.data() + qsizetype{4} * g, face.hmtx.constData() + qsizetype{4} * g, 4);
        } else {
            const qsizetype from = qsizetype{4} * face.metricsCount + qsizetype{2} * (g - face.metricsCount);
            const qsizetype to = qsizetype{4} * metrics + qsizetype{2} * (g - metrics);
            if (from + 2 <= face.hmtx.size())
                std::memcpy(hmtx.data() + to, face.hmtx.constData() + from, 2);
        }
    }
    offsets.back() = static_cast<std::uint32_t>(glyf.size());
    // Offsets as halves in 16 bits where they fit: the glyphs are padded to four bytes. Half the size to compress.
    const bool shortOffsets = glyf.size() <= 0x1FFFE;
    QByteArray loca(qsizetype{shortOffsets ? 2 : 4} * (kept + 1), '\0');
    for (std::size_t g = 0; g < offsets.size(); ++g) {
        if (shortOffsets)
            SetU16(loca, qsizetype{2} * static_cast<qsizetype>(g), offsets[g] / 2);
        else
            SetU32(loca, qsizetype{4} * static_cast<qsizetype>(g), offsets[g]);
    }

    QByteArray head = face.head;
    SetU32(head, 8, 0); // checksum adjustment: left out, as readers do not check it
    SetU16(head, 50, shortOffsets ? 0 : 1);
    QByteArray hhea = face.hhea;
    SetU16(hhea, 34, static_cast<unsigned>(metrics));
    QByteArray maxp = face.maxp;
    SetU16(maxp, 4, static_cast<unsigned>(kept));

    std::vector<std::pair<const char*, const QByteArray*>> tables = {
        {"cvt ", &face.cvt}, {"fpgm", &face.fpgm}, {"glyf", &glyf}, {"head", &head},     {"hhea", &hhea},
        {"hmtx", &hmtx},     {"loca", &loca},      {"maxp", &maxp}, {"prep", &face.prep}};
    tables.erase(std::remove_if(tables.begin(), tables.end(), [](const auto& t) { return t.second->isEmpty(); }),
                 tables.end());
    const auto tableCount = static_cast<unsigned>(tables.size());
    unsigned power = 1;
    unsigned log2 = 0;
    while (power * 2 <= tableCount) {
        power *= 2;
        ++log2;
    }
    QByteArray out;
    AppendU32(out, 0x00010000);
    AppendU16(out, tableCount);
    AppendU16(out, power * 16);
    AppendU16(out, log2);
    AppendU16(out, tableCount * 16 - power * 16);
    std::uint32_t offset = 12 + 16 * tableCount;
    for (const auto& [tag, data] : tables) {
        out.append(tag, 4);
        AppendU32(out, TableChecksum(*data));
        AppendU32(out, offset);
        AppendU32(out, static_cast<std::uint32_t>(data->size()));
        offset += static_cast<std::uint32_t>((data->size() + 3) & ~qsizetype{3});
    }
    for (const auto& table : tables) {
        out += *table.second;
        while (out.size() % 4 != 0)
            out += '\0';
    }
    return out;
}

// One face as a file uses it: the glyphs drawn and the characters each stands for.
struct UsedFace
{
    std::shared_ptr<const FaceProgram> program;
    int object = 0; // the Type0 font
    std::vector<char> glyphs; // used or not, by glyph number
    std::map<int, QString> text;
};

// The key of a face: family, style and weight.
QString FaceKey(const QRawFont& font)
{
    return font.familyName() + QLatin1Char('\n') + font.styleName() + QLatin1Char('\n') +
           QString::number(font.weight()) + QLatin1Char('\n') + QString::number(font.style());
}

// Text as the painter shaped it, to be drawn again without shaping: per face, the glyphs and their places.
struct ShapedRun
{
    QString faceKey;
    std::shared_ptr<const FaceProgram> program;
    double size = 0; // pixels
    QPointF origin; // of the positions, from the point the text is drawn at
    std::vector<quint32> glyphs;
    std::vector<QPointF> positions;
    // The characters behind the glyphs, for the map back to text: `ownCharacters` when each glyph stands for the
    // character at its place, otherwise the pairs found for a run that shaping may have changed.
    QString ownCharacters;
    std::vector<std::pair<int, QString>> characters;
    // A face without TrueType outlines: drawn as its glyphs' outlines, only by the thread that shaped it.
    std::optional<QRawFont> outlines;
};

struct ShapedText
{
    // As QTextItem gives them: the box an opaque background fills.
    double ascent = 0;
    double descent = 0;
    double width = 0;
    std::vector<ShapedRun> runs;
};

// A text in a font, the font by its number in the shared work, and the direction the painter lays it out in.
struct TextKey
{
    int font = 0;
    Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
    QString text;
    bool operator==(const TextKey&) const = default;
};

struct TextKeyHash
{
    std::size_t operator()(const TextKey& key) const { return qHash(key.text, static_cast<std::size_t>(key.font)); }
};

// A face's font program with the glyphs of one file, compressed, and its size before.
struct PackedProgram
{
    QByteArray packed;
    qsizetype size = 0;
};

// What the files written at the same time share, read-only once made: the faces' tables, the text as shaped and
// measured, and the font programs as subset and compressed. The files of a batch are prepared before any is
// finished, so this lives from the first to the last of them, and is let go with it: an idle program keeps none
// of it. Each part is made once under the lock or, when two threads make one at once, the first kept.
class SharedWork
{
public:
    static std::shared_ptr<SharedWork> Current()
    {
        static std::mutex guard;
        static std::weak_ptr<SharedWork> current;
        const std::lock_guard<std::mutex> lock(guard);
        std::shared_ptr<SharedWork> work = current.lock();
        if (!work) {
            work = std::make_shared<SharedWork>();
            current = work;
        }
        return work;
    }

    std::shared_ptr<const FaceProgram> Face(const QString& key, const QRawFont& font)
    {
        return FindOrMake(m_faces, key, [&] { return LoadFace(font); });
    }

    int FontNumber(const QString& key)
    {
        const std::lock_guard<std::mutex> lock(m_guard);
        return m_fonts.try_emplace(key, static_cast<int>(m_fonts.size())).first->second;
    }

    std::shared_ptr<const ShapedText> Shaped(const TextKey& key)
    {
        const std::lock_guard<std::mutex> lock(m_guard);
        const auto found = m_shaped.find(key);
        return found == m_shaped.end() ? nullptr : found->second;
    }

    void KeepShaped(const TextKey& key, ShapedText shaped)
    {
        auto kept = std::make_shared<const ShapedText>(std::move(shaped));
        const std::lock_guard<std::mutex> lock(m_guard);
        m_shaped.try_emplace(key, std::move(kept));
    }

    template <typename Measure>
    int Width(const TextKey& key, Measure measure)
    {
        return FindOrMake(m_widths, key, measure);
    }

    template <typename Measure>
    int Ascent(int font, Measure measure)
    {
        return FindOrMake(m_ascents, font, measure);
    }

    // The face's program with the glyphs marked in `used`, compressed, as files with the same glyphs have it.
    template <typename Make>
    std::shared_ptr<const PackedProgram> Program(const QString& face, const std::vector<char>& used, Make make)
    {
        return FindOrMake(m_programs, std::make_pair(face, used),
                          [&] { return std::make_shared<const PackedProgram>(make()); });
    }

    // The map of a face's glyphs back to `text`, compressed, as files with the same glyphs have it.
    template <typename Make>
    std::shared_ptr<const QByteArray> TextMap(const QString& face, const std::map<int, QString>& text, Make make)
    {
        return FindOrMake(m_textMaps, std::make_pair(face, text),
                          [&] { return std::make_shared<const QByteArray>(make()); });
    }

private:
    std::mutex m_guard;
    std::map<QString, std::shared_ptr<const FaceProgram>> m_faces;
    std::map<QString, int> m_fonts;
    std::unordered_map<TextKey, std::shared_ptr<const ShapedText>, TextKeyHash> m_shaped;
    std::unordered_map<TextKey, int, TextKeyHash> m_widths;
    std::map<int, int> m_ascents;
    std::map<std::pair<QString, std::vector<char>>, std::shared_ptr<const PackedProgram>> m_programs;
    std::map<std::pair<QString, std::map<int, QString>>, std::shared_ptr<const QByteArray>> m_textMaps;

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

} // namespace

class TPdfPageEngine final : public QPaintEngine
{
public:
    TPdfPageEngine(QIODevice& out, const QPageLayout& layout, int resolution)
        : QPaintEngine(AllFeatures), m_out(out), m_layout(layout), m_resolution(resolution)
    {}

    bool begin(QPaintDevice* /*device*/) override
    {
        if (m_begun) {
            qWarning("TPdfPageDevice: a file is painted once");
            Q_ASSERT(false);
            return false;
        }
        m_begun = true;
        m_file = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
        m_offsets.assign(kFirstFree, 0);
        m_file.reserve(256 * 1024);
        m_page.reserve(64 * 1024);
        StartPage();
        setActive(true);
        return true;
    }

    bool end() override
    {
        EndPage();
        WriteFonts();
        WriteDocument();
        setActive(false);
        const auto size = static_cast<qint64>(m_file.size());
        m_ok = m_ok && m_out.write(m_file.data(), size) == size;
        m_file.clear();
        m_file.shrink_to_fit();
        return m_ok;
    }

    bool NewPage()
    {
        if (!isActive())
            return false;
        EndPage();
        StartPage();
        return true;
    }

    [[nodiscard]] bool Ok() const { return m_ok; }

    void SetTitle(const QString& title) { m_title = title; }
    void SetCreator(const QString& creator) { m_creator = creator; }

    void updateState(const QPaintEngineState& changed) override
    {
        const DirtyFlags dirty = changed.state();
        if ((dirty & DirtyPen) != 0)
            m_pen = changed.pen();
        if ((dirty & DirtyBrush) != 0)
            m_brush = changed.brush();
        if ((dirty & DirtyTransform) != 0)
            m_transform = changed.transform();
        if ((dirty & (DirtyClipEnabled | DirtyClipPath | DirtyClipRegion)) != 0 && changed.isClipEnabled() &&
            changed.clipOperation() != Qt::NoClip) {
            qWarning("TPdfPageDevice: clipping is not written");
            Q_ASSERT(false);
        }
        if ((dirty & DirtyOpacity) != 0 && changed.opacity() < 1) {
            qWarning("TPdfPageDevice: opacity is not written");
            Q_ASSERT(false);
        }
    }

    void drawRects(const QRectF* rects, int count) override
    {
        const bool fill = m_brush.style() != Qt::NoBrush;
        const bool stroke = m_pen.style() != Qt::NoPen;
        if (!fill && !stroke)
            return;
        SetPaint(fill, stroke);
        for (int i = 0; i < count; ++i) {
            const QRectF& r = rects[i];
            if (m_transform.type() <= QTransform::TxScale) {
                const QRectF mapped = m_transform.mapRect(r);
                Put(m_page, mapped.x());
                Put(m_page, mapped.y());
                Put(m_page, mapped.width());
                Put(m_page, mapped.height());
                m_page += "re\n";
            } else {
                const QPolygonF corners = m_transform.map(QPolygonF(r));
                AddPolygon(corners.constData(), 4, true);
            }
        }
        m_page += fill ? (stroke ? "B\n" : "f\n") : "S\n";
    }

    void drawLines(const QLineF* lines, int count) override
    {
        if (m_pen.style() == Qt::NoPen)
            return;
        SetPaint(false, true);
        for (int i = 0; i < count; ++i) {
            const QPointF a = m_transform.map(lines[i].p1());
            const QPointF b = m_transform.map(lines[i].p2());
            Put(m_page, a.x());
            Put(m_page, a.y());
            m_page += "m ";
            Put(m_page, b.x());
            Put(m_page, b.y());
            m_page += "l\n";
        }
        m_page += "S\n";
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        const bool fill = mode != PolylineMode && m_brush.style() != Qt::NoBrush;
        const bool stroke = m_pen.style() != Qt::NoPen;
        if (count < 2 || (!fill && !stroke))
            return;
        SetPaint(fill, stroke);
        std::vector<QPointF> mapped(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            mapped[static_cast<std::size_t>(i)] = m_transform.map(points[i]);
        AddPolygon(mapped.data(), count, mode != PolylineMode);
        FinishPath(fill, stroke, mode == OddEvenMode);
    }

    void drawPath(const QPainterPath& path) override
    {
        const bool fill = m_brush.style() != Qt::NoBrush;
        const bool stroke = m_pen.style() != Qt::NoPen;
        if (path.isEmpty() || (!fill && !stroke))
            return;
        SetPaint(fill, stroke);
        AddPath(path, m_transform);
        FinishPath(fill, stroke, path.fillRule() == Qt::OddEvenFill);
    }

    void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& sr) override
    {
        drawImage(r, pixmap.toImage(), sr, Qt::AutoColor);
    }

    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags /*flags*/) override
    {
        if (image.isNull() || r.isEmpty())
            return;
        QImage part = sr.toRect() == image.rect() ? image : image.copy(sr.toRect());
        const int object = WriteImage(part);
        const QPointF origin = m_transform.map(r.bottomLeft());
        const QPointF right = m_transform.map(r.bottomRight()) - origin;
        const QPointF up = m_transform.map(r.topLeft()) - origin;
        m_page += "q ";
        Put(m_page, right.x());
        Put(m_page, right.y());
        Put(m_page, up.x());
        Put(m_page, up.y());
        Put(m_page, origin.x());
        Put(m_page, origin.y());
        m_page += "cm /Im";
        PutInt(m_page, object);
        m_page += " Do Q\n";
        m_images.push_back(object);
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        if (m_pen.style() == Qt::NoPen)
            return;
        const QString text = item.text();
        if (text.isEmpty())
            return;
        SetFill(m_pen.color());
        ShapedText shaped;
        shaped.ascent = item.ascent();
        shaped.descent = item.descent();
        shaped.width = item.width();
        ShapedRun simple;
        if (ShapeSimply(item, text, simple))
            shaped.runs.push_back(std::move(simple));
        else
            ShapeAsLaidOut(item, text, shaped);
        Draw(shaped, p, m_transform);
        if (m_recording) {
            Recording& r = *m_recording;
            ++r.items;
            r.whole = r.items == 1 && p == r.at && text == r.text &&
                      std::none_of(shaped.runs.begin(), shaped.runs.end(),
                                   [](const ShapedRun& run) { return run.outlines.has_value(); });
            if (r.whole)
                r.shaped = std::move(shaped);
        }
    }

    // As QPainter::drawText(baseline, text) with the painter's font, pen and background. A text one of the files
    // written at the same time drew before in that font is written as it was shaped then; a text the painter must
    // shape is drawn through it and kept. Only plain text is kept: no underline, a solid background, no transform
    // beyond a shift.
    void DrawText(QPainter& painter, const QPointF& baseline, const QString& text)
    {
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
        if (const std::shared_ptr<const ShapedText> shaped = m_shared->Shaped(key)) {
            if (painter.backgroundMode() == Qt::OpaqueMode) {
                // As the painter fills it before the text.
                SetFill(painter.background().color());
                const QRectF box = transform.mapRect(QRectF(baseline.x(), baseline.y() - shaped->ascent, shaped->width,
                                                            shaped->ascent + shaped->descent));
                Put(m_page, box.x());
                Put(m_page, box.y());
                Put(m_page, box.width());
                Put(m_page, box.height());
                m_page += "re\nf\n";
            }
            SetFill(painter.pen().color());
            Draw(*shaped, baseline, transform);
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

    int TextWidth(QPainter& painter, const QString& text)
    {
        return m_shared->Width(TextKey{FontNumber(painter.font()), painter.layoutDirection(), text},
                               [&] { return painter.fontMetrics().horizontalAdvance(text); });
    }

    int Ascent(QPainter& painter)
    {
        return m_shared->Ascent(FontNumber(painter.font()), [&] { return painter.fontMetrics().ascent(); });
    }

    [[nodiscard]] Type type() const override { return QPaintEngine::User; }

private:
    static constexpr int kCatalog = 1;
    static constexpr int kPages = 2;
    static constexpr int kInfo = 3;
    static constexpr int kResources = 4;
    static constexpr int kFirstFree = 5;

    int NewObject()
    {
        m_offsets.push_back(0);
        return static_cast<int>(m_offsets.size()) - 1;
    }

    void BeginObject(int object)
    {
        m_offsets[static_cast<std::size_t>(object)] = static_cast<qint64>(m_file.size());
        PutInt(m_file, object);
        m_file += " 0 obj\n";
    }

    void WriteStream(int object, const std::string& dictionary, const char* data, qsizetype size)
    {
        WritePackedStream(object, dictionary, Deflate(data, size));
    }

    // A stream of data compressed already.
    void WritePackedStream(int object, const std::string& dictionary, const QByteArray& packed)
    {
        BeginObject(object);
        m_file += "<<";
        m_file += dictionary;
        m_file += "/Filter /FlateDecode /Length ";
        PutInt(m_file, packed.size());
        m_file += ">>\nstream\n";
        m_file.append(packed.constData(), static_cast<std::size_t>(packed.size()));
        m_file += "\nendstream\nendobj\n";
    }

    void StartPage()
    {
        m_page.clear();
        m_fill.reset();
        m_stroke.reset();
        m_lineWidth = -1;
        m_cap = -1;
        m_join = -1;
        // Device pixels from the top left of the paint rectangle, as the painter draws them.
        const QRectF full = m_layout.fullRectPoints();
        const QRectF paint = m_layout.paintRectPoints();
        const double s = 72.0 / m_resolution;
        Put(m_page, s);
        m_page += "0 0 ";
        Put(m_page, -s);
        Put(m_page, paint.left());
        Put(m_page, full.height() - paint.top());
        m_page += "cm\n";
        m_pageOpen = true;
    }

    void EndPage()
    {
        if (!m_pageOpen)
            return;
        m_pageOpen = false;
        const int contents = NewObject();
        WriteStream(contents, {}, m_page.data(), static_cast<qsizetype>(m_page.size()));
        const int page = NewObject();
        m_pageObjects.push_back(page);
        BeginObject(page);
        const QRectF full = m_layout.fullRectPoints();
        m_file += "<</Type /Page /Parent 2 0 R /Resources 4 0 R /MediaBox [0 0 ";
        Put(m_file, full.width());
        Put(m_file, full.height());
        m_file += "] /Contents ";
        PutInt(m_file, contents);
        m_file += " 0 R>>\nendobj\n";
    }

    struct Rgb
    {
        int r, g, b;
        bool operator==(const Rgb&) const = default;
    };

    static Rgb ToRgb(const QColor& colour)
    {
        if (colour.alpha() != 255) {
            qWarning("TPdfPageDevice: transparent colours are written opaque");
            Q_ASSERT(false);
        }
        const QColor rgb = colour.toRgb();
        return {rgb.red(), rgb.green(), rgb.blue()};
    }

    void PutColour(const Rgb& c, const char* op)
    {
        Put(m_page, c.r / 255.0);
        Put(m_page, c.g / 255.0);
        Put(m_page, c.b / 255.0);
        m_page += op;
    }

    void SetFill(const QColor& colour)
    {
        // Most texts are drawn in the colour of the one before.
        if (m_fill && m_fillColour == colour)
            return;
        m_fillColour = colour;
        const Rgb c = ToRgb(colour);
        if (m_fill && *m_fill == c)
            return;
        m_fill = c;
        PutColour(c, "rg\n");
    }

    void SetPaint(bool fill, bool stroke)
    {
        if (fill) {
            if (m_brush.style() != Qt::SolidPattern) {
                qWarning("TPdfPageDevice: only solid brushes are written");
                Q_ASSERT(false);
            }
            SetFill(m_brush.color());
        }
        if (!stroke)
            return;
        if (m_pen.style() != Qt::SolidLine || m_pen.brush().style() != Qt::SolidPattern) {
            qWarning("TPdfPageDevice: only solid pens are written");
            Q_ASSERT(false);
        }
        const Rgb c = ToRgb(m_pen.color());
        if (!m_stroke || !(*m_stroke == c)) {
            m_stroke = c;
            PutColour(c, "RG\n");
        }
        double width = m_pen.widthF();
        if (!m_pen.isCosmetic())
            width *= std::sqrt(std::abs(m_transform.determinant()));
        if (width != m_lineWidth) {
            m_lineWidth = width;
            Put(m_page, width);
            m_page += "w\n";
        }
        const int cap = m_pen.capStyle() == Qt::FlatCap ? 0 : m_pen.capStyle() == Qt::RoundCap ? 1 : 2;
        if (cap != m_cap) {
            m_cap = cap;
            PutInt(m_page, cap);
            m_page += " J\n";
        }
        const int join = m_pen.joinStyle() == Qt::RoundJoin ? 1 : m_pen.joinStyle() == Qt::BevelJoin ? 2 : 0;
        if (join != m_join) {
            m_join = join;
            PutInt(m_page, join);
            m_page += " j\n";
        }
    }

    void AddPolygon(const QPointF* points, int count, bool close)
    {
        for (int i = 0; i < count; ++i) {
            Put(m_page, points[i].x());
            Put(m_page, points[i].y());
            m_page += i == 0 ? "m\n" : "l\n";
        }
        if (close)
            m_page += "h\n";
    }

    void AddPath(const QPainterPath& path, const QTransform& transform)
    {
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element& e = path.elementAt(i);
            const QPointF point = transform.map(QPointF(e.x, e.y));
            switch (e.type) {
            case QPainterPath::MoveToElement:
                Put(m_page, point.x());
                Put(m_page, point.y());
                m_page += "m\n";
                break;
            case QPainterPath::LineToElement:
                Put(m_page, point.x());
                Put(m_page, point.y());
                m_page += "l\n";
                break;
            case QPainterPath::CurveToElement:
                Put(m_page, point.x());
                Put(m_page, point.y());
                break;
            case QPainterPath::CurveToDataElement:
                Put(m_page, point.x());
                Put(m_page, point.y());
                if (i + 1 >= path.elementCount() || path.elementAt(i + 1).type != QPainterPath::CurveToDataElement)
                    m_page += "c\n";
                break;
            }
        }
    }

    void FinishPath(bool fill, bool stroke, bool oddEven)
    {
        if (fill && stroke)
            m_page += oddEven ? "B*\n" : "B\n";
        else if (fill)
            m_page += oddEven ? "f*\n" : "f\n";
        else
            m_page += "S\n";
    }

    UsedFace& FaceFor(const QString& key, const std::shared_ptr<const FaceProgram>& program)
    {
        auto found = m_faces.find(key);
        if (found != m_faces.end())
            return found->second;
        UsedFace face;
        face.program = program;
        if (face.program->embeddable) {
            face.object = NewObject();
            face.glyphs.assign(static_cast<std::size_t>(face.program->glyphCount), 0);
        }
        return m_faces.emplace(key, std::move(face)).first->second;
    }

    UsedFace& FaceFor(const QRawFont& font)
    {
        const QString key = FaceKey(font);
        if (const auto found = m_faces.find(key); found != m_faces.end())
            return found->second;
        return FaceFor(key, m_shared->Face(key, font));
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

    // The glyphs of a font and the advance of each character met so far.
    struct SimpleFont
    {
        QFont font;
        QRawFont raw;
        UsedFace* face = nullptr;
        QString faceKey;
        std::unordered_map<char16_t, std::pair<quint32, double>> glyphs;
    };

    SimpleFont& SimpleFontFor(const QFont& font)
    {
        for (const auto& known : m_simpleFonts)
            if (known->font == font)
                return *known;
        auto added = std::make_unique<SimpleFont>();
        added->font = font;
        added->raw = QRawFont::fromFont(font);
        if (added->raw.isValid()) {
            added->faceKey = FaceKey(added->raw);
            added->face = &FaceFor(added->raw);
        }
        m_simpleFonts.push_back(std::move(added));
        return *m_simpleFonts.back();
    }

    // Text of one glyph per character, each at its own advance: the common case, taken without shaping it again.
    // The painter shaped it already, and its width says whether that shaping moved or replaced any glyph (kerning,
    // ligatures); if so, or for characters beyond Latin, the text is laid out as the painter did.
    bool ShapeSimply(const QTextItem& item, const QString& text, ShapedRun& run)
    {
        if ((item.renderFlags() & QTextItem::RightToLeft) != 0)
            return false;
        SimpleFont& font = SimpleFontFor(item.font());
        if (font.face == nullptr || font.face->object == 0)
            return false;
        std::vector<quint32>& glyphs = run.glyphs;
        std::vector<QPointF>& positions = run.positions;
        glyphs.reserve(static_cast<std::size_t>(text.size()));
        positions.reserve(static_cast<std::size_t>(text.size()));
        double x = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if ((u >= 0x300 && u < 0x2000) || u >= 0x2200)
                return false;
            auto known = font.glyphs.find(u);
            if (known == font.glyphs.end()) {
                quint32 glyph = 0;
                int count = 1;
                QPointF advance;
                if (!font.raw.glyphIndexesForChars(&c, 1, &glyph, &count) || count != 1 ||
                    !font.raw.advancesForGlyphIndexes(&glyph, &advance, 1, QRawFont::SeparateAdvances))
                    return false;
                known = font.glyphs.emplace(u, std::make_pair(glyph, advance.x())).first;
            }
            if (known->second.first == 0)
                return false;
            glyphs.push_back(known->second.first);
            positions.emplace_back(x, 0);
            x += known->second.second;
        }
        if (std::abs(x - item.width()) > 1.0 / 128) {
            // Kerned: the pairs of the font's kerning table, when they give the width the painter shaped.
            m_advances.resize(glyphs.size());
            if (!font.raw.advancesForGlyphIndexes(glyphs.data(), m_advances.data(), static_cast<int>(glyphs.size()),
                                                  QRawFont::KernedAdvances))
                return false;
            x = 0;
            for (std::size_t i = 0; i < glyphs.size(); ++i) {
                positions[i].setX(x);
                x += m_advances[i].x();
            }
            if (std::abs(x - item.width()) > 1.0 / 128)
                return false;
        }
        run.faceKey = font.faceKey;
        run.program = font.face->program;
        run.size = font.raw.pixelSize();
        run.ownCharacters = text;
        return true;
    }

    // Shaped as the painter shaped it, for the glyphs and their places.
    void ShapeAsLaidOut(const QTextItem& item, const QString& text, ShapedText& shaped)
    {
        QTextLayout layout(text, item.font());
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection((item.renderFlags() & QTextItem::RightToLeft) != 0 ? Qt::RightToLeft : Qt::LeftToRight);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        if (!line.isValid())
            return;
        for (const QGlyphRun& glyphRun : line.glyphRuns()) {
            const QList<quint32> glyphs = glyphRun.glyphIndexes();
            const QList<QPointF> positions = glyphRun.positions();
            if (glyphs.isEmpty())
                continue;
            const QRawFont font = glyphRun.rawFont();
            ShapedRun& run = shaped.runs.emplace_back();
            run.faceKey = FaceKey(font);
            run.program = FaceFor(font).program;
            run.size = font.pixelSize();
            run.origin = QPointF(0, -line.ascent());
            run.glyphs.assign(glyphs.begin(), glyphs.end());
            run.positions.assign(positions.begin(), positions.end());
            if (!run.program->embeddable)
                run.outlines = font;
            else
                run.characters = CharactersOf(font, glyphs, text);
        }
    }

    // The characters behind the glyphs, for the map back to text: each character's own glyph where the font has
    // one, and a glyph that stands for several (a ligature) takes the characters between its neighbours.
    static std::vector<std::pair<int, QString>> CharactersOf(const QRawFont& font, const QList<quint32>& glyphs,
                                                             const QString& text)
    {
        std::vector<std::pair<int, QString>> characters;
        const QList<quint32> own = font.glyphIndexesForString(text);
        qsizetype c = 0;
        for (qsizetype i = 0; i < glyphs.size() && c < own.size(); ++i) {
            const quint32 g = glyphs[i];
            qsizetype next = c + 1;
            if (own[c] != g)
                while (next < own.size() && (i + 1 >= glyphs.size() || own[next] != glyphs[i + 1]))
                    ++next;
            characters.emplace_back(static_cast<int>(g), text.mid(c, next - c));
            c = next;
        }
        return characters;
    }

    // The glyphs a file uses and the characters each stands for, the first seen kept.
    static void NoteText(UsedFace& face, const ShapedRun& run)
    {
        if (!run.ownCharacters.isEmpty()) {
            for (std::size_t i = 0; i < run.glyphs.size(); ++i) {
                const quint32 g = run.glyphs[i];
                if (g < face.glyphs.size() && face.glyphs[g] == 0) {
                    face.glyphs[g] = 1;
                    face.text.try_emplace(static_cast<int>(g), QString(run.ownCharacters[static_cast<qsizetype>(i)]));
                }
            }
            return;
        }
        bool fresh = false;
        for (const quint32 g : run.glyphs)
            if (g < face.glyphs.size() && face.glyphs[g] == 0) {
                face.glyphs[g] = 1;
                fresh = true;
            }
        if (!fresh)
            return;
        for (const auto& [g, text] : run.characters)
            face.text.try_emplace(g, text);
    }

    // The runs of a text drawn at `p` through `transform`, the fill colour set.
    void Draw(const ShapedText& shaped, const QPointF& p, const QTransform& transform)
    {
        for (const ShapedRun& run : shaped.runs) {
            const QPointF origin = p + run.origin;
            if (run.outlines) {
                for (std::size_t i = 0; i < run.glyphs.size(); ++i) {
                    AddPath(run.outlines->pathForGlyph(run.glyphs[i]).translated(origin + run.positions[i]), transform);
                    m_page += "f\n";
                }
                continue;
            }
            UsedFace& face = FaceFor(run.faceKey, run.program);
            NoteText(face, run);
            DrawGlyphs(face, run.size, origin, run.glyphs.data(), run.positions.data(),
                       static_cast<qsizetype>(run.glyphs.size()), transform);
        }
    }

    // Glyphs placed from the baseline origin.
    void DrawGlyphs(UsedFace& face, double size, const QPointF& origin, const quint32* glyphs, const QPointF* positions,
                    qsizetype count, const QTransform& transform)
    {
        const FaceProgram& program = *face.program;
        const QPointF first = origin + positions[0];
        const QPointF textOrigin = transform.map(first);
        const QPointF unitX = transform.map(first + QPointF(1, 0)) - textOrigin;
        const QPointF unitY = transform.map(first + QPointF(0, -1)) - textOrigin;
        m_page += "BT /F";
        PutInt(m_page, face.object);
        m_page += ' ';
        Put(m_page, size);
        m_page += "Tf ";
        Put(m_page, unitX.x());
        Put(m_page, unitX.y());
        Put(m_page, unitY.x());
        Put(m_page, unitY.y());
        Put(m_page, textOrigin.x());
        Put(m_page, textOrigin.y());
        m_page += "Tm\n";
        const bool oneRow =
            std::all_of(positions, positions + count, [&](const QPointF& at) { return at.y() == positions[0].y(); });
        if (!oneRow) {
            for (qsizetype i = 0; i < count; ++i) {
                const QPointF at = transform.map(origin + positions[i]);
                Put(m_page, unitX.x());
                Put(m_page, unitX.y());
                Put(m_page, unitY.x());
                Put(m_page, unitY.y());
                Put(m_page, at.x());
                Put(m_page, at.y());
                m_page += "Tm <";
                PutHex4(m_page, glyphs[i]);
                m_page += "> Tj\n";
            }
            m_page += "ET\n";
            return;
        }
        // One row of glyphs, each where the layout put it: the font's own advance, corrected where kerning or
        // rounding moved the next one by more than a twentieth of a device pixel.
        m_page += "[<";
        double pen = positions[0].x();
        for (qsizetype i = 0; i < count; ++i) {
            const double wanted = positions[i].x();
            if (std::abs(wanted - pen) >= 0.05) {
                m_page += "> ";
                Put(m_page, (pen - wanted) * 1000.0 / size);
                m_page += '<';
                pen = wanted;
            }
            PutHex4(m_page, glyphs[i]);
            pen += program.Advance(static_cast<int>(glyphs[i])) * size / program.unitsPerEm;
        }
        m_page += ">] TJ ET\n";
    }

    int WriteImage(const QImage& image)
    {
        const int object = NewObject();
        const bool alpha = image.hasAlphaChannel();
        const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
        const int w = rgb.width();
        const int h = rgb.height();
        std::string pixels;
        pixels.reserve(static_cast<std::size_t>(w) * h * 3);
        for (int y = 0; y < h; ++y)
            pixels.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), static_cast<std::size_t>(w) * 3);
        int mask = 0;
        if (alpha) {
            mask = NewObject();
            const QImage a = image.convertToFormat(QImage::Format_Alpha8);
            std::string levels;
            levels.reserve(static_cast<std::size_t>(w) * h);
            for (int y = 0; y < h; ++y)
                levels.append(reinterpret_cast<const char*>(a.constScanLine(y)), static_cast<std::size_t>(w));
            std::string d = "/Type /XObject /Subtype /Image /Width ";
            PutInt(d, w);
            d += " /Height ";
            PutInt(d, h);
            d += " /ColorSpace /DeviceGray /BitsPerComponent 8 ";
            WriteStream(mask, d, levels.data(), static_cast<qsizetype>(levels.size()));
        }
        std::string d = "/Type /XObject /Subtype /Image /Width ";
        PutInt(d, w);
        d += " /Height ";
        PutInt(d, h);
        d += " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Interpolate true ";
        if (mask != 0) {
            d += "/SMask ";
            PutInt(d, mask);
            d += " 0 R ";
        }
        WriteStream(object, d, pixels.data(), static_cast<qsizetype>(pixels.size()));
        return object;
    }

    void WriteFonts()
    {
        for (auto& entry : m_faces) {
            // Named by references, not a structured binding: the lambdas below capture them.
            const auto& key = entry.first;
            auto& face = entry.second;
            if (face.object == 0)
                continue;
            const FaceProgram& program = *face.program;
            // The files written together mostly use the same glyphs of a face: each program is made once.
            const std::shared_ptr<const PackedProgram> subset = m_shared->Program(key, face.glyphs, [&] {
                const QByteArray made = SubsetProgram(program, face.glyphs);
                return PackedProgram{Deflate(made.constData(), made.size()), made.size()};
            });
            // A subset's name has a tag of six capitals of its own.
            std::uint32_t hash = 2166136261U;
            for (std::size_t g = 0; g < face.glyphs.size(); ++g)
                if (face.glyphs[g] != 0)
                    hash = (hash ^ static_cast<std::uint32_t>(g)) * 16777619U;
            std::string name;
            for (int i = 0; i < 6; ++i) {
                name += static_cast<char>('A' + hash % 26);
                hash /= 26;
            }
            name += '+';
            name += program.postScriptName.toStdString();

            const int file = NewObject();
            std::string d = "/Length1 ";
            PutInt(d, subset->size);
            d += ' ';
            WritePackedStream(file, d, subset->packed);

            const int descriptor = NewObject();
            BeginObject(descriptor);
            m_file += "<</Type /FontDescriptor /FontName /" + name + " /Flags ";
            PutInt(m_file, 4 + (program.italicAngle != 0 ? 64 : 0));
            m_file += " /FontBBox [";
            for (const double v : program.box)
                Put(m_file, v);
            m_file += "] /ItalicAngle ";
            Put(m_file, program.italicAngle);
            m_file += "/Ascent ";
            Put(m_file, program.ascent);
            m_file += "/Descent ";
            Put(m_file, program.descent);
            m_file += "/CapHeight ";
            Put(m_file, program.capHeight);
            m_file += "/StemV ";
            PutInt(m_file, program.bold ? 120 : 80);
            m_file += " /FontFile2 ";
            PutInt(m_file, file);
            m_file += " 0 R>>\nendobj\n";

            const int cid = NewObject();
            BeginObject(cid);
            m_file += "<</Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                      " /CIDSystemInfo <</Registry (Adobe) /Ordering (Identity) /Supplement 0>> /FontDescriptor ";
            PutInt(m_file, descriptor);
            m_file += " 0 R /CIDToGIDMap /Identity /DW 0 /W [";
            int runStart = -1;
            for (int g = 0; g <= static_cast<int>(face.glyphs.size()); ++g) {
                const bool used =
                    g < static_cast<int>(face.glyphs.size()) && face.glyphs[static_cast<std::size_t>(g)] != 0;
                if (used && runStart < 0) {
                    runStart = g;
                    PutInt(m_file, g);
                    m_file += " [";
                }
                if (used)
                    Put(m_file, program.Advance(g) * program.scale);
                if (!used && runStart >= 0) {
                    m_file += "] ";
                    runStart = -1;
                }
            }
            m_file += "]>>\nendobj\n";

            const std::shared_ptr<const QByteArray> map = m_shared->TextMap(key, face.text, [&] {
                std::string text = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                                   "/CIDSystemInfo <</Registry (Adobe) /Ordering (UCS) /Supplement 0>> def\n"
                                   "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                                   "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
                std::vector<std::pair<int, QString>> entries(face.text.begin(), face.text.end());
                for (std::size_t i = 0; i < entries.size(); i += 100) {
                    const std::size_t n = std::min<std::size_t>(100, entries.size() - i);
                    PutInt(text, static_cast<long long>(n));
                    text += " beginbfchar\n";
                    for (std::size_t k = i; k < i + n; ++k) {
                        text += '<';
                        PutHex4(text, static_cast<unsigned>(entries[k].first));
                        text += "> <";
                        for (const QChar c : entries[k].second)
                            PutHex4(text, c.unicode());
                        text += ">\n";
                    }
                    text += "endbfchar\n";
                }
                text += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
                return Deflate(text.data(), static_cast<qsizetype>(text.size()));
            });
            const int toUnicode = NewObject();
            WritePackedStream(toUnicode, {}, *map);

            BeginObject(face.object);
            m_file += "<</Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts [";
            PutInt(m_file, cid);
            m_file += " 0 R] /ToUnicode ";
            PutInt(m_file, toUnicode);
            m_file += " 0 R>>\nendobj\n";
        }
    }

    void WriteDocument()
    {
        BeginObject(kResources);
        m_file += "<</ProcSet [/PDF /Text /ImageB /ImageC] /Font <<";
        for (const auto& [key, face] : m_faces) {
            if (face.object == 0)
                continue;
            m_file += "/F";
            PutInt(m_file, face.object);
            m_file += ' ';
            PutInt(m_file, face.object);
            m_file += " 0 R ";
        }
        m_file += ">> /XObject <<";
        for (const int image : m_images) {
            m_file += "/Im";
            PutInt(m_file, image);
            m_file += ' ';
            PutInt(m_file, image);
            m_file += " 0 R ";
        }
        m_file += ">>>>\nendobj\n";

        BeginObject(kPages);
        m_file += "<</Type /Pages /Count ";
        PutInt(m_file, static_cast<long long>(m_pageObjects.size()));
        m_file += " /Kids [";
        for (const int page : m_pageObjects) {
            PutInt(m_file, page);
            m_file += " 0 R ";
        }
        m_file += "]>>\nendobj\n";

        BeginObject(kCatalog);
        m_file += "<</Type /Catalog /Pages 2 0 R>>\nendobj\n";

        BeginObject(kInfo);
        m_file += "<<";
        if (!m_title.isEmpty())
            m_file += "/Title " + TextString(m_title) + '\n';
        if (!m_creator.isEmpty())
            m_file += "/Creator " + TextString(m_creator) + '\n';
        m_file += "/CreationDate (D:" +
                  QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmss")).toStdString() +
                  "Z)>>\nendobj\n";

        const auto xref = static_cast<qint64>(m_file.size());
        m_file += "xref\n0 ";
        PutInt(m_file, static_cast<long long>(m_offsets.size()));
        m_file += "\n0000000000 65535 f \n";
        for (std::size_t i = 1; i < m_offsets.size(); ++i) {
            std::array<char, 24> line{};
            const int n =
                std::snprintf(line.data(), line.size(), "%010lld 00000 n \n", static_cast<long long>(m_offsets[i]));
            m_file.append(line.data(), static_cast<std::size_t>(n));
        }
        m_file += "trailer\n<</Size ";
        PutInt(m_file, static_cast<long long>(m_offsets.size()));
        m_file += " /Root 1 0 R /Info 3 0 R>>\nstartxref\n";
        PutInt(m_file, xref);
        m_file += "\n%%EOF\n";
    }

    QIODevice& m_out;
    QPageLayout m_layout;
    int m_resolution;
    QString m_title;
    QString m_creator;
    bool m_begun = false;
    bool m_ok = true;
    bool m_pageOpen = false;
    std::string m_file;
    std::string m_page;
    std::vector<qint64> m_offsets;
    std::vector<int> m_pageObjects;
    std::vector<int> m_images;
    std::map<QString, UsedFace> m_faces;
    std::vector<std::unique_ptr<SimpleFont>> m_simpleFonts;
    std::shared_ptr<SharedWork> m_shared = SharedWork::Current();
    std::vector<std::pair<QFont, int>> m_fontNumbers;
    // The text DrawText has the painter shape, while it does.
    struct Recording
    {
        QString text;
        QPointF at;
        int items = 0;
        bool whole = false;
        ShapedText shaped;
    };
    std::optional<Recording> m_recording;
    std::vector<QPointF> m_advances;
    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform;
    std::optional<Rgb> m_fill;
    QColor m_fillColour; // the colour m_fill was set from
    std::optional<Rgb> m_stroke;
    double m_lineWidth = -1;
    int m_cap = -1;
    int m_join = -1;
};

TPdfPageDevice::TPdfPageDevice(QIODevice& out, const QPageLayout& layout, int resolution)
    : m_layout(layout), m_resolution(resolution), m_engine(std::make_unique<TPdfPageEngine>(out, layout, resolution))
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
