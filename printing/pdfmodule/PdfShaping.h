#pragma once

#include "printing/pdfmodule/PdfFaces.h"

#include <QRawFont>
#include <QRectF>
#include <QString>

#include <cairo.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QFont;

// The glyphs of one face in a text, as they go into the file: placed from the point the text is drawn at (its
// baseline), with the characters each group of glyphs stands for (the text map).
struct PdfShapedRun
{
    // Null for a face whose file was not found or may not be embedded: drawn as its glyphs' outlines, without text.
    std::shared_ptr<const PdfFace> face;
    std::optional<QRawFont> outlines;
    double size = 0; // pixels
    std::vector<cairo_glyph_t> glyphs;
    std::string utf8;
    std::vector<cairo_text_cluster_t> clusters;
};

struct PdfShapedText
{
    // As Qt gives them: the box an opaque background fills.
    double ascent = 0;
    double descent = 0;
    double width = 0;
    // What the glyphs cover, from the point the text is drawn at.
    QRectF ink;
    std::vector<PdfShapedRun> runs;
};

// The face a PDF draws Qt's face with; null when there is none.
using PdfFaceOf = std::function<std::shared_ptr<const PdfFace>(const QRawFont&)>;

// `text` in `font`, in one direction, shaped by HarfBuzz in the font files of the faces Qt draws it with: the
// font's own face, and for the characters it lacks the faces Qt falls back to (which only Qt's layout of the text
// tells; without `mayLayOut` such a text is not shaped, and false returned). Every character of the text is in
// the text map: one no face has goes with the box of the missing glyph, and an invisible one (a soft hyphen, a
// zero-width space, a direction mark) with the glyph beside it. Fills runs and ink.
bool ShapeText(const QString& text, const QFont& font, bool rightToLeft, bool mayLayOut, const PdfFaceOf& faceOf,
               PdfShapedText& shaped);
