#pragma once

#include <QByteArray>

#include <cairo.h>
#include <hb.h>

#include <cstdint>
#include <memory>
#include <optional>

class QRawFont;

// Who a font file is: the same path changed in place or replaced since is another file.
struct FontFileIdentity
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0; // nanoseconds
    bool operator==(const FontFileIdentity&) const = default;
};

// The identity of the file at `path` now; none when it cannot be read.
[[nodiscard]] std::optional<FontFileIdentity> IdentityOf(const QByteArray& path);

// The font file behind a face Qt draws with, as fontconfig knows it, and what Qt makes of it beyond its outlines:
// bold made by emboldening the outlines, a slant by shearing them.
struct FontFileFace
{
    QByteArray file;
    int index = 0;
    FontFileIdentity identity;
    bool embolden = false;
    double slant = 0; // x moved by this much of y, y upwards
    bool operator==(const FontFileFace&) const = default;
};

// The file of Qt's face: a face of its family (and foundry, where Qt names one) and style, TrueType, CFF or Type 1,
// the one whose head table Qt drew with where it has one. None when there is no such file or its licence allows no
// embedding. Remembered for the program's run; a file whose identity changed since is looked up again.
[[nodiscard]] std::optional<FontFileFace> FindFontFile(const QRawFont& font);

// cairo keeps the last scaled fonts no longer used (256 of them), and with them their faces, FreeType's faces and
// the font files mapped, for a use that never comes once the faces are let go: the faces of every batch stayed.
// Scaled fonts of an empty face take their places, and the faces kept only there are closed.
void ReleaseUnusedCairoFonts();

// A face of a font file opened for a PDF: cairo embeds it, HarfBuzz shapes with it. The file is opened once for
// each (cairo and HarfBuzz each on a FreeType face of their own), and stays open while the face lives.
class PdfFace
{
public:
    // Null when FreeType cannot read the file.
    [[nodiscard]] static std::shared_ptr<const PdfFace> Open(const FontFileFace& file);
    ~PdfFace();
    PdfFace(const PdfFace&) = delete;
    PdfFace& operator=(const PdfFace&) = delete;

    [[nodiscard]] cairo_font_face_t* CairoFace() const { return m_cairo; }
    // Scaled to its units per em: advances and offsets in 64ths of a unit.
    [[nodiscard]] hb_font_t* Shaper() const { return m_shaper; }
    [[nodiscard]] double UnitsPerEm() const { return m_unitsPerEm; }
    [[nodiscard]] const FontFileFace& File() const { return m_file; }
    // Whether the file is still the one opened.
    [[nodiscard]] bool Current() const;

private:
    PdfFace() = default;
    FontFileFace m_file;
    cairo_font_face_t* m_cairo = nullptr;
    hb_font_t* m_shaper = nullptr;
    double m_unitsPerEm = 1000;
};
