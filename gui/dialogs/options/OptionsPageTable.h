#pragma once

#include "dialogs/options/OptionsPages.h"

class QWidget;
class TOptionsPageWidget;
struct TOptionsPageContext;

// The pages built so far: the page widget of Page, or null when the page is
// not built yet (the window then shows a page that says so).
TOptionsPageWidget* CreateOptionsPage(TOptionsPage Page, TOptionsPageContext& Context, QWidget* Parent);
