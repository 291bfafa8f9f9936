/*
 * Checks which file patterns the message file dialog offers: the full list appears for software 1
 * with extended MAPI, the shorter one otherwise.
 */
#include <gtest/gtest.h>

#include "foundation/ProgramSettings.h"
#include "foundation/SettingsRoutines.h"
#include "mainwindow/MessageFileFilter.h"

TEST(MessageFileFilter, MailItemsAndWebPagesOnlyWithOutlookThroughExtendedMapi) {
  const QString full = "*.qvt;*.xmsg;*.msg;*.eml;*.htm;*.html;*.txt;*.doc;*.docx;*.css";
  const QString own = "*.qvt;*.xmsg;*.doc;*.docx;*.css";
  struct Case {
    int software;
    bool extendedMapi;
    QString filter;
  };
  // Each of the last three cases breaks one condition of the first, or both are not met together.
  for (const Case& c : {Case{1, true, full}, Case{1, false, own}, Case{2, true, own}, Case{0, true, own}}) {
    TOutlookSettings s;
    InitUseExtendedMAPI(s, c.extendedMapi);
    EXPECT_EQ(GetMessageFileFilter(c.software, s), c.filter) << c.software << " " << c.extendedMapi;
  }
}
