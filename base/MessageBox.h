#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The program's message boxes. base_core decides what to say; the box itself is drawn by whoever installed a
// handler: the Qt box of base_gui in the program, a recording fake in tests.

enum class TMsgDlgType : std::uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Button set, one bit per button.
enum TMsgDlgBtn : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
    mbNoToAll = 1u << 8,
    mbYesToAll = 1u << 9,
    mbHelp = 1u << 10,
};
using TMsgDlgButtons = unsigned;

// Modal results.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrAbort = 3;
inline constexpr int mrRetry = 4;
inline constexpr int mrIgnore = 5;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;

struct MessageBoxRequest
{
    std::string text; // cp1252
    TMsgDlgType type = TMsgDlgType::mtInformation;
    TMsgDlgButtons buttons = mbOK;
    int helpContext = 0;
};

using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

// Shows a modal message box and returns the modal result of the button pressed. Without a handler (a headless
// run) the text goes to standard error and the result is that of the box's first button in the order
// OK, Yes, Retry, Ignore, Abort, No, Cancel.
int ShowMessageBox(std::string_view text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext);

// The modal result a box with these buttons gives when nobody can answer it.
[[nodiscard]] int DefaultModalResult(TMsgDlgButtons buttons);

// Installs the handler that shows boxes; returns the previous one. An empty handler restores the headless default.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
