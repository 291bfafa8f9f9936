#pragma once

#include <QString>

// The program's per-user configuration folder: the user's configuration
// location (XDG) + "/Vantrel/Quorvant/", with the trailing "/". With Create
// the folder is made (mode 0700) when missing; '' when that fails.
QString ProgramConfigFolder(bool Create = true);
