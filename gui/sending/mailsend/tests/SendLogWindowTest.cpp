#include <QPlainTextEdit>
#include <QTest>

#include "gui/sending/mailsend/SendLogWindow.h"
#include "gui/sending/mailsend/dlgSendLog.h"
#include "sending/mailsend/tests/MailSendFixture.h"

namespace {

// The module's live log window over a form, as the delivery windows open it.
using SendLogWindowTest = MailSendFixture;

TEST_F(SendLogWindowTest, TheLiveLogWindowFollowsASendAndStoresItsHeight) {
  QWidget form;
  form.setGeometry(100, 100, 500, 300);
  form.show();
  settings.SendLogDlgHeight = 150;
  ShowSendLog(*module, &form);
  TdlgSendLog* window = SendLogWindowOf(*module);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  EXPECT_EQ(window->objectName(), "dlgSendLog");
  EXPECT_EQ(window->windowTitle(), "Sending Log");
  EXPECT_FALSE(window->isModal());
  auto* memo = window->findChild<QPlainTextEdit*>("Memo");
  ASSERT_NE(memo, nullptr);
  EXPECT_TRUE(memo->isReadOnly());
  EXPECT_EQ(memo->toPlainText(), "Enabling logging...");
  EXPECT_EQ(window->height(), 150);
  EXPECT_EQ(window->width(), form.width());

  UseLog();
  ASSERT_TRUE(SendBy(8, {"a@example.net"}, {}, {"b@example.net"}));
  EXPECT_TRUE(memo->toPlainText().contains("Sending test message"));
  EXPECT_TRUE(memo->toPlainText().contains("SEND OK"));
  for (int i = 0; i < 250; ++i) module->AddToSendLog(QStringLiteral("line %1").arg(i));
  EXPECT_LE(memo->document()->blockCount(), TdlgSendLog::MaxLines);
  EXPECT_TRUE(memo->toPlainText().endsWith("line 249"));

  window->resize(window->width(), 180);
  window->close();
  EXPECT_EQ(storedHeight, 180);
  EXPECT_TRUE(memo->toPlainText().isEmpty());
  module->CloseSendLog();
  EXPECT_EQ(SendLogWindowOf(*module), nullptr);
}

}  // namespace
