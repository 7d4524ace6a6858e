#pragma once

// A control that can hold typed text the program has not taken yet (a grid cell being edited). Escape on a page
// puts back what the control held before the typing, before any page-leave check; the framework asks the focused
// control through this interface, as it never includes the controls themselves.
class IPendingInput
{
public:
    virtual ~IPendingInput() = default;
    // Puts back the text from before the typing and answers true; false when nothing typed is pending.
    virtual bool RevertPendingInput() = 0;
};
