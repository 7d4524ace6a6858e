/*
 * ShowWarnings does nothing here: it ignores the main window it gets.
 */
#include "app/Pages.h"

void ShowWarnings(TVynHoofdForm& /*main*/) {}
