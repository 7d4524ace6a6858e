/*
 * Shows the program's message requests as a modal QMessageBox. ShowQtMessageBox decides whether a
 * box can be shown at all and on which thread. showOnGuiThread builds the box from the request: it
 * maps each requested button through kButtons to a Qt role and a modal result, picks the escape
 * and default buttons, runs the box, and maps the clicked button back to its result.
 * DutchButtonText and DutchBoxCaption give the texts of the buttons and the title.
 */
#include "gui/MessageBoxQt.h"

#include "base/wtAlg32.h"
#include "platform/QtText.h"
#include "platform/Termination.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QThread>

#include <utility>
#include <vector>

namespace {

// CR LF, and the LF CR of older texts, show as one line break, not a break and an empty line.
QString fromCp1252(std::string_view text)
{
    // A CR is dropped whenever an LF stands directly before or after it, and a lone CR is kept:
    // "a\r\nb" and "a\n\rb" both become "a\nb".
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool besideLf = (i + 1 < text.size() && text[i + 1] == '\n') || (i > 0 && text[i - 1] == '\n');
        if (!(text[i] == '\r' && besideLf))
            lines += text[i];
    }
    return QtFromCp1252(lines);
}

// One possible button of the box: the request flag that asks for it, the modal result it returns,
// and the Qt role that places it.
struct ButtonDef
{
    TMsgDlgBtn button;
    int result;
    QMessageBox::ButtonRole role;
};

// In the order the buttons stand in the box.
constexpr ButtonDef kButtons[] = {
    {mbYes, mrYes, QMessageBox::YesRole},          {mbNo, mrNo, QMessageBox::NoRole},
    {mbOK, mrOk, QMessageBox::AcceptRole},         {mbCancel, mrCancel, QMessageBox::RejectRole},
    {mbAbort, mrAbort, QMessageBox::RejectRole},   {mbRetry, mrRetry, QMessageBox::AcceptRole},
    {mbIgnore, mrIgnore, QMessageBox::AcceptRole}, {mbAll, mrAll, QMessageBox::AcceptRole},
    {mbNoToAll, mrNoToAll, QMessageBox::NoRole},   {mbYesToAll, mrYesToAll, QMessageBox::YesRole},
};

QMessageBox::Icon iconFor(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning:
        return QMessageBox::Warning;
    case TMsgDlgType::mtError:
        return QMessageBox::Critical;
    case TMsgDlgType::mtInformation:
        return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation:
        return QMessageBox::Question;
    case TMsgDlgType::mtCustom:
        break;
    }
    return QMessageBox::NoIcon;
}

int showOnGuiThread(const MessageBoxRequest& request)
{
    QMessageBox box(iconFor(request.type), DutchBoxCaption(request.type), fromCp1252(request.text));
    // Texts from files and cases are never read as markup.
    box.setTextFormat(Qt::PlainText);
    if (request.type == TMsgDlgType::mtCustom)
        box.setWindowTitle(QApplication::applicationDisplayName());

    TMsgDlgButtons buttons = request.buttons;
    // Help has no entry in kButtons, so it never becomes a button. A request with no other button
    // gets OK instead, which keeps results from being empty for the front() calls below.
    if ((buttons & ~static_cast<TMsgDlgButtons>(mbHelp)) == 0)
        buttons = mbOK;
    std::vector<std::pair<QAbstractButton*, int>> results;
    QAbstractButton* escape = nullptr;
    QAbstractButton* fallbackEscape = nullptr;
    for (const ButtonDef& def : kButtons) {
        if (!(buttons & def.button))
            continue;
        QPushButton* button = box.addButton(DutchButtonText(def.button), def.role);
        results.emplace_back(button, def.result);
        // Cancel always takes the escape, and since it comes after No in kButtons it overrides No.
        // No takes the escape only when nothing holds it yet, so Yes|No|Cancel escapes with Cancel
        // and Yes|No escapes with No.
        if (def.button == mbCancel || (def.button == mbNo && escape == nullptr))
            escape = button;
        if (def.button == mbOK)
            fallbackEscape = button;
    }
    // Without Cancel or No, OK closes the box; without OK either, the first button added closes
    // it.
    if (escape == nullptr)
        escape = fallbackEscape != nullptr ? fallbackEscape : results.front().first;
    box.setEscapeButton(escape);

    // The default button: OK, else Yes, else the first.
    const auto buttonFor = [&results](int result) -> QAbstractButton* {
        for (const auto& [button, r] : results) {
            if (r == result)
                return button;
        }
        return nullptr;
    };
    QAbstractButton* defaultButton = buttonFor(mrOk);
    if (defaultButton == nullptr)
        defaultButton = buttonFor(mrYes);
    if (defaultButton == nullptr)
        defaultButton = results.front().first;
    if (auto* push = qobject_cast<QPushButton*>(defaultButton))
        box.setDefaultButton(push);

    // exec blocks until a button is clicked or the box is closed. A close without a click counts
    // as the escape button, so it returns that button's result.
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (clicked == nullptr)
        clicked = escape;
    for (const auto& [button, result] : results) {
        if (button == clicked)
            return result;
    }
    // Reached only when the clicked button is none of those added.
    return mrCancel;
}

} // namespace

