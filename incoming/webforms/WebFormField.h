#pragma once

#include <QString>

// One position of a web-form schema: its default label, the description the
// schema editor and the wizard show, and the value an example message holds.
struct TWebFormField {
  const char* Label;
  const char* Description;
  const char* Example;
};

// The number of positions of a schema's label list.
constexpr int kWebFormFieldCount = 19;

// Positions the wizard and the generator name by their meaning.
enum TWebFormPosition {
  wfpAction = 0, wfpEmail = 1, wfpGroup = 2, wfpFullName = 3, wfpFirstName = 4, wfpLastName = 5,
  wfpCompany = 6, wfpCountry = 11, wfpTitle = 15, wfpSex = 17, wfpLanguage = 18
};

// The constant table of the 19 positions, in position order.
const TWebFormField& WebFormFieldAt(int Position);
