#pragma once

#include "base/FileUtils.h"
#include "casecalc/TMvars.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

// The binary case file. There is no header or magic: the extension is the edition. "S22V" files are read and
// written; "S21V" files of the previous edition are read and converted. The layout is ten blocks, little-endian,
// without padding: Str40, Str79 and Kar1 as length-prefixed texts, then Bezit, Getallen, OuderWaarden (the two
// parents interleaved per index), Kinderen, the base situation, the scenarios and ("S22V" only) VormResultaten.

inline constexpr std::string_view kCaseExtension = "S22V";
inline constexpr std::string_view kPreviousCaseExtension = "S21V";

// A case file could not be read or written. The message says why in Dutch; the caller puts "Fout bij openen van"
// or "Fout bij opslaan van" and the file name before it.
class CaseFileError final : public std::runtime_error
{
public:
    explicit CaseFileError(const std::string& what, bool damaged = false) : std::runtime_error(what), m_damaged(damaged)
    {}
    // The file was read but holds no case: cut short, corrupt or too large for one.
    [[nodiscard]] bool Damaged() const { return m_damaged; }

private:
    bool m_damaged;
};

// The file's bytes for a case. The four percentages (DeelLangstlevendePerc, RentePercVordering, OprentingsPerc,
// WettelijkeRentePerc) are scaled into Getallen 11, 12, 13 and 82 of the bytes only (truncated after moving 0.001
// away from zero, so negative values come back exactly); the case is not changed.
// Throws RangeError when a percentage cannot be scaled into 32 bits.
[[nodiscard]] std::string CaseFileBytes(const TMvarsData& data);

// Reads a whole file image into `data`. current = "S22V" layout, else "S21V". Every field the file holds is
// overwritten; the other fields of `data` are left alone. Throws CaseFileError for a file that is cut short,
// is longer than its layout, has a bad text length or holds a non-finite stored extended value. Values that
// bound loops are clamped.
void ReadCaseFileBytes(std::string_view bytes, bool current, TMvarsData& data);

// Takes the previous edition's scenarios (VorigeScenarios) over into Scenarios: the scenario records start
// cleared, so nothing of an earlier case survives, and the fields both editions share are copied.
void ConvertOldScenarioRecords(TMvarsData& data);

// The file name for a base name (full path without extension): the exact name with the extension when it
// exists, else the first file in the folder whose name matches it without regard to case, else the exact name.
[[nodiscard]] std::string CaseFileName(std::string_view baseName, std::string_view extension);

// Writes a case record to baseName + ".S22V", replacing the old file in one step. Throws CaseFileError when the
// file cannot be written; the old file is then as it was and the record is unchanged. (The program's own case is
// saved, loaded and checked by the forms of programcase/ProgramCase.h.)
void WriteCaseRecord(const TMvarsData& data, std::string_view baseName);
// The same write into exactly `fileName`, a name decided before (no look-up of other letter cases).
void WriteCaseRecordFile(const TMvarsData& data, const std::string& fileName);

// Reads baseName + ".S22V" (current) or ".S21V" into a record: the record is cleared (ClearCaseRecord), the file read,
// the percentages restored from Getallen, and for "S21V" the scenarios converted and the statutory interest set to
// 2 %. Throws CaseFileError when the file is missing, unreadable, short or corrupt; the record is then exactly as
// it was.
void ReadCaseRecord(TMvarsData& data, std::string_view baseName, bool current);

// A case file read whole and found good: the record ReadCaseRecord makes of it, and the file it came from as it was
// then.
struct CaseFileRead
{
    std::string fileName;
    bool current = true;
    FileSignature signature;
    std::unique_ptr<TMvarsData> record;
};

// Reads the file as ReadCaseRecord does and throws as it does, into a record of its own: an open checks the new file
// before it closes the case that is open, and takes this record over when the file is still as it was read.
[[nodiscard]] CaseFileRead ReadCaseFile(std::string_view baseName, bool current);
// Whether reading baseName now would give read's record: the same file, not changed since.
[[nodiscard]] bool CaseFileUnchanged(const CaseFileRead& read, std::string_view baseName, bool current);

// 0 when the file can be opened for reading, else the system's error number.
[[nodiscard]] int FileExistsOnDrive(std::string_view drive, std::string_view name);
