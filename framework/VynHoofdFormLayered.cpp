// Settings read and written over the network settings file and the settings object.

#include "framework/VynHoofdForm.h"

#include "base/FileUtils.h"
#include "base/IniFile.h"
#include "base/wtAlg32Settings.h"

std::string TVynHoofdForm::ReadLayered(const std::string& section, const std::string& key,
                                       const std::string& defaultValue)
{
    if (m_networkIni != nullptr) {
        std::string value = m_networkIni->ReadString(section, key, "");
        if (!value.empty())
            return value;
    }
    return IniBestand().ReadString(section, key, defaultValue);
}

void TVynHoofdForm::WriteLayered(const std::string& section, const std::string& key, const std::string& value)
{
    if (m_networkIni != nullptr && m_networkWritable) {
        m_networkIni->WriteString(section, key, value);
    } else if (m_networkIni != nullptr && m_networkIni->ValueExists(section, key)) {
        return; // the read-only network value wins at the next read anyway
    }
    IniBestand().WriteString(section, key, value);
}

void TVynHoofdForm::WriteLayeredFolder(const std::string& section, const std::string& key, const std::string& folder)
{
    WriteLayered(section, key, StoreFoldersAsUNC ? ToUNCPath(folder) : folder);
}
