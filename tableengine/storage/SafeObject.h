#pragma once

#include <string>

// Base of the engine's long-lived handle objects (sessions, directories, BLOB
// buffers, cursors, statements): a handle passed in from outside can be
// checked before use.
class TSafeObject {
public:
  // Stamps the object with the handle signature and records it as live.
  TSafeObject();
  // Clears the signature and forgets the object.
  virtual ~TSafeObject();
  TSafeObject(const TSafeObject&) = delete;
  TSafeObject& operator=(const TSafeObject&) = delete;

  // True when object designates a live handle object. Never reads the memory
  // of an object already destroyed: live objects are looked up by address.
  static bool IsValid(const TSafeObject* object);

private:
  std::string fSignature;
};

// The handle signature, the engine's built-in signature text.
extern const char* const kHandleSignature;

// Frees a block from malloc held in a variable and sets the variable to none.
void FreeMemAndNil(void*& block);
