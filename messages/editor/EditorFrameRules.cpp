/*
 * Makes the editor frame's small decisions and one text conversion from the arguments alone; no
 * state is kept between calls.
 */
#include "messages/editor/EditorFrameRules.h"

bool MessageModifiedAfter(bool Value, bool HTMLMode, bool ControlCreated, bool IgnoreWindowRunning, bool Current) {
  if (!Value || !HTMLMode || (ControlCreated && !IgnoreWindowRunning)) return Value;
  return Current;
}

THostActionVisibility HostActionVisibility(bool HasPreview, bool HasSend, bool HasClose, bool ReadOnly) {
  THostActionVisibility v;
  v.Preview = HasPreview;
  v.SendHeader = v.SendScheduled = v.SendTestBatch = HasSend;
  // The non-batch test stands in when the host cannot send, so the two test actions never show
  // together.
  v.SendTestNonBatch = !v.SendTestBatch && !ReadOnly;
  v.SaveChanges = HasClose;
  return v;
}

bool SendsCustomPlainText(int SendingMethod) { return SendingMethod >= 4 && SendingMethod <= 7; }

QString PlainTextToHtmlBody(const QString& Text) {
  QString text = Text;
  // All line ends become "\n" first, because the split below finds paragraphs by two in a row.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
  QString body;
  for (const QString& paragraph : text.split(QStringLiteral("\n\n"))) {
    // Escaping runs before the br tags go in, or they would be escaped too.
    body += QStringLiteral("<p>") + paragraph.toHtmlEscaped().replace('\n', QLatin1String("<br>")) +
            QStringLiteral("</p>");
  }
  return QStringLiteral("<html><body>") + body + QStringLiteral("</body></html>");
}
