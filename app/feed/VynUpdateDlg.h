#pragma once

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>

class QTextBrowser;
class QTextDocument;
class TVynUpdate;

// The explanation of the online update check: Arial 10 pt, 5 pt before and after each paragraph, an introduction
// and two bulleted paragraphs.
[[nodiscard]] std::unique_ptr<QTextDocument> BuildUpdateExplanation();

// The update check's dialog: the explanation, "Online updatecheck" (opens the update page, the dialog stays)
// and "Sluiten". Created once by its TVynUpdate and reused for every check.
class TDlgUpdate final : public QDialog
{
    Q_OBJECT

public:
    TDlgUpdate(TVynUpdate& owner, QWidget* parent);
    ~TDlgUpdate() override;

    // Replaces the explanation (the dialog takes the document).
    void SetExplanation(std::unique_ptr<QTextDocument> document);

    TVynUpdate& Owner;
    std::string VersionText;
    std::int32_t ModuleID = 0;
    std::string ModuleName;

private:
    void sbCheckUpdateClick();

    QTextBrowser* m_text;
};
