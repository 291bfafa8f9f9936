#pragma once

#include <QString>

#include "memberdb/MemberPropertyNumbers.h"

// The member properties of the member panel and the member window, by
// number: 45 rows of name and kind. The number is what every property
// access and the All Fields grid's row objects use.

enum TMemberPropertyKind : unsigned char {
  mpkText = 0,      // editable text
  mpkReadOnly = 1,  // read-only text
  mpkDate = 2,
  mpkNumber = 3,
  mpkBoolean = 4,
};

struct TMemberPropery {
  const char* Name;
  TMemberPropertyKind Kind;
};

// The rows the panel's grid is built with (properties 0 to 37).
constexpr int kPanelPropertyRows = 38;

// The table; index = property number.
extern const TMemberPropery MemberPropertyList[kMemberPropertyCount];

// The property's name and kind. REQUIRES: 0 <= N < kMemberPropertyCount.
QString MemberPropertyName(int N);
TMemberPropertyKind MemberPropertyKind(int N);
// The numbers whose text access is refused: 19, 28, 31, 35 to 40.
bool IsTextAccessRefused(int N);
// The grid cell of a property may be edited in place: not read-only, not
// Boolean, not the star status.
bool IsInPlaceEditable(int N);

// The star status shown for 0 to 3 ("None", "Star", "Double Star", "Super
// Star"); the one after Text in the cycle of the grid's editor.
QString StarStatusName(int Level);
int StarStatusOfName(const QString& Text);
