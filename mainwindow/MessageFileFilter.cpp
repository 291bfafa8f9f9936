/*
 * Picks one of two fixed mask lists, separated by semicolons.
 */
#include "mainwindow/MessageFileFilter.h"

#include "foundation/ProgramSettings.h"
#include "foundation/SettingsRoutines.h"

namespace {
constexpr int kOutlookSoftware = 1;
}  // namespace

QString GetMessageFileFilter(int EmailSoftware, TOutlookSettings& Outlook) {
  // The MAPI setting is asked for only when EmailSoftware is 1, because && stops early.
  if (EmailSoftware == kOutlookSoftware && GetUseExtendedMAPI(Outlook, true))
    return QStringLiteral("*.qvt;*.xmsg;*.msg;*.eml;*.htm;*.html;*.txt;*.doc;*.docx;*.css");
  return QStringLiteral("*.qvt;*.xmsg;*.doc;*.docx;*.css");
}
