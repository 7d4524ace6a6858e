#include "printing/vynPdfWriter.h"

#include "base/FileUtils.h"
#include "base/StrTypes.h"
#include "base/wtAlg32.h"
#include "platform/QtText.h"
#include "printing/PdfPageDevice.h"

#include <QFile>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>

#include <stdexcept>

TVynPdfWriter::TVynPdfWriter() = default;

TVynPdfWriter::~TVynPdfWriter() { Cancel(); }

bool TVynPdfWriter::StartPdfPrinter(std::string_view fileName, std::string_view subject, std::string_view shownName)
{
    try {
        Cancel();
        const std::string trimmed = Trim(fileName);
        if (trimmed.empty())
            throw std::runtime_error("filenaam niet opgegeven");
        m_outputFile = ToUNCPath(trimmed);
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
        auto file = std::make_unique<QFile>();
        if (!file->open(replacement->Descriptor(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
            throw std::runtime_error(Cp1252FromQt(file->errorString()));
        auto writer = std::make_unique<TPdfPageDevice>(
            *file, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)), 600);
        writer->SetTitle(QStringLiteral("Paldrim desktop software"));
        writer->SetCreator(QStringLiteral("Paldrim desktop software"));
        if (!subject.empty())
            writer->SetTitle(QtFromCp1252(subject));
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
    m_active = false;
    const bool written = m_writer->Ok();
    m_writer.reset();
    std::string note;
    bool created = false;
    if (!written && m_file->error() == QFileDevice::NoError)
        note = "Het Pdf-bestand kon niet worden geschreven";
    else if ((m_file->isOpen() && !m_file->flush()) || m_file->error() != QFileDevice::NoError)
        note = Cp1252FromQt(m_file->errorString());
    m_file.reset();
    if (note.empty() && m_replacement->Commit(&note))
        created = FileExists(m_outputFile);
    m_replacement.reset();
    if (!created)
        ShowErrorMessage("Bestand niet aangemaakt: \r\n" + m_shownName + "\r\n" + note, false);
    return created;
}

void TVynPdfWriter::Cancel()
{
    m_active = false;
    m_writer.reset();
    m_file.reset();
    m_replacement.reset();
}

TVynPdfWriter& VynPdfWriter()
{
    static TVynPdfWriter writer;
    return writer;
}
