#pragma once

#include <QString>

// Qt's own texts (the buttons and labels of the open, save, print and message dialogs) in Dutch: loads Qt's Dutch
// translation from Qt's translations folder, or from `folder` when given, and installs it in the application.
// False when no translation was found; the dialogs then stay in Qt's English and nothing else changes.
bool InstallDutchQtTranslations(const QString& folder = {});
