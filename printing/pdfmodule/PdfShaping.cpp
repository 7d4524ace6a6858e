#include "printing/pdfmodule/PdfShaping.h"

#include <QFont>
#include <QGlyphRun>
#include <QTextLayout>

#include <hb.h>

#include <algorithm>
#include <utility>

namespace {

// Characters that show nothing of their own (marks, format and control characters): drawn in the face of the
// character before them, as Qt does.
bool Invisible(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
    case QChar::Other_Control:
        return true;
    default:
        return false;
    }
}

// A stretch of the text drawn in one face, in UTF-16 units.
struct Stretch
{
    qsizetype from = 0;
    qsizetype to = 0;
    int face = 0;
};

// The byte where each UTF-16 unit of `text` starts in its UTF-8 form, and the length at the end.
std::vector<int> Utf8Offsets(const QString& text, std::string& utf8)
{
    const QByteArray bytes = text.toUtf8();
    utf8.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    std::vector<int> offsets(static_cast<std::size_t>(text.size()) + 1);
    int at = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        offsets[static_cast<std::size_t>(i)] = at;
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            offsets[static_cast<std::size_t>(i + 1)] = at;
            at += 4;
            ++i;
        } else {
            at += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        }
    }
    offsets.back() = at;
    return offsets;
}

