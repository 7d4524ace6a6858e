#include "printing/pdfmodule/PdfFaces.h"

#include <QFont>
#include <QRawFont>
#include <QString>

#include <cairo-ft.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include <hb-ft.h>
#include <hb-ot.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace {

// FreeType's faces are opened and closed one at a time, from whichever thread; their use is each owner's.
struct FreeType
{
    std::mutex guard;
    FT_Library library = nullptr;
};

FreeType& Library()
{
    // Not destroyed at the program's end: cairo may close a face of it then.
    static auto* freeType = [] {
        auto* made = new FreeType;
        if (FT_Init_FreeType(&made->library) != 0)
            made->library = nullptr;
        return made;
    }();
    return *freeType;
}

FT_Face OpenFace(const QByteArray& file, int index)
{
    FreeType& freeType = Library();
    const std::lock_guard<std::mutex> lock(freeType.guard);
    FT_Face face = nullptr;
    if (freeType.library == nullptr || FT_New_Face(freeType.library, file.constData(), index, &face) != 0)
        return nullptr;
    return face;
}

void CloseFace(void* face)
{
    FreeType& freeType = Library();
    const std::lock_guard<std::mutex> lock(freeType.guard);
    FT_Done_Face(static_cast<FT_Face>(face));
}

QByteArray HeadTable(FT_Face face)
{
    QByteArray table;
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, TTAG_head, 0, nullptr, &length) == 0 && length > 0 && length < 1024) {
        table.resize(static_cast<qsizetype>(length));
        if (FT_Load_Sfnt_Table(face, TTAG_head, 0, reinterpret_cast<FT_Byte*>(table.data()), &length) != 0)
            table.clear();
    }
    return table;
}

// A face whose licence allows no embedding (or only of its bitmaps) goes into no file.
bool MayEmbed(FT_Face face)
{
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 == nullptr || os2->version == 0xFFFF)
        return true;
    const unsigned type = os2->fsType;
    return (type & 0xF) != 0x2 && (type & 0x200) == 0;
}

struct Candidate
{
    QByteArray file;
    int index = 0;
    bool sameStyle = false;
    FcPattern* pattern = nullptr; // of the font list, owned by it
};

// What fontconfig makes of the face asked in Qt's weight and style: bold by emboldening a face lighter than asked,
// a slant by shearing an upright one.
void Synthesis(const QRawFont& font, const QByteArray& family, FcPattern* face, FontFileFace& found)
{
    FcPattern* asked = FcPatternCreate();
    FcPatternAddString(asked, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    FcPatternAddDouble(asked, FC_WEIGHT, FcWeightFromOpenTypeDouble(font.weight()));
    FcPatternAddInteger(asked, FC_SLANT,
                        font.style() == QFont::StyleItalic    ? FC_SLANT_ITALIC
                        : font.style() == QFont::StyleOblique ? FC_SLANT_OBLIQUE
                                                              : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, asked, FcMatchPattern);
    FcDefaultSubstitute(asked);
    FcPattern* prepared = FcFontRenderPrepare(nullptr, asked, face);
    FcPatternDestroy(asked);
    if (prepared == nullptr)
        return;
    FcBool embolden = FcFalse;
    if (FcPatternGetBool(prepared, FC_EMBOLDEN, 0, &embolden) == FcResultMatch)
        found.embolden = embolden != FcFalse;
    FcMatrix* matrix = nullptr;
    if (FcPatternGetMatrix(prepared, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix != nullptr)
        found.slant = matrix->xy;
    FcPatternDestroy(prepared);
}

std::optional<FontFileFace> LookUp(const QRawFont& font)
{
    // Qt names a family that two foundries install "Family [Foundry]"; fontconfig knows it as "Family" of that
    // foundry.
    QString familyName = font.familyName();
    QString foundry;
    if (familyName.endsWith(QLatin1Char(']'))) {
        const qsizetype open = familyName.lastIndexOf(QLatin1String(" ["));
        if (open > 0) {
            foundry = familyName.mid(open + 2, familyName.size() - open - 3);
            familyName.truncate(open);
        }
    }
    const QByteArray family = familyName.toUtf8();
    const QByteArray foundryName = foundry.toUtf8();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    if (!foundry.isEmpty())
        FcPatternAddString(pattern, FC_FOUNDRY, reinterpret_cast<const FcChar8*>(foundryName.constData()));
    FcObjectSet* objects =
        FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_FONTFORMAT, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (set == nullptr)
        return std::nullopt;
    const QByteArray style = font.styleName().toUtf8();
    std::vector<Candidate> candidates;
    for (int i = 0; i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
            continue;
        Candidate candidate;
        candidate.file = QByteArray(reinterpret_cast<const char*>(file));
        FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &candidate.index);
        FcChar8* name = nullptr;
        for (int n = 0; FcPatternGetString(set->fonts[i], FC_STYLE, n, &name) == FcResultMatch; ++n)
            candidate.sameStyle = candidate.sameStyle || style == reinterpret_cast<const char*>(name);
        candidate.pattern = set->fonts[i];
        candidates.push_back(std::move(candidate));
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.sameStyle && !b.sameStyle; });
    // Qt numbers the glyphs of an OpenType face by the file it drew with: the one of the same head table (its
    // dates, checksum and box). A file of the same style stands in for one changed since Qt read it; a Type 1 face
    // has no head table, and is known by its family, foundry and style.
    const QByteArray head = font.fontTable("head");
    const Candidate* chosen = nullptr;
    const Candidate* standIn = nullptr;
    bool embeddable = true;
    for (const Candidate& candidate : candidates) {
        const FT_Face face = OpenFace(candidate.file, candidate.index);
        if (face == nullptr)
            continue;
        const bool sfnt = FT_IS_SFNT(face) != 0;
        const bool sameHead = sfnt && !head.isEmpty() && HeadTable(face) == head;
        const bool fits = sameHead || (head.isEmpty() && !sfnt && candidate.sameStyle);
        if (fits || (standIn == nullptr && candidate.sameStyle && sfnt == !head.isEmpty())) {
            if (fits)
                chosen = &candidate;
            else
                standIn = &candidate;
            embeddable = MayEmbed(face);
        }
        CloseFace(face);
        if (chosen != nullptr)
            break;
    }
    if (chosen == nullptr)
        chosen = standIn;
    std::optional<FontFileFace> found;
    if (chosen != nullptr && embeddable) {
        if (const std::optional<FontFileIdentity> identity = IdentityOf(chosen->file)) {
            found = FontFileFace{chosen->file, chosen->index, *identity};
            Synthesis(font, family, chosen->pattern, *found);
        }
    }
    FcFontSetDestroy(set);
    return found;
}

