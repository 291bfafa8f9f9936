#pragma once

#include <QString>

// The program's per-user configuration folder, with the trailing "/": the
// user's configuration folder (TSpecialFolder::AppData) + "/Vantrel/Quorvant/".
// With Create it is made (mode 0700) when missing; '' when that fails.
QString ProgramConfigFolder(bool Create = true);
