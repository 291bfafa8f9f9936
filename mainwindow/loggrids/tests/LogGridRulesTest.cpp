/*
 * Pins the rules behind the log pages: filter strings, cell texts and images, status line, month
 * stepping and the state of the commands. Every rule is called with plain values and its result
 * compared, so no table or grid is opened. Counts above 999 are expected through QLocale, which
 * keeps the tests independent of the machine's thousands separator. The filters are compared as
 * exact strings, so even a changed space or bracket fails.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>

#include "foundation/DateRoutines.h"
#include "mainwindow/loggrids/LogGridRules.h"

namespace {

// Expected where a search has no usable text or where marking the history rows failed. It must not
// be confused with an empty filter, which is what the "all" entries return.
const QString kNone = QStringLiteral("\"Index\" = -1");

// Typed text has its quotes doubled, so it stays inside its literal: x') or ('1 becomes 'x'') or
// (''1*'. When a page condition and a search are combined, each is bracketed before the "and".
// History search by part of an address takes two steps: the UPDATE statement writes a mark into
// SearchHit, and the filter then selects the rows carrying that mark. Its text is upper-cased
// because it is compared with UPPER("Email"): O'x.Com becomes 'O''X.COM'.
TEST(LogGridRulesTest, TheFilterOfEveryPageAndEntry) {
  struct TCase {
    const char* Name;
    // Group -1 differs by page: removals look for the value -1 itself, while subscribes drop the
    // filter. An unusable ID list ("X" or empty) turns into = -99, since "in ()" would have
    // nothing to list.
    QString Actual, Expected;
  } cases[] = {
      {"all errors", ErrorsFilterText(efAll, "x"), ""},
      {"subscribe errors", ErrorsFilterText(efSubscribe, ""), "\"Action\" in (100,101,102)"},
      {"unsubscribe errors", ErrorsFilterText(efUnsubscribe, ""), "\"Action\" in (120,121)"},
      {"update errors", ErrorsFilterText(efUpdate, ""), "\"Action\" in (140,141)"},
      {"unknown messages", ErrorsFilterText(efUnknown, ""), "\"Action\"=-111"},
      {"find address", ErrorsFilterText(efFindAddress, "ann@"), "\"Email\" = 'ann@*'"},
      {"find a quote", ErrorsFilterText(efFindAddress, "o'neil"), "\"Email\" = 'o''neil*'"},
      {"find with an empty box", ErrorsFilterText(efFindAddress, ""), kNone},
      {"find a control character", ErrorsFilterText(efFindAddress, "a\tb"), kNone},
      {"double opt-in", PendingFilterText(false, ""), "\"Action\" <> -3"},
      {"double opt-in search", PendingFilterText(false, "x') or ('1"),
       "(\"Action\" <> -3) and (\"Email\" = 'x'') or (''1*')"},
      {"vacation", PendingFilterText(true, ""), "\"Action\" = -3"},
      {"vacation search", PendingFilterText(true, "bob"), "(\"Action\" = -3) and (\"Email\" = 'bob*')"},
      {"all removals", RemovalsFilterText(rfAll, "", 0), ""},
      {"unsubscribed", RemovalsFilterText(rfUnsubscribed, "", 0), "\"WasBounce\" = FALSE"},
      {"undeliverable", RemovalsFilterText(rfUndeliverable, "", 0), "\"WasBounce\" = TRUE"},
      {"deleted", RemovalsFilterText(rfDeleted, "", 0), "\"WasBounce\" = NULL"},
      {"unsubscribed group", RemovalsFilterText(rfGroup, "", 7), "\"WasInGroup\" = 7"},
      {"unsubscribed all groups", RemovalsFilterText(rfGroup, "", -1), "\"WasInGroup\" = -1"},
      {"removal find", RemovalsFilterText(rfFindAddress, "a'b", 0), "\"Email\" = 'a''b*'"},
      {"removal empty find", RemovalsFilterText(rfFindAddress, "", 0), kNone},
      {"all subscribes", SubscribesFilterText(sfAll, 3, "1", "2"), ""},
      {"show group", SubscribesFilterText(sfGroup, 3, "", ""), "\"GroupID\" = 3"},
      {"show all groups", SubscribesFilterText(sfGroup, -1, "", ""), ""},
      {"reminders", SubscribesFilterText(sfReminders, 0, "4,5", ""), "\"GroupID\" in (4,5)"},
      {"no reminder groups", SubscribesFilterText(sfReminders, 0, "X", ""), "\"GroupID\" = -99"},
      {"members found", SubscribesFilterText(sfFindAddress, 0, "", "8,9"), "\"UserID\" in (8,9)"},
      {"no members found", SubscribesFilterText(sfFindAddress, 0, "", ""), "\"UserID\" = -99"},
      {"all messages", *SendLogFilterText(0, ""), ""},
      {"my messages", *SendLogFilterText(1, ""), "(\"SenderIsAdmin\" = TRUE) and (\"ExtraInt\" = 1)"},
      {"automated", *SendLogFilterText(2, ""), "(\"ExtraInt\" = 4)"},
      {"members' messages", *SendLogFilterText(3, ""), "\"SenderIsAdmin\" = FALSE"},
      {"letters", *SendLogFilterText(4, ""), "(\"SenderIsAdmin\" = TRUE) and (\"ExtraInt\" = 3)"},
      {"sms", *SendLogFilterText(5, ""), "(\"SenderIsAdmin\" = TRUE) and (\"ExtraInt\" = 2)"},
      {"find message", *SendLogFilterText(6, "it's"),
       "TEXTSEARCH('it''s*' IN \"Subject\") OR TEXTSEARCH('it''s*' IN \"PlainTextBody\")"},
      {"exclusion A", HistoryExclusionA(),
       "((\"HistoryCode\" <> 6005) AND (\"HistoryCode\" <> 5007) AND (\"HistoryCode\" <> 6014) AND "
       "(\"HistoryCode\" <> 6017) AND (\"HistoryCode\" <> 6019) AND (\"HistoryCode\" <> 8005))"},
      {"history address", HistoryFindFilterText("ann@x.com", true, 0),
       "(\"Email\" = 'ann@x.com*') AND " + HistoryExclusionB()},
      {"history mark", HistoryFindFilterText("x.com", false, 42), "(\"SearchHit\" = 42) AND " + HistoryExclusionB()},
      {"history failed search", HistoryFindFilterText("x.com", false, -1), kNone},
      {"history empty box", HistoryFindFilterText("", false, 5), kNone},
      {"search statement", HistorySearchStatement("\"/db/qvt_hist.dat\"", "O'x.Com", 9),
       "UPDATE \"/db/qvt_hist.dat\" SET \"SearchHit\"=9 WHERE (OCCURS('O''X.COM' IN UPPER(\"Email\")) > 0)"},
  };
  // The Actual texts were all computed while the array was built, so this loop only compares.
  // EXPECT_EQ lets it go on after a mismatch and report every wrong filter in one run.
  for (const TCase& c : cases) EXPECT_EQ(c.Actual, c.Expected) << c.Name;
  // The find entry of the sent mail returns no value for unusable text, where the other pages
  // return kNone. A caller has to test the optional first; the table above may dereference it
  // directly because its inputs give a value.
  EXPECT_FALSE(SendLogFilterText(6, "").has_value());
  EXPECT_FALSE(SendLogFilterText(6, "a\nb").has_value());
  // The history rows above take their expected text from HistoryExclusionB() itself and would not
  // notice a changed code list. This line pins the end of that list.
  EXPECT_TRUE(HistoryExclusionB().contains("(\"HistoryCode\" <> 6023) AND (\"HistoryCode\" <> 8005))"));
}

// Codes keep their meaning when the SMS entry is left out: the sixth entry is then code 6, not 5.
// Captions and images therefore have to be looked up by code and not by position in the list.
TEST(LogGridRulesTest, TheSentMailListHasTheSmsEntryOnlyWhenSmsSendingIsOn) {
  EXPECT_EQ(SendLogFilterCodes(false), (QStringList{"0", "1", "2", "3", "4", "6"}));
  EXPECT_EQ(SendLogFilterCodes(true), (QStringList{"0", "1", "2", "3", "4", "5", "6"}));
  EXPECT_EQ(SendLogFilterCaption(SendLogFilterCodes(false).last().toInt()), "Find Message");
  EXPECT_EQ(SendLogFilterImage(5), 9);
  for (int code : {1, 2, 4, 5}) EXPECT_FALSE(SendLogSenderShown(code)) << code;
  for (int code : {0, 3, 6}) EXPECT_TRUE(SendLogSenderShown(code)) << code;
}

// Values arrive as text. Several codes share one result, such as "5" and "140" for "Update", and
// text that is no number ends up like "-111", as "Unknown" with image 222.
TEST(LogGridRulesTest, CellTextsAndImages) {
  struct TType {
    const char* Action;
    const char* Text;
    int Glyph;
  } types[] = {{"1", "Subscribe", 90},          {"100", "Subscribe", 90},     {"101", "Subscribe (Admin)", 90},
               {"102", "Import", 220},          {"5", "Update", 88},          {"140", "Update", 88},
               {"141", "Update (Admin)", 88},   {"120", "Unsubscribe", 89},   {"-1", "Unsubscribe", 89},
               {"121", "Unsubscribe (Admin)", 89}, {"-111", "Unknown", 222}, {"abc", "Unknown", 222}};
  for (const TType& t : types) {
    EXPECT_EQ(ErrorTypeText(t.Action), t.Text) << t.Action;
    EXPECT_EQ(ErrorGlyph(t.Action), t.Glyph) << t.Action;
  }
  EXPECT_EQ(PendingGlyph("-1"), 89);
  EXPECT_EQ(PendingGlyph("-3"), 143);
  EXPECT_EQ(PendingGlyph("1"), 90);
  // WasBounce has three states here: empty text stands for null, and true and false are recognised
  // in any of the tested letter cases. Anything else gives -1, no image.
  EXPECT_EQ(RemovalGlyph(""), 20);
  EXPECT_EQ(RemovalGlyph("True"), 92);
  EXPECT_EQ(RemovalGlyph("FALSE"), 89);
  EXPECT_EQ(RemovalGlyph("maybe"), -1);
  // A tag is "~" and a code, optionally followed by "~" and a detail, as in "~107~file.csv". "|"
  // joins tags, and the joined "~101|~105" has its own image, 267, although "~105" alone gives
  // 262.
  struct TTag {
    const char* Info;
    int Glyph;
  } tags[] = {{"~105", 262}, {"~100", 264}, {"~102~x", 264}, {"~103", 264}, {"~118", 264}, {"~108", 266},
              {"~107~file.csv", 263}, {"~101|~105", 267}, {"~116", 265}, {"", -1}};
  for (const TTag& t : tags) EXPECT_EQ(SubscriptionGlyph(t.Info), t.Glyph) << t.Info;
  EXPECT_EQ(SendLogGlyph(false, 1), 22);
  // Image 9 is also what SendLogFilterImage(5) returns, so an SMS row and the SMS filter entry
  // look alike.
  EXPECT_EQ(SendLogGlyph(true, 2), 9);
  EXPECT_EQ(SendLogGlyph(true, 3), 171);
  EXPECT_EQ(SendLogGlyph(true, 4), 145);
  EXPECT_EQ(SendLogGlyph(true, 1), 73);
  // "\r\n" counts as one line break and yields one comma, not two.
  EXPECT_EQ(OneLineText("a\r\nb\nc"), "a, b, c");

  // A single recipient is shown by name alone, several as name and count in brackets. Passing
  // false drops the name, and a count that is no number gives an empty text even when a name is
  // present.
  const QString thousand = QLocale().toString(1234);
  EXPECT_EQ(RecipientsText("1234", "", true), thousand);
  EXPECT_EQ(RecipientsText("1", "ann@x.com", true), "ann@x.com");
  EXPECT_EQ(RecipientsText("1234", "News", true), "News (" + thousand + ")");
  EXPECT_EQ(RecipientsText("1234", "News", false), thousand);
  EXPECT_EQ(RecipientsText("n/a", "News", true), "");

  // The expiry counts whole days and drops the time: 30 March 18:45 plus 3 days gives 2 April. A
  // date text already present is returned unchanged instead of being recalculated.
  const QDateTime date(QDate(2026, 3, 30), QTime(18, 45));
  EXPECT_EQ(VacationExpiryText("0", date, 0), "");
  EXPECT_EQ(VacationExpiryText("", date, 3), DateToShortText(QDateTimeToDateTime(QDate(2026, 4, 2).startOfDay())));
  EXPECT_EQ(VacationExpiryText("5/5/2026", date, 3), "5/5/2026");
  // Variants fold into one basic action: 121 becomes -1 and 141 becomes 5, while -111 stays as it
  // is.
  EXPECT_EQ(ErrorActionGroup(121), -1);
  EXPECT_EQ(ErrorActionGroup(141), 5);
  EXPECT_EQ(ErrorActionGroup(-111), -111);
}

TEST(LogGridRulesTest, StatusTextsTitlesAndLayouts) {
  // The arguments are the page, the total and the number selected. One selected row of one reads
  // as a plain singular total, while two of two still say "Selected", so selecting everything is
  // not what drops the word. An unknown page such as 9 gives an empty text.
  EXPECT_EQ(LogStatusText(lpRemovals, 1024, 0), QLocale().toString(1024) + " Removed Members");
  EXPECT_EQ(LogStatusText(lpErrors, 40, 12), "12 Selected Processing Errors");
  EXPECT_EQ(LogStatusText(lpHistory, 1, 1), "1 History Item");
  EXPECT_EQ(LogStatusText(lpDoubleOpt, 2, 2), "2 Selected Pending Confirmations");
  EXPECT_EQ(LogStatusText(lpSendLog, 0, 0), "0 Messages");
  EXPECT_EQ(LogStatusText(9, 3, 0), "");
  EXPECT_EQ(LogPageTitle(lpHistory), "Mailing List History");
  EXPECT_EQ(LogPageTitle(lpVacation), "On Vacation");
  EXPECT_EQ(LogLayoutName(lpDoubleOpt), "Errors_Optin");
  EXPECT_EQ(LogLayoutName(lpHistory), "Errors_Log");
}

TEST(LogGridRulesTest, TheYearListAndTheMonthSteps) {
  // The list starts at 2000, so 2026 gives 2026 - 2000 + 1 = 27 entries and 1999 gives none.
  EXPECT_TRUE(LogYearList(QDate(1999, 12, 31)).isEmpty());
  EXPECT_EQ(LogYearList(QDate(2000, 6, 1)), QStringList{"2000"});
  EXPECT_EQ(LogYearList(QDate(2026, 12, 17)).size(), 27);
  EXPECT_EQ(LogYearList(QDate(2026, 12, 17)).last(), "2026");
  // The month counts from 0 and the year is an index into a list of the given length, here 2.
  // StepMonth changes both by reference and must leave them alone when it returns false. The calls
  // build on each other: year stays 1 from the first step until January is stepped back to
  // December.
  int month = 11, year = 0;
  EXPECT_TRUE(StepMonth(month, year, 2, true));
  EXPECT_EQ(month, 0);
  EXPECT_EQ(year, 1);
  month = 11;
  EXPECT_FALSE(StepMonth(month, year, 2, true));  // December of the last year
  EXPECT_EQ(month, 11);
  EXPECT_TRUE(StepMonth(month, year, 2, false));
  EXPECT_EQ(month, 10);
  month = 0;
  EXPECT_TRUE(StepMonth(month, year, 2, false));
  EXPECT_EQ(month, 11);
  EXPECT_EQ(year, 0);
  month = 0;
  EXPECT_FALSE(StepMonth(month, year, 2, false));  // January of the first year
  EXPECT_EQ(month, 0);
}

// Visible and Enabled are optionals, because a rule may decide only one of them. Comparing with
// false passes only when false was set; an unset value fails the comparison and is tested with
// has_value() instead.
TEST(LogGridRulesTest, TheHistoryCommandsForEachPageAndRow) {
  auto visible = [](const TLogActionChanges& C, const char* Name) { return C.at(Name).Visible; };
  auto enabled = [](const TLogActionChanges& C, const char* Name) { return C.at(Name).Enabled; };
  TLogActionState s;
  s.Page = lpErrors;
  s.Selected = true;
  s.ErrorAction = -111;
  s.PageTitle = "Errors";
  TLogActionChanges c = LogActionRules(s);
  EXPECT_EQ(visible(c, "actErrorEditAndReprocess"), true);
  EXPECT_EQ(enabled(c, "actErrorEditAndReprocess"), false);
  EXPECT_EQ(visible(c, "actHistoryViewMessage"), true);
  EXPECT_EQ(enabled(c, "actErrorAddToUnsub"), false);
  EXPECT_EQ(visible(c, "actDoubleOptEdit"), false);
  EXPECT_EQ(c.at("actPrintHistory").Caption, "Print Errors...");
  EXPECT_EQ(c.at("actExportHistory").Caption, "Export Errors...");
  EXPECT_FALSE(visible(c, "actHistoryDelete").has_value());
  EXPECT_EQ(enabled(c, "actHistoryDelete"), true);
  // Only the action changes from the first pass, from an unknown message to an unsubscribe by an
  // admin. That enables adding to the unsubscribes and hides the message view.
  s.ErrorAction = 121;
  c = LogActionRules(s);
  EXPECT_EQ(enabled(c, "actErrorAddToUnsub"), true);
  EXPECT_EQ(visible(c, "actHistoryViewMessage"), false);

  // A fresh state for each page keeps flags set for the page before from affecting the result.
  s = TLogActionState{};
  s.Page = lpVacation;
  s.Selected = true;
  c = LogActionRules(s);
  EXPECT_EQ(visible(c, "actVacationLogSetExpiry"), true);
  // Deleting stays disabled on the vacation page even though a row is selected.
  EXPECT_EQ(enabled(c, "actHistoryDelete"), false);
  EXPECT_EQ(visible(c, "actImportVacations"), true);
  EXPECT_EQ(visible(c, "actImportHistory"), false);

  s = TLogActionState{};
  s.Page = lpHistory;
  s.Selected = true;
  s.HistoryView = hvMonth;
  s.CurrentMonth = true;
  s.HistoryMessageID = 3;
  s.HistoryCode = 14005;
  s.HistoryAccess = true;
  s.HasAddress = true;
  c = LogActionRules(s);
  EXPECT_EQ(enabled(c, "actHistoryPreviousMonth"), true);
  // In the current month there is no later one to step to. The command is disabled but its
  // visibility is left undecided.
  EXPECT_EQ(enabled(c, "actHistoryNextMonth"), false);
  EXPECT_FALSE(visible(c, "actHistoryNextMonth").has_value());
  EXPECT_EQ(visible(c, "actHistoryViewMessage"), true);
  EXPECT_EQ(enabled(c, "actHistoryEditEntry"), true);
  EXPECT_EQ(enabled(c, "actHistoryEditMember"), true);
  EXPECT_EQ(visible(c, "actHistoryCopyRecords"), true);
  s.CurrentMonth = false;
  s.HistoryCode = 9001;
  s.HistoryAccess = false;
  c = LogActionRules(s);
  EXPECT_EQ(enabled(c, "actHistoryNextMonth"), true);
  // An entry that may not be edited has its command hidden and disabled as well, so both values
  // are checked.
  EXPECT_EQ(visible(c, "actHistoryEditEntry"), false);
  EXPECT_EQ(enabled(c, "actHistoryEditEntry"), false);
  s.HistoryView = hvAll;
  c = LogActionRules(s);
  // With the whole history shown there is no month to step back from.
  EXPECT_EQ(enabled(c, "actHistoryPreviousMonth"), false);

  s = TLogActionState{};
  s.Page = lpSendLog;
  // Nothing is selected here, so commands that belong to the page stay visible but disabled, while
  // resending is hidden altogether.
  c = LogActionRules(s);
  EXPECT_EQ(visible(c, "actSendLogFindRecipients"), true);
  EXPECT_EQ(enabled(c, "actSendLogFindRecipients"), false);
  EXPECT_EQ(visible(c, "actSendLogResendMessage"), false);
  EXPECT_EQ(visible(c, "actHistoryCopyAddresses"), true);
  EXPECT_EQ(enabled(c, "actHistoryCopyAddresses"), false);
}

}  // namespace