// A stretch shaped by HarfBuzz at x, its glyphs in the order they stand (left to right) and each group of glyphs
// with the characters it shows, in their own order; x moves on by its advance.
void ShapeStretch(const QString& text, const Stretch& stretch, bool rightToLeft, const QFont& font,
                  const std::vector<int>& offsets, const std::string& utf8, double& x, PdfShapedRun& run, QRectF& ink)
{
    hb_font_t* shaper = run.face->Shaper();
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.utf16()), static_cast<int>(text.size()),
                        static_cast<unsigned>(stretch.from), static_cast<int>(stretch.to - stretch.from));
    hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties(buffer);
    const hb_feature_t noKerning{HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
    hb_shape(shaper, buffer, font.kerning() ? nullptr : &noKerning, font.kerning() ? 0 : 1);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    const double scale = run.size / (run.face->UnitsPerEm() * 64);
    const double slant = run.face->File().slant;
    // Emboldening widens each glyph by about a 24th of the size.
    const double bolder = run.face->File().embolden ? run.size / 24 : 0;
    run.glyphs.reserve(run.glyphs.size() + count);
    for (unsigned g = 0; g < count; ++g) {
        const double gx = x + positions[g].x_offset * scale;
        const double gy = -positions[g].y_offset * scale;
        run.glyphs.push_back({infos[g].codepoint, gx, gy});
        hb_glyph_extents_t extents{};
        if (hb_font_get_glyph_extents(shaper, infos[g].codepoint, &extents) != 0 && extents.width != 0) {
            // The extents have y upwards; a sheared glyph leans by its height.
            const double left = extents.x_bearing * scale;
            const double top = -extents.y_bearing * scale;
            const double width = extents.width * scale;
            const double height = -extents.height * scale;
            const double lean = std::abs(slant) * std::max(std::abs(top), std::abs(top + height));
            ink = ink.united(
                QRectF(gx + left - lean - bolder, gy + top - bolder, width + 2 * (lean + bolder), height + 2 * bolder));
        }
        x += positions[g].x_advance * scale;
    }
    // Right to left, the glyphs stand in the order opposite to the characters. Readers put the characters of a
    // right-to-left script in their order themselves: each group of glyphs is written with its characters, from
    // the left. Letters of a left-to-right script turned by an override they would read mirrored: such a stretch
    // is one group, its characters in their own order.
    bool oneGroup = false;
    if (rightToLeft) {
        oneGroup = true;
        for (qsizetype i = stretch.from; i < stretch.to && oneGroup; ++i) {
            const QChar::Direction direction = text[i].direction();
            oneGroup = direction != QChar::DirR && direction != QChar::DirAL;
        }
    }
    if (oneGroup) {
        const int begin = offsets[static_cast<std::size_t>(stretch.from)];
        const int end = offsets[static_cast<std::size_t>(stretch.to)];
        run.utf8.append(utf8, static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
        run.clusters.push_back({end - begin, static_cast<int>(count)});
    }
    // The groups of glyphs of one cluster, each with the characters from its cluster to the next one in the text.
    for (unsigned g = 0; g < count && !oneGroup;) {
        unsigned next = g + 1;
        while (next < count && infos[next].cluster == infos[g].cluster)
            ++next;
        const qsizetype from = infos[g].cluster;
        qsizetype to = stretch.to;
        if (rightToLeft) {
            if (g > 0)
                to = infos[g - 1].cluster;
        } else if (next < count) {
            to = infos[next].cluster;
        }
        const int begin = offsets[static_cast<std::size_t>(from)];
        const int end = offsets[static_cast<std::size_t>(std::max(from, to))];
        run.utf8.append(utf8, static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
        run.clusters.push_back({end - begin, static_cast<int>(next - g)});
        g = next;
    }
    hb_buffer_destroy(buffer);
}

// A stretch in a face that goes into no file: its glyphs' outlines, one a character, without shaping.
void OutlineStretch(const QString& text, const Stretch& stretch, bool rightToLeft, const QRawFont& face, double& x,
                    PdfShapedRun& run, QRectF& ink)
{
    const QString part = text.mid(stretch.from, stretch.to - stretch.from);
    QList<quint32> glyphs(part.size());
    int count = static_cast<int>(part.size());
    if (!face.glyphIndexesForChars(part.constData(), static_cast<int>(part.size()), glyphs.data(), &count))
        return;
    glyphs.resize(count);
    if (rightToLeft)
        std::reverse(glyphs.begin(), glyphs.end());
    const QList<QPointF> advances = face.advancesForGlyphIndexes(glyphs);
    run.outlines = face;
    for (qsizetype g = 0; g < glyphs.size(); ++g) {
        run.glyphs.push_back({glyphs[g], x, 0});
        ink = ink.united(face.boundingRect(glyphs[g]).translated(x, 0));
        x += advances[g].x();
    }
}

} // namespace

bool ShapeText(const QString& text, const QFont& font, bool rightToLeft, bool mayLayOut, const PdfFaceOf& faceOf,
               PdfShapedText& shaped)
{
    if (text.isEmpty())
        return true;
    std::vector<QRawFont> faces{QRawFont::fromFont(font)};
    if (!faces.front().isValid())
        return false;
    // Which face each character is drawn in: the font's own where it has the character, else the first face Qt
    // fell back to that has it, else the font's own (the box of a missing glyph).
    std::vector<int> faceOfUnit(static_cast<std::size_t>(text.size()), -1);
    bool fallback = false;
    const auto assign = [&] {
        int previous = -1;
        for (qsizetype i = 0; i < text.size(); ++i) {
            char32_t c = text[i].unicode();
            qsizetype length = 1;
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(text[i], text[i + 1]);
                length = 2;
            }
            int face = previous;
            if (!Invisible(c) || previous < 0) {
                face = 0;
                for (std::size_t f = 0; f < faces.size(); ++f)
                    if (faces[f].supportsCharacter(c)) {
                        face = static_cast<int>(f);
                        break;
                    }
                if (face == 0 && !faces[0].supportsCharacter(c) && !Invisible(c))
                    fallback = true;
            }
            for (qsizetype k = 0; k < length; ++k)
                faceOfUnit[static_cast<std::size_t>(i + k)] = face;
            previous = face;
            i += length - 1;
        }
    };
    assign();
    if (fallback) {
        if (!mayLayOut)
            return false;
        QTextLayout layout(text, font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        if (line.isValid())
            for (const QGlyphRun& run : line.glyphRuns()) {
                const QRawFont face = run.rawFont();
                if (std::find(faces.begin(), faces.end(), face) == faces.end())
                    faces.push_back(face);
            }
        assign();
    }
    // Invisible characters before the first visible one go with it.
    qsizetype firstVisible = 0;
    while (firstVisible < text.size() && Invisible(text[firstVisible].unicode()))
        ++firstVisible;
    if (firstVisible < text.size())
        std::fill_n(faceOfUnit.begin(), firstVisible, faceOfUnit[static_cast<std::size_t>(firstVisible)]);
    std::vector<Stretch> stretches;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int face = faceOfUnit[static_cast<std::size_t>(i)];
        if (stretches.empty() || stretches.back().face != face)
            stretches.push_back({i, i, face});
        stretches.back().to = i + 1;
    }
    if (rightToLeft)
        std::reverse(stretches.begin(), stretches.end());
    std::string utf8;
    const std::vector<int> offsets = Utf8Offsets(text, utf8);
    std::vector<std::shared_ptr<const PdfFace>> pdfFaces(faces.size());
    std::vector<bool> looked(faces.size(), false);
    double x = 0;
    for (const Stretch& stretch : stretches) {
        const auto f = static_cast<std::size_t>(stretch.face);
        if (!looked[f]) {
            pdfFaces[f] = faceOf(faces[f]);
            looked[f] = true;
        }
        PdfShapedRun& run = shaped.runs.emplace_back();
        run.face = pdfFaces[f];
        run.size = faces[f].pixelSize();
        if (run.face)
            ShapeStretch(text, stretch, rightToLeft, font, offsets, utf8, x, run, shaped.ink);
        else
            OutlineStretch(text, stretch, rightToLeft, faces[f], x, run, shaped.ink);
    }
    return true;
}
