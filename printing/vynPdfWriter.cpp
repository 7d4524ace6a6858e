/*
 * Runs one PDF output. StartPdfPrinter checks the name and folder, opens a FileReplacement and
 * puts an A4 page device over a PdfFileDevice on its descriptor; painting then goes through
 * Writer(), and FinishPdfPrinter commits the file. The three objects are stored only once all of
 * them exist. They are destroyed writer first, then device, then replacement, so none of them
 * outlives what it writes into.
 */
#include "printing/vynPdfWriter.h"

#include "base/FileUtils.h"
#include "base/StrTypes.h"
#include "base/wtAlg32.h"
#include "platform/QtText.h"
#include "printing/PdfPageDevice.h"

#include <QIODevice>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>

#include <cerrno>
#include <stdexcept>
#include <unistd.h>

// The PDF's bytes into the temporary's descriptor, unbuffered: a write that fails keeps the system's reason ("De
// schijf is vol") for the message that names the file.
class PdfFileDevice final : public QIODevice
{
public:
    // Opened unbuffered so each write from the page device goes straight to writeData and the
    // descriptor. The descriptor belongs to the replacement, and this device does not close it.
    explicit PdfFileDevice(int fd) : m_fd(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    [[nodiscard]] const std::string& Failure() const { return m_failure; }

protected:
    qint64 readData(char* /*data*/, qint64 /*size*/) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        // Partial writes loop until all bytes are out, and an interrupted call is retried. A write
        // of 0 bytes is recorded as EIO, so the loop cannot spin forever.
        qint64 done = 0;
        while (done < size) {
            const ssize_t n = ::write(m_fd, data + done, static_cast<std::size_t>(size - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                m_failure = SysErrorMessage(n < 0 ? errno : EIO);
                return -1;
            }
            done += n;
        }
        return done;
    }

private:
    int m_fd;
    std::string m_failure;
};

TVynPdfWriter::TVynPdfWriter() = default;

TVynPdfWriter::~TVynPdfWriter() { Cancel(); }

bool TVynPdfWriter::StartPdfPrinter(std::string_view fileName, std::string_view subject, std::string_view shownName)
{
    try {
        // Drops any run still open before a new one starts.
        Cancel();
        const std::string trimmed = Trim(fileName);
        if (trimmed.empty())
            throw std::runtime_error("filenaam niet opgegeven");
        m_outputFile = ToUNCPath(trimmed);
        // With no shownName, messages name the resolved output path.
        m_shownName = shownName.empty() ? m_outputFile : std::string(shownName);
        const std::string folder = ExtractDirPart(m_outputFile);
        if (!folder.empty()) {
            std::string message;
            if (!OKdir(folder, message, false, true))
                throw std::runtime_error(message);
        }
        auto replacement = std::make_unique<FileReplacement>();
        std::string error;
        if (!replacement->Open(m_outputFile, &error))
            throw std::runtime_error(error);
        // Without what writes it, the message names what is missing, not the file (whose temporary goes again).
        if (const std::string missing = PdfOutputMissing(); !missing.empty())
            throw std::runtime_error("het PDF-bestand kan niet worden gemaakt: " + missing);
        auto file = std::make_unique<PdfFileDevice>(replacement->Descriptor());
        auto writer = std::make_unique<TPdfPageDevice>(
            *file, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)), 600);
        // The subject, when given, replaces this title.
        writer->SetTitle(QStringLiteral("Paldrim desktop software"));
        writer->SetCreator(QStringLiteral("Paldrim desktop software"));
        if (!subject.empty())
            writer->SetTitle(QtFromCp1252(subject));
        // Members are set only here. An exception before this point leaves the locals to be
        // destroyed and the writer inactive, after the Cancel above.
        m_replacement = std::move(replacement);
        m_file = std::move(file);
        m_writer = std::move(writer);
        m_active = true;
        return true;
    } catch (const std::exception& e) {
        ShowErrorMessage(std::string("Fout bij het starten van de PDF-uitvoer:\r\n") + e.what(), false);
        return false;
    }
}

bool TVynPdfWriter::FinishPdfPrinter()
{
    if (!m_active)
        return false;
    // The writer is inactive from here on, so a second call returns false at once.
    m_active = false;
    // Read before the writer is destroyed.
    const bool written = m_writer->Ok();
    m_writer.reset();
    std::string note;
    bool created = false;
    // A device write failure carries the system's reason, so it takes precedence over the writer's
    // general flag.
    if (!m_file->Failure().empty())
        note = m_file->Failure();
    else if (!written)
        note = "Het Pdf-bestand kon niet worden geschreven";
    m_file.reset();
    // Commit is tried only when nothing failed, and success still needs the file to exist at the
    // output path afterwards. Otherwise Commit writes its own reason into note.
    if (note.empty() && m_replacement->Commit(&note))
        created = FileExists(m_outputFile);
    m_replacement.reset();
    if (!created)
        ShowErrorMessage("Bestand niet aangemaakt: \r\n" + m_shownName + "\r\n" + note, false);
    return created;
}

void TVynPdfWriter::FlushPainted()
{
    // Flushed only for a run with no failure so far.
    if (m_active && m_writer->Ok() && m_file->Failure().empty())
        m_replacement->Flush();
}

void TVynPdfWriter::Cancel()
{
    m_active = false;
    // Writer before the device it writes into, and device before the replacement that holds the
    // descriptor.
    m_writer.reset();
    m_file.reset();
    m_replacement.reset();
}
