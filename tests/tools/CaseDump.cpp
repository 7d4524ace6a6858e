/*
 * Writes every input and result field of a case record as name=value lines through one writer,
 * which drops zero values unless told to keep all, and reads such dumps back into a name-to-value
 * map. DumpCase walks the record in a fixed order: scalar settings, then inputs, then results,
 * each part building indexed names with idx. The writer widens all integer kinds to one 64-bit
 * path, formats extended values and escapes texts, so every field type shares the same zero rule.
 * IsZeroDumpValue and NonZeroDumpFields apply that rule on the reading side, so full and sparse
 * dumps compare alike.
 */
#include "tests/tools/CaseDump.h"

#include "casecalc/CaseFields.h"
#include "casecalc/TMvars.h"

#include <cmath>
#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>

namespace {

// Holds the target stream and the all flag. Every dump function writes through one instance, so
// one zero rule and one line format hold for the whole dump.
class Dumper
{
public:
    Dumper(std::ostream& out, bool all) : m_out(out), m_all(all) {}

    // All integer overloads end here. A zero writes nothing unless m_all is set:
    // value("Rekenjaar", 0) gives no line, and with all set it gives "Rekenjaar=0".
    void value(const std::string& name, std::int64_t v)
    {
        if (v != 0 || m_all)
            m_out << name << '=' << v << '\n';
    }
    // I32 is dumped by its get() value, widened so that it takes the same path.
    void value(const std::string& name, const I32& v) { value(name, static_cast<std::int64_t>(v.get())); }
    void value(const std::string& name, std::int32_t v) { value(name, static_cast<std::int64_t>(v)); }
    // Widening the byte makes the stream print it as a number, so 7 dumps as "7" rather than as a
    // raw character.
    void value(const std::string& name, std::uint8_t v) { value(name, static_cast<std::int64_t>(v)); }
    void ext(const std::string& name, Ext v)
    {
        // -0 keeps its line: it is a different stored value.
        if (v == 0 && !std::signbit(v) && !m_all)
            return;
        char buf[64];
        // %.21Lg keeps 21 significant digits and drops trailing zeros, so 2.5 dumps as "2.5", 6.0
        // as "6" and -0 as "-0".
        std::snprintf(buf, sizeof buf, "%.21Lg", v);
        m_out << name << '=' << buf << '\n';
    }
    void ext(const std::string& name, const Ext10& v)
    {
        // A stored value that does not decode is written as its bytes, so a damaged record still dumps.
        try {
            // A value that decodes goes through the plain Ext path with its zero rule. RangeError
            // is the only exception caught here; any other one leaves DumpCase.
            ext(name, v.get());
        } catch (const RangeError&) {
            m_out << name << "=<ongeldig>\n";
        }
    }
    // N is the capacity of the ShortStr, so one template serves every text length.
    template <int N>
    void text(const std::string& name, const ShortStr<N>& s)
    {
        // With all set, an empty text dumps as "", which IsZeroDumpValue reads as zero.
        if (s.empty() && !m_all)
            return;
        m_out << name << "=\"";
        for (char c : s.view()) {
            const auto b = static_cast<unsigned char>(c);
            // Control bytes, bytes above 0x7E, the quote and the backslash become \xNN with two
            // uppercase hex digits. This keeps every line printable ASCII, and a quote inside a
            // text cannot end it early: a tab dumps as \x09 and a quote as \x22.
            if (b < 0x20 || b > 0x7E || c == '"' || c == '\\') {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02X", b);
                m_out << buf;
            } else {
                m_out << c;
            }
        }
        m_out << "\"\n";
    }
    void bytes(const std::string& name, const void* data, std::size_t size)
    {
        static const char* hex = "0123456789ABCDEF";
        const auto* p = static_cast<const unsigned char*>(data);
        bool zero = true;
        // The scan stops at the first nonzero byte.
        for (std::size_t i = 0; i < size && zero; ++i)
            zero = p[i] == 0;
        if (zero && !m_all)
            return;
        // Each byte becomes two uppercase hex digits, high nibble first, with no separators: bytes
        // 0x0A 0xFF dump as "0AFF", twice as many characters as bytes.
        m_out << name << '=';
        for (std::size_t i = 0; i < size; ++i)
            m_out << hex[p[i] >> 4] << hex[p[i] & 15];
        m_out << '\n';
    }

private:
    std::ostream& m_out;
    bool m_all;
};

// Appends a bracketed index. Nested calls build names with several indices, e.g. idx(idx("Bezit",
// 2), 5) gives "Bezit[2][5]".
std::string idx(const std::string& name, int i) { return name + "[" + std::to_string(i) + "]"; }

// The names written here are the keys of the golden files, so renaming one or moving a line
// changes every dump.
void dumpScalars(Dumper& d, const TMvarsData& m)
{
// The macros stringize the member, so the key equals the member name. The explicit calls around
// them use a key that differs from the member name.
#define ZORPA_DUMP_EXT(field) d.ext(#field, m.field)
#define ZORPA_DUMP_INT(field) d.value(#field, m.field)
    d.ext("VorderingsRente", m.RentePercVordering);
    d.ext("VorderingsRenteEnkelv", m.RentePercEnkelvoudig);
    d.ext("VorderingsRenteSameng", m.RentePercSamengesteld);
    d.ext("WettelijkeRente", m.WettelijkeRentePerc);
    d.ext("WettelijkeRenteBoven6", m.OprentingVorderingenPerc);
    d.value("VermogenGroeit", m.HuwVoorwaardenKolom);
    ZORPA_DUMP_INT(Rekenjaar);
    d.value("FactorLangstlevende", m.FactorKapitalisatie);
    d.ext("VorderingsRenteGebruikt", m.RentePercSamengesteldKopie);
    d.ext("VorderingsRenteTonen", m.RentePercAndereVorm);
    d.ext("RenteTekort", m.FictiefVruchtgebruikPerc);
    d.ext("LageRenteKorting", m.DeelVruchtgebruikPerc);
    d.ext("FactorMaalZes", m.FictiefVruchtgebruikScenarioPerc);
    d.ext("DeelLangstlevende", m.DeelLangstlevendePerc);
    d.ext("OprentPercentage", m.OprentingsPerc);
    d.ext("VermijdRente", m.RentePercZonderFictief);
    d.ext("WaardeOntwikkeling", m.GemWaardeOntwikkelingPerc);
    ZORPA_DUMP_EXT(PercentageDerdeTotaal);
    d.value("EersteStervende", m.EersteStervendeIndex);
    d.value("Langstlevende", m.LangstlevendeIndex);
    ZORPA_DUMP_INT(AantalKinderen);
    d.value("KinderenEersteOverlijden", m.AantalKinderenOvl1);
    d.value("KinderenTweedeOverlijden", m.AantalKinderenOvl2);
    ZORPA_DUMP_INT(GezamenlijkeKinderen);
    d.value("EersteKindOvl1", m.KindIndexOvl1);
    d.value("EersteKindOvl2", m.KindIndexOvl2);
    ZORPA_DUMP_INT(TotaalBezitNu);
    ZORPA_DUMP_INT(TotaalBezitLater);
    ZORPA_DUMP_INT(TotaalBezitDerde);
    ZORPA_DUMP_INT(PensioenLangstlevende);
    ZORPA_DUMP_INT(LeeftijdOuder1);
    ZORPA_DUMP_INT(LeeftijdOuder2);
    ZORPA_DUMP_EXT(LevensverwachtingOuder1);
    ZORPA_DUMP_EXT(LevensverwachtingOuder2);
    d.ext("LevensverwachtingEerste", m.LevensverwachtingEersteStervende);
    d.ext("LevensverwachtingLangstlevende", m.JarenTotTweedeOverlijden);
    ZORPA_DUMP_INT(PensioenMaximeren);
    ZORPA_DUMP_INT(GrafiekMidden);
    d.value("IkOpaFactor", m.FactorUitvoeringsbesluit);
    ZORPA_DUMP_INT(IkOpaKleinkinderen);
#undef ZORPA_DUMP_EXT
#undef ZORPA_DUMP_INT
}

void dumpInputs(Dumper& d, const TMvarsData& m)
{
    // Arrays are walked from index 1 up to and including their last index. Str40 and Kar1 use the
    // fixed counts 50 and 40; the others use a named last index or constant.
    for (int i = 1; i <= 50; ++i)
        d.text(idx("Str40", i), m.Str40[i]);
    for (int i = 1; i <= str79::Laatste; ++i)
        d.text(idx("Str79", i), m.Str79[i]);
    for (int i = 1; i <= 40; ++i)
        d.text(idx("Kar1", i), m.Kar1[i]);
    for (int i = 1; i <= getal::Laatste; ++i)
        d.value(idx("Getallen", i), m.Getallen[i]);
    // Parent and child records are indexed from 1 here, unlike the parent list in the results,
    // which starts at 0.
    for (int p = 1; p <= kParents; ++p) {
        for (int i = 1; i <= ouderwaarde::Laatste; ++i)
            d.value(idx(idx("OuderWaarden", p), i), m.OuderWaarden[p][i]);
    }
    for (int k = 1; k <= kChildren; ++k) {
        const TKindRecord& c = m.Kinderen[k];
        // Each record's fields are prefixed with the record's indexed name and a dot, e.g.
        // "Kinderen[3].Naam".
        const std::string n = idx("Kinderen", k) + ".";
        d.value(n + "ErftVan", c.ErftVan);
        d.text(n + "Naam", c.Naam);
        d.text(n + "GebDatum", c.GebDatum);
        d.value(n + "LeeftijdOvl1", c.LeeftijdOvl1);
        d.value(n + "LeeftijdOvl2", c.LeeftijdOvl2);
        d.value(n + "Kleinkinderen", c.Kleinkinderen);
    }
    for (int g = 1; g <= kBezitGroups; ++g) {
        for (int r = 1; r <= kBezitRows; ++r) {
            const TBezitRegel& row = m.Bezit[g][r];
            const std::string n = idx(idx("Bezit", g), r) + ".";
            d.value(n + "Waarde", row.Waarde);
            d.value(n + "WaardeNaGroei", row.WaardeNaGroei);
            d.ext(n + "Groei", row.Groei);
            d.ext(n + "DerdePerc", row.DerdePerc);
        }
    }
    for (int s = 1; s <= kScenarios; ++s) {
        const TScenarioRecord& sc = m.Scenarios[s];
        const std::string n = idx("Scenarios", s) + ".";
        d.text(n + "Omschrijving", sc.Omschrijving);
        d.text(n + "OmschrijvingRapport", sc.OmschrijvingRapport);
        d.value(n + "SchenkingVoor", sc.JaarSchenkingVoorOvl1);
        d.ext(n + "Ongebruikt86", sc.Ongebruikt86);
        d.value(n + "InkomenVoor", sc.JaarInkomstenVoorOvl1);
        d.value(n + "UitgavenVoor", sc.JaarUitgavenVoorOvl1);
        d.value(n + "NettoSparenVoor", sc.NettoSparenVoor);
        d.value(n + "BezitOvl1", sc.BezitOvl1);
        d.text(n + "TestamentLetter", sc.TestamentLetter);
        d.value(n + "TestamentCode", sc.TestamentCode);
        d.value(n + "ErfenisOvl1", sc.ErfenisOvl1);
        d.text(n + "AfvulModus", sc.AfvullegaatOptimalisatie);
        d.value(n + "AfvulBedrag", sc.AfvullegaatBedrag);
        d.value(n + "LegaatKleinkindOvl1", sc.LegaatKleinkinderenOvl1);
        d.value(n + "AfvulGebruikt", sc.AfvulGebruikt);
        d.ext(n + "PercVolEigendomLL", sc.PercVolEigendomLL);
        d.value(n + "ErfdeelTeller", sc.ErfdeelLLTeller);
        d.value(n + "ErfdeelNoemer", sc.ErfdeelLLNoemer);
        d.value(n + "ErfdeelLL", sc.ErfdeelLL);
        d.value(n + "VolEigendomLL", sc.VolEigendomLL);
        d.value(n + "BezitLLNaOvl1", sc.BezitLLNaOvl1);
        d.value(n + "BezitLLTussenstand", sc.BezitLLTussenstand);
        d.value(n + "BezitLLNaBelasting", sc.BezitLLNaBelasting);
        d.value(n + "KindDeelTeller", sc.ErfdeelKindTeller);
        d.value(n + "KindDeelNoemer", sc.ErfdeelKindNoemer);
        d.value(n + "VorderingKinderen", sc.VorderingKinderen);
        d.text(n + "BelastingKindBetaler", sc.LLBetaaltErfbelasting);
        d.value(n + "SchenkingTussen", sc.JaarSchenkingVoorOvl2);
        d.value(n + "InkomenTussen", sc.JaarInkomstenVoorOvl2);
        d.value(n + "UitgavenTussen", sc.JaarUitgavenVoorOvl2);
        d.value(n + "NettoSparenTussen", sc.NettoSparenTussen);
        d.value(n + "BezitLLLopend", sc.BezitLLLopend);
        d.value(n + "BezitOvl2", sc.BezitOvl2);
        d.ext(n + "RentePercVordering", sc.RentePercVorderingKinderen);
        d.text(n + "RenteSoort", sc.RenteSoort);
        d.value(n + "RenteVordering", sc.RenteVordering);
        d.value(n + "LegaatKleinkinderenOvl2", sc.LegaatKleinkinderenOvl2);
        d.text(n + "LastLegaatOvl1", sc.LegaatTlvOvl1);
        d.text(n + "LastLegaatOvl2", sc.LegaatTlvOvl2);
        d.value(n + "PapierSchenking", sc.SchenkingOpPapierBedrag);
        d.value(n + "PapierMethode", sc.SchenkingOpPapierMethode);
        d.value(n + "EenmaligeSchenking", sc.EenmaligeSchenking);
        d.text(n + "OptimaliseerRente", sc.RenteOptimalisatie);
        d.text(n + "VrijstellingEenmalig", sc.EenmaligeSchenkingVrijstelling);
        d.text(n + "HuwVoorwOpheffen", sc.OpheffenHuwVoorwaarden);
    }
}

// Dumps one result half under the prefix n, which must end with a dot, such as
// "ScenarioResultaten[2].Helft[0].".
void dumpHelft(Dumper& d, const std::string& n, const TScenarioHelft& h)
{
#define ZORPA_DUMP_I32(field) d.value(n + #field, h.field)
// The per-child macro expands to a loop whose body is one statement without braces, so it must
// stand as a whole statement, as it does below.
#define ZORPA_DUMP_ARR(field)                                                                                          \
    for (int i = 1; i <= kChildren; ++i)                                                                               \
    d.value(idx(n + #field, i), h.field[i])
    ZORPA_DUMP_I32(Groei);
    for (int g = 1; g <= kBezitGroups; ++g) {
        for (int r = 1; r <= kBezitRows; ++r)
            d.value(idx(idx(n + "Bezitswaarden", g), r), h.Bezitswaarden[g][r]);
    }
    d.value(n + "TotaalSchenkingen", h.Schenkingen);
    ZORPA_DUMP_I32(SchenkbelastingPapier);
    ZORPA_DUMP_I32(TotaalPapier);
    ZORPA_DUMP_I32(RentePapier);
    ZORPA_DUMP_I32(TotaalEenmalig);
    d.value(n + "TotaalSchenkbelasting", h.Schenkbelasting);
    d.value(n + "TotaalSparen", h.Intering);
    ZORPA_DUMP_I32(AandeelLL);
    ZORPA_DUMP_I32(VorderingKorting);
    ZORPA_DUMP_I32(VruchtgebruikWaarde);
    ZORPA_DUMP_I32(VerkrijgingLL);
    ZORPA_DUMP_I32(VrijstellingLL);
    ZORPA_DUMP_I32(BelastbaarLL);
    ZORPA_DUMP_I32(TariefLL);
    d.value(n + "BelastingLL", h.ErfbelastingLL);
    ZORPA_DUMP_I32(VorderingenKinderen);
    ZORPA_DUMP_I32(AandeelPerKind);
    ZORPA_DUMP_I32(IkVaderBedrag);
    ZORPA_DUMP_I32(IkVaderRest);
    ZORPA_DUMP_I32(VerkrijgingPerKind);
    ZORPA_DUMP_I32(RenteBovenmatigPerKind);
    ZORPA_DUMP_I32(PapierVordering);
    ZORPA_DUMP_ARR(IkOpaDeelKind);
    // ErfenisPerKind is dumped under the key VerkrijgingKind, hence the explicit loop instead of
    // the macro.
    for (int i = 1; i <= kChildren; ++i)
        d.value(idx(n + "VerkrijgingKind", i), h.ErfenisPerKind[i]);
    ZORPA_DUMP_I32(VrijstellingKind);
    ZORPA_DUMP_I32(BelastbaarKind);
    ZORPA_DUMP_ARR(IkOpaBelastbaar);
    ZORPA_DUMP_I32(TariefKind);
    d.value(n + "BelastingPerKind", h.ErfbelastingPerKind);
    ZORPA_DUMP_I32(BelastingKindVoorPapier);
    ZORPA_DUMP_I32(BelastingKindNaPapier);
    ZORPA_DUMP_ARR(IkOpaBelastingKind);
    ZORPA_DUMP_ARR(BelastingKind);
    ZORPA_DUMP_I32(BelastingKinderen);
    ZORPA_DUMP_I32(BelastingKleinkind);
    ZORPA_DUMP_I32(BelastingKleinkinderen);
    ZORPA_DUMP_I32(Erfbelasting);
    d.value(n + "TotaalBelasting", h.ErfbelastingInclSchenk);
    d.ext(n + "PercentageBezit", h.PercentageBezit);
    d.value(n + "TotaalBeide", h.TotaalBeideOverlijdens);
    d.ext(n + "PercentageTotaal", h.PercentageHuidigBezit);
    d.value(n + "PerKindBerekend", h.LegaatTlvKinderen);
#undef ZORPA_DUMP_I32
#undef ZORPA_DUMP_ARR
}

void dumpResults(Dumper& d, const TMvarsData& m)
{
    // Regimes start at 0, while form slots, fields and chart points start at 1, so keys read like
    // "VormResultaten[0][1][1]".
    for (int r = 0; r < kRegimes; ++r) {
        for (int f = 1; f <= kFormSlots; ++f) {
            for (int n = 1; n <= kFormFields; ++n)
                d.value(idx(idx(idx("VormResultaten", r), f), n), m.VormResultaten[r][f][n]);
            d.value(idx(idx("Afvullegaten", r), f), m.Afvullegaten[r][f]);
            for (int k = 1; k <= kChartPoints; ++k) {
                const TGrafiekPunt& p = m.Grafiekdata[r][f][k];
                const std::string n = idx(idx(idx("Grafiekdata", r), f), k) + ".";
                d.value(n + "Totaal", p.Totaal);
                d.ext(n + "Percentage", p.Percentage);
            }
        }
    }
    const TUitgangssituatie& u = m.Uitgangssituatie;
    d.text("Uitgangssituatie.Berekeningsdatum", u.Berekeningsdatum);
    for (int p = 0; p < kParents; ++p) {
        d.value(idx("Uitgangssituatie.Ouders", p) + ".Kinderen", u.Ouders[p].Kinderen);
        d.value(idx("Uitgangssituatie.Ouders", p) + ".GezamenlijkeKinderen", u.Ouders[p].GezamenlijkeKinderen);
    }
    for (int g = 1; g <= kBezitGroups; ++g) {
        for (int r = 1; r <= kBezitRows; ++r) {
            const std::string n = idx(idx("Uitgangssituatie.Bezit", g), r) + ".";
            d.value(n + "Waarde", u.Bezit[g][r].Waarde);
            d.ext(n + "Groei", u.Bezit[g][r].Groei);
        }
    }
    d.value("Uitgangssituatie.EersteStervende", u.EersteStervende);
    d.value("Uitgangssituatie.Langstlevende", u.Langstlevende);
    d.value("Uitgangssituatie.TotaalBezit", u.HuidigBezit);
    d.value("Uitgangssituatie.JarenTotOvl1", u.JarenTotOvl1);
    d.value("Uitgangssituatie.JarenTussen", u.JarenTussenOvl);
    d.value("Uitgangssituatie.KinderenOvl1", u.KinderenOvl1);
    d.value("Uitgangssituatie.KinderenOvl2", u.KinderenOvl2);
    d.ext("Uitgangssituatie.WettelijkeRente", u.WettelijkeRente);
    d.value("Uitgangssituatie.DerdeVerkrijgers", u.AantalVerkrijgers);
    d.ext("Uitgangssituatie.JaarlijkseKorting", u.JaarlijkseKorting);
    // Writes the whole Uitgangssituatie record as raw bytes next to its named fields. A difference
    // in any byte, including padding and fields not named above, therefore shows in the dump. The
    // line is left out only when every byte is zero.
    d.bytes("Uitgangssituatie.Werk", &u, sizeof u);
    // Plaatsvervulling runs from 0 through plaats::Kleinkinderen inclusive, and the IkOpaRegels
    // lines run from 0 through kChildren.
    for (int i = 0; i <= plaats::Kleinkinderen; ++i)
        d.value(idx("Plaatsvervulling", i), m.Plaatsvervulling[i]);
    for (int i = 1; i <= kIndexedAmounts; ++i)
        d.value(idx("GeindexeerdeBedragen", i), m.GeindexeerdeBedragen[i]);
    for (int s = 1; s <= kScenarios; ++s) {
        for (int line = 0; line <= kChildren; ++line) {
            for (int c = 1; c <= kIkOpaFields; ++c)
                d.value(idx(idx(idx("IkOpaRegels", s), line), c), m.IkOpaRegels[s][line][c]);
        }
        // Ovl1 goes under Helft[0] and Ovl2 under Helft[1].
        dumpHelft(d, idx(idx("ScenarioResultaten", s) + ".Helft", 0) + ".", m.ScenarioResultaten[s].Ovl1);
        dumpHelft(d, idx(idx("ScenarioResultaten", s) + ".Helft", 1) + ".", m.ScenarioResultaten[s].Ovl2);
        for (int j = 1; j <= kTimelinePoints; ++j) {
            const TTijdlijnPunt& p = m.Tijdlijn[s][j];
            const std::string n = idx(idx("Tijdlijn", s), j) + ".";
            d.value(n + "Gevuld", p.Gevuld);
            d.value(n + "Totaal", p.Totaal);
            d.ext(n + "Percentage", p.Percentage);
        }
    }
}

} // namespace

// The three parts always run in this order, so equal records give equal text.
void DumpCase(const TMvarsData& data, std::ostream& out, bool all)
{
    Dumper d(out, all);
    dumpScalars(d, data);
    dumpInputs(d, data);
    dumpResults(d, data);
}

// A value counts as zero when it is "\"\"" (an empty text) or when every character is '0', which
// covers "0" and all-zero hex such as "0000". An empty value is not zero, and neither is "-0", so
// a negative zero that ext kept stays a field.
bool IsZeroDumpValue(std::string_view value)
{
    if (value == "\"\"")
        return true;
    if (value.empty())
        return false;
    for (char c : value) {
        if (c != '0')
            return false;
    }
    return true;
}

std::map<std::string, std::string> NonZeroDumpFields(const std::string& dump)
{
    std::map<std::string, std::string> fields;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        // The split is at the first '=', so a text value that itself holds '=' (which text() does
        // not escape) stays whole.
        const std::size_t eq = line.find('=');
        // Lines without '=' are skipped.
        if (eq == std::string::npos)
            continue;
        std::string value = line.substr(eq + 1);
        if (!IsZeroDumpValue(value))
            fields.emplace(line.substr(0, eq), std::move(value));
    }
    return fields;
}
