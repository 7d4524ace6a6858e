#pragma once

#include <memory>
#include <string>
#include <string_view>

class FileReplacement;
class QIODevice;
class TPdfPageDevice;
class PdfFileDevice;

// Makes the PDF file of one report section: a TPdfPageDevice (600 dpi, A4 portrait) writing to a temporary file beside
// the target, renamed over it when the run has ended whole (FileReplacement: the name is replaced, a link there never
// followed). A failed or cancelled run leaves an existing file as it was. The program's printing owns the one its PDF
// runs outside a batch write through (TProgramPrinting::PdfWriter). Tested in tests/printing.
class TVynPdfWriter
{
public:
    TVynPdfWriter();
    ~TVynPdfWriter();
    TVynPdfWriter(const TVynPdfWriter&) = delete;
    TVynPdfWriter& operator=(const TVynPdfWriter&) = delete;

    // Prepares the file; false with the message shown ("Fout bij TVynPdfWriter.StartPdfPrinter:"). Messages name
    // `shownName` when given: the report the user asked for, where fileName is a temporary beside it.
    bool StartPdfPrinter(std::string_view fileName, std::string_view subject, std::string_view shownName = {});
    // Puts the file in place; true when it is there. False also when the writer was not active.
    bool FinishPdfPrinter();
    // Drops the run: the temporary file goes, an existing file stays.
    void Cancel();
    // Once the painting ended, on the thread that painted: the written file goes to the disk, so FinishPdfPrinter
    // only puts it in place. A failure is FinishPdfPrinter's to tell.
    void FlushPainted();

    [[nodiscard]] bool Active() const { return m_active; }
    [[nodiscard]] const std::string& OutputFile() const { return m_outputFile; }
    // The device to paint on while active; null otherwise.
    [[nodiscard]] TPdfPageDevice* Writer() const { return m_writer.get(); }

private:
    bool m_active = false;
    std::string m_outputFile;
    std::string m_shownName;
    std::unique_ptr<FileReplacement> m_replacement;
    std::unique_ptr<PdfFileDevice> m_file;
    std::unique_ptr<TPdfPageDevice> m_writer;
};
