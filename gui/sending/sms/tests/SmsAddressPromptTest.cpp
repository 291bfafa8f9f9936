#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QTimer>

#include "gui/sending/sms/SmsAddressPrompt.h"

namespace {

TEST(SmsTextTest, PromptSmsAddressAsksForTheNumberAndParsesTheAnswer) {
  QStringList seen;
  const auto answer = [&](const QString& Text, bool Accept) {
    QTimer::singleShot(100, [&seen, Text, Accept] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QInputDialog*>(w); d && d->isVisible()) {
          seen << d->windowTitle() << d->labelText() << d->textValue();
          d->setTextValue(Text);
          Accept ? d->accept() : d->reject();
        }
    });
  };
  TSmsAddress a{"Jo", "021 555"};
  answer("Ann <+64 21 777>", true);
  ASSERT_TRUE(PromptSmsAddress("Specify a mobile number for your test message:", a));
  EXPECT_EQ(seen, QStringList({"Specify Phone Number", "Specify a mobile number for your test message:",
                               "Jo <021 555>"}));
  EXPECT_EQ(a.Name, "Ann");
  EXPECT_EQ(a.Number, "+64 21 777");
  answer("   ", true);
  EXPECT_FALSE(PromptSmsAddress("Number:", a));
  answer("021 999", false);
  EXPECT_FALSE(PromptSmsAddress("Number:", a));
  EXPECT_EQ(a.Number, "+64 21 777");
}

}  // namespace
