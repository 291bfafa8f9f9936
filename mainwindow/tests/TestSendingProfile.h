#pragma once

#include <gtest/gtest.h>

#include "gui/messages/testsupport/TextEditHtmlEditor.h"
#include "messages/editor/HtmlEditor.h"
#include "sending/SendingProfiles.h"

namespace qvt::test {

// A test-sender profile as the administrator's, and the QTextEdit editor
// control; the profile's ID.
inline int UseTestProfileAndEditor() {
  TSendingProfile p;
  p.Clear();
  p.SendingMethod = 8;
  p.SenderAddress = TSmtpAddress{"The Club", "club@example.com"};
  EXPECT_TRUE(SendingProfiles().SaveChangesToProfile(p));
  SendingProfiles().AdminProfileID = p.ID;
  SetHtmlEditorFactoryHook([](QWidget* parent) { return new TTextEditHtmlEditor(parent); });
  return p.ID;
}

}  // namespace qvt::test
