/*
 * Checks the texts used when a sending task is printed: the titles built from its display name and
 * the recipients table as HTML. Both tests compare whole strings, so any change of wording or
 * markup shows up here.
 */
#include <gtest/gtest.h>

#include "tasks/SendTaskPrintRules.h"

namespace {

TEST(SendTaskPrintRules, TitlesUseTheNameElseTheSubject) {
  const struct {
    const char *name, *subject, *status, *log;
  } cases[] = {
      {"Spring news", "Hello", "Sending Status for Spring news", "Sending Log for Spring news"},
      {"", "Hello", "Sending Status for Hello", "Sending Log for Hello"},
      {"  ", "Hello", "Sending Status for Hello", "Sending Log for Hello"},
  };
  for (const auto& c : cases) {
    // A name made of blanks counts as no name: "  " with the subject "Hello" gives "Sending Status
    // for Hello".
    const QString display = SendTaskDisplayName(c.name, c.subject);
    EXPECT_EQ(SendingStatusPrintTitle(display), c.status) << c.name;
    EXPECT_EQ(SendingLogPrintTitle(display), c.log) << c.name;
  }
}

TEST(SendTaskPrintRules, TheRecipientsTableEscapesEveryText) {
  // Header cells are escaped in the same way as body cells, quotes included.
  const QString html = RecipientsHtmlTable({"Name", "Email <Address>"},
                                           {{"<b>Ann</b> & Co", "ann@example.com"}, {"Bob \"B\"", "<script>x</script>"}});
  EXPECT_EQ(html,
            "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\"><tr><th>Name</th><th>Email &lt;Address&gt;</th></tr>"
            "<tr><td>&lt;b&gt;Ann&lt;/b&gt; &amp; Co</td><td>ann@example.com</td></tr>"
            "<tr><td>Bob &quot;B&quot;</td><td>&lt;script&gt;x&lt;/script&gt;</td></tr></table>");
  EXPECT_FALSE(html.contains("<script>"));
}

}  // namespace
