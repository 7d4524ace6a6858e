#pragma once

#include "controls/GridCopyDlg.h"
#include "controls/GridDateDlg.h"
#include "controls/GridLandDlg.h"

// The typed grid's small dialogs: the block dialog, the country-code dialog and the date picker, with the calls
// the grid's commands make.
