#pragma once

#include <QString>

#include <string>
#include <string_view>

// The cp1252 edge between the program's texts and Qt's strings.
[[nodiscard]] QString QtFromCp1252(std::string_view text);
// A character without a cp1252 byte becomes kUnmappableByte (base/cp1252.h), never "?".
[[nodiscard]] std::string Cp1252FromQt(const QString& text);
// A file-system path from Qt (a file dialog, the command line) as the program's path text: characters without a
// cp1252 byte are kept (base/cp1252.h, SystemPathToCp1252), so the path opens the file it names. A command-line
// argument whose bytes were no UTF-8 is taken from the process's own command line, byte for byte.
[[nodiscard]] std::string Cp1252PathFromQt(const QString& path);
// The program's path text for Qt's file classes (QFile, QSaveFile, QImage::load): the same bytes on disk as the
// case files' own conversion (base/FileUtils.h, FsPath) gives, escapes of names outside cp1252 included.
[[nodiscard]] QString QtPathFromCp1252(std::string_view path);
