#pragma once

#include <string>

class TDataQuery;
class TExpToken;
class TExpressionParser;

// What the expression parser and verifier need of the SQL layer, which
// implements it for the parsers and verifiers of its statements. A cursor's
// filter has none: it then takes no parameters, sub-queries or source tables.
class TExpSqlServices {
public:
  virtual ~TExpSqlServices() = default;

  // Appends a "?" token to the statement handle's parameter list (a
  // reference; the expression tree keeps owning the token).
  virtual void AddParameter(TExpToken* token) = 0;

  // Makes the statement object of an IN ( SELECT ... ) sub-query as a child
  // of parent, flagged as a sub-query with nesting mode 2, and appends it to
  // parent's sub-queries; parent owns it from then on.
  virtual TDataQuery* CreateSubQuery(TDataQuery* parent) = 0;

  // Parses the SELECT statement at the parser's current token into subQuery
  // and leaves the first token after it current; returns the statement's
  // source text. Raises the engine error on a syntax error.
  virtual std::string ParseSubQuery(TDataQuery* subQuery, TDataQuery* parent,
                                    TExpressionParser& parser) = 0;

  // Makes a source table of statement for the named table (folder part and
  // extension handled by the SQL layer), appends it to the statement's
  // source tables and returns it; the statement owns it.
  virtual void* AddSourceTable(TDataQuery* statement, const std::string& tableName) = 0;
};