QString DutchButtonText(TMsgDlgBtn button)
{
    switch (button) {
    case mbYes:
        return QStringLiteral("&Ja");
    case mbNo:
        return QStringLiteral("&Nee");
    case mbOK:
        return QStringLiteral("OK");
    case mbCancel:
        return QStringLiteral("Annuleren");
    case mbAbort:
        return QStringLiteral("&Afbreken");
    case mbRetry:
        return QStringLiteral("&Opnieuw");
    case mbIgnore:
        return QStringLiteral("&Negeren");
    case mbAll:
        return QStringLiteral("A&lles");
    case mbNoToAll:
        return QStringLiteral("N&ee op alles");
    case mbYesToAll:
        return QStringLiteral("Ja op &alles");
    case mbHelp:
        return QStringLiteral("&Help");
    }
    // A flag outside the listed ones gets an empty text.
    return {};
}

QString DutchBoxCaption(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning:
        return QStringLiteral("Waarschuwing");
    case TMsgDlgType::mtError:
        return QStringLiteral("Fout");
    case TMsgDlgType::mtInformation:
        return QStringLiteral("Informatie");
    case TMsgDlgType::mtConfirmation:
        return QStringLiteral("Bevestiging");
    case TMsgDlgType::mtCustom:
        break;
    }
    // mtCustom, and any value outside the listed ones, take the application's display name as
    // caption.
    return QApplication::applicationDisplayName();
}

int ShowQtMessageBox(const MessageBoxRequest& request)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // qobject_cast fails for a bare QCoreApplication as well as for none, and without a
    // QApplication no widget can be shown.
    if (app == nullptr)
        return DefaultModalResult(request.buttons);
    if (TerminationRequested()) {
        // The system is ending the program: a box would hold the end until the logout kills it. What it says is
        // kept in the error log.
        (void)AppendToErrorLog(request.text);
        return DefaultModalResult(request.buttons);
    }
    // On the GUI thread the box runs directly; any other thread hands the call to the application
    // object's thread.
    if (QThread::currentThread() == app->thread())
        return showOnGuiThread(request);
    int result = DefaultModalResult(request.buttons);
    // BlockingQueuedConnection makes this thread wait until the lambda has run on the GUI thread,
    // so the request captured by reference outlives the call. result is preset so that an
    // undelivered call still yields the default.
    const bool delivered = QMetaObject::invokeMethod(
        app, [&request] { return showOnGuiThread(request); }, Qt::BlockingQueuedConnection, &result);
    return delivered ? result : DefaultModalResult(request.buttons);
}

// Passes on the handler that SetMessageBoxHandler gives back, so the caller can reinstall it
// later.
MessageBoxHandler InstallQtMessageBoxes() { return SetMessageBoxHandler(&ShowQtMessageBox); }