const cairo_user_data_key_t kFreeTypeFace{};

} // namespace

std::optional<FontFileIdentity> IdentityOf(const QByteArray& path)
{
    struct stat st
    {};
    if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FontFileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                            static_cast<std::int64_t>(st.st_size),
                            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

std::optional<FontFileFace> FindFontFile(const QRawFont& font)
{
    static std::mutex guard;
    static std::map<QByteArray, std::optional<FontFileFace>> known;
    const QByteArray key = font.familyName().toUtf8() + '\n' + font.styleName().toUtf8() + '\n' +
                           QByteArray::number(font.weight()) + '\n' + QByteArray::number(font.style()) + '\n' +
                           font.fontTable("head");
    {
        const std::lock_guard<std::mutex> lock(guard);
        const auto found = known.find(key);
        if (found != known.end() && (!found->second || IdentityOf(found->second->file) == found->second->identity))
            return found->second;
    }
    std::optional<FontFileFace> file = LookUp(font);
    const std::lock_guard<std::mutex> lock(guard);
    known[key] = file;
    return file;
}

std::shared_ptr<const PdfFace> PdfFace::Open(const FontFileFace& file)
{
    const FT_Face embedded = OpenFace(file.file, file.index);
    if (embedded == nullptr)
        return nullptr;
    const FT_Face shaped = OpenFace(file.file, file.index);
    if (shaped == nullptr) {
        CloseFace(embedded);
        return nullptr;
    }
    std::shared_ptr<PdfFace> face(new PdfFace);
    face->m_file = file;
    // The outlines as designed: the glyphs go where they are placed.
    face->m_cairo = cairo_ft_font_face_create_for_ft_face(embedded, FT_LOAD_NO_HINTING);
    if (cairo_font_face_set_user_data(face->m_cairo, &kFreeTypeFace, embedded, CloseFace) != CAIRO_STATUS_SUCCESS) {
        CloseFace(embedded);
        CloseFace(shaped);
        return nullptr;
    }
    if (file.embolden)
        cairo_ft_font_face_set_synthesize(face->m_cairo, CAIRO_FT_SYNTHESIZE_BOLD);
    // HarfBuzz measures at one pixel a unit, unhinted.
    face->m_unitsPerEm = shaped->units_per_EM > 0 ? shaped->units_per_EM : 1000;
    const auto units = static_cast<FT_F26Dot6>(face->m_unitsPerEm * 64);
    FT_Set_Char_Size(shaped, units, units, 72, 72);
    face->m_shaper = hb_ft_font_create(shaped, CloseFace);
    hb_ft_font_set_load_flags(face->m_shaper, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
    // A TrueType or CFF face is read from its tables, as designed (the same advances and boxes FreeType gives
    // unhinted at one pixel a unit), without FreeType's lock that the painting threads would share and without
    // loading each glyph's outline for its box; a Type 1 face has no tables.
    if (FT_IS_SFNT(shaped) != 0)
        hb_ot_font_set_funcs(face->m_shaper);
    if (cairo_font_face_status(face->m_cairo) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    return face;
}

void ReleaseUnusedCairoFonts()
{
    constexpr int kKeptUnused = 256;
    // A face of its own each time: scaled fonts of the last one would be found again and kept, not pushed out.
    cairo_font_face_t* empty = cairo_user_font_face_create();
    cairo_font_options_t* options = cairo_font_options_create();
    const cairo_matrix_t identity{1, 0, 0, 1, 0, 0};
    // One more than cairo keeps: the font it last made is held aside until the next is made, and joins the kept
    // ones only then.
    for (int i = 1; i <= kKeptUnused + 1; ++i) {
        const cairo_matrix_t size{static_cast<double>(i), 0, 0, static_cast<double>(i), 0, 0};
        cairo_scaled_font_destroy(cairo_scaled_font_create(empty, &size, &identity, options));
    }
    cairo_font_options_destroy(options);
    cairo_font_face_destroy(empty);
}

PdfFace::~PdfFace()
{
    if (m_cairo != nullptr)
        cairo_font_face_destroy(m_cairo);
    if (m_shaper != nullptr)
        hb_font_destroy(m_shaper);
}

bool PdfFace::Current() const { return IdentityOf(m_file.file) == m_file.identity; }
