/*
 * Turns one tokenized SQL Server statement into SQLite text by passes that edit the token vector
 * in place. RewriteStatement runs the token-only passes in a fixed order: reject variables, add
 * INTO, move TOP to LIMIT, then rename functions. It applies the catalog-driven passes and
 * RewritePlus only to SELECT, INSERT, UPDATE and DELETE. RewriteCondition wraps an IF condition in
 * a CASE query and runs a subset of those passes. CREATE TABLE and ALTER TABLE ... ADD go through
 * RewriteTableChange instead, which returns the statements to run in order along with the
 * row-version columns found. Anything that cannot be carried over raises a ProviderError or a
 * syntax error at the offending token.
 */
#include "platform/sql/rewriter.h"

#include "platform/sql/column_types.h"
#include "platform/sql/errors.h"
#include "platform/sql/expression.h"
#include "platform/sql/like_bounds.h"
#include "platform/sql/operand_types.h"
#include "platform/sql/text_compare.h"

namespace quillane::sql {
namespace {

using Tokens = std::vector<Token>;

// The caller passes the subject of the sentence, such as "Adding an IDENTITY column".
[[noreturn]] void unsupported(const std::string& what) {
  throw ProviderError(OleDbError::ErrorsInCommand, what + " is not supported by the SQLite engine.");
}

// An at equal to the size appends the tokens at the end.
void insertAt(Tokens& t, std::size_t at, const Tokens& what) {
  t.insert(t.begin() + static_cast<std::ptrdiff_t>(at), what.begin(), what.end());
}

void rejectVariables(const Tokens& t) {
  for (const Token& tok : t)
    if (tok.kind == TokenKind::Variable) unsupported("The variable " + tok.text);
}

void addInsertInto(Tokens& t) {
  // Only a second token other than INTO triggers the insert, so "INSERT t VALUES (1)" becomes
  // "INSERT INTO t VALUES (1)".
  if (t.size() > 1 && t[0].is("INSERT") && !t[1].is("INTO")) insertAt(t, 1, {Token{TokenKind::Word, "INTO", true}});
}

// Where the SELECT at `select` ends: the ")" that closes its level, a UNION of its level, or the end.
std::size_t selectEnd(const Tokens& t, std::size_t select) {
  // depth counts parentheses opened after the SELECT, so a subquery's own ")" or UNION does not
  // end this SELECT. For "(SELECT TOP 1 a FROM t) x", the end is the ")".
  int depth = 0;
  for (std::size_t k = select + 1; k < t.size(); ++k) {
    if (t[k].isSymbol("(")) {
      ++depth;
    } else if (t[k].isSymbol(")")) {
      if (depth == 0) return k;
      --depth;
    } else if (depth == 0 && (t[k].is("UNION") || t[k].is("EXCEPT") || t[k].is("INTERSECT"))) {
      return k;
    }
  }
  return t.size();
}

// SELECT [ALL | DISTINCT] TOP n | TOP (n): the count moves to a LIMIT at the end of that SELECT.
void moveTopToLimit(Tokens& t) {
  // Every SELECT is visited, nested ones included, so each gets its own LIMIT.
  for (std::size_t k = 0; k < t.size(); ++k) {
    if (!t[k].is("SELECT")) continue;
    std::size_t top = k + 1;
    if (top < t.size() && (t[top].is("ALL") || t[top].is("DISTINCT"))) ++top;
    if (top >= t.size() || !t[top].is("TOP")) continue;
    std::size_t countEnd;
    if (top + 1 < t.size() && t[top + 1].kind == TokenKind::Number)
      countEnd = top + 2;
    else if (top + 1 < t.size() && t[top + 1].isSymbol("("))
      countEnd = MatchingParen(t, top + 1) + 1;
    else
      SyntaxErrorNear(&t[top]);
    // A countEnd past the end means the parenthesis after TOP was not closed.
    if (countEnd > t.size()) SyntaxErrorNear(&t[top]);
    if (countEnd < t.size() && (t[countEnd].is("PERCENT") || t[countEnd].is("WITH")))
      unsupported("TOP ... " + t[countEnd].text);
    // For "SELECT TOP 5 a FROM t", limit becomes "LIMIT 5", and "TOP (n)" keeps its parentheses as
    // "LIMIT (n)".
    Tokens limit{Token{TokenKind::Word, "LIMIT", true}};
    limit.insert(limit.end(), t.begin() + static_cast<std::ptrdiff_t>(top + 1),
                 t.begin() + static_cast<std::ptrdiff_t>(countEnd));
    limit[1].spaceBefore = true;
    // The LIMIT is inserted before TOP is erased: the insertion point lies after countEnd, so top
    // and countEnd still point at the same tokens for the erase.
    insertAt(t, selectEnd(t, k), limit);
    t.erase(t.begin() + static_cast<std::ptrdiff_t>(top), t.begin() + static_cast<std::ptrdiff_t>(countEnd));
  }
}

void rewriteFunctions(Tokens& t) {
  for (std::size_t k = 0; k + 1 < t.size(); ++k) {
    // A name counts as a call only when "(" follows it directly.
    if (!t[k + 1].isSymbol("(")) continue;
    if (t[k].is("IsNull")) {
      t[k].text = "ifnull";
    } else if (t[k].is("object_id")) {
      // The call must be exactly four tokens: object_id, (, a string, ). Index k+3 is checked
      // before it is read.
      if (k + 3 >= t.size() || t[k + 2].kind != TokenKind::String || !t[k + 3].isSymbol(")"))
        unsupported("object_id of anything but a name in quotes");
      Tokens lookup = Lex("(SELECT id FROM sysobjects WHERE name = " + QuoteText(t[k + 2].text) + ")");
      // The subquery takes over the spacing of the name it replaces.
      lookup.front().spaceBefore = t[k].spaceBefore;
      t.erase(t.begin() + static_cast<std::ptrdiff_t>(k), t.begin() + static_cast<std::ptrdiff_t>(k + 4));
      insertAt(t, k, lookup);
    }
  }
}

bool isDml(const Tokens& t) {
  return !t.empty() && (t[0].is("SELECT") || t[0].is("INSERT") || t[0].is("UPDATE") || t[0].is("DELETE"));
}

// ---- CREATE TABLE and ALTER TABLE ... ADD ----

bool isConstraint(const Token& t) {
  // The words that begin a table constraint rather than a column definition.
  return t.is("CONSTRAINT") || t.is("PRIMARY") || t.is("UNIQUE") || t.is("CHECK") || t.is("FOREIGN");
}

// IDENTITY[(seed, 1)] of an int column: ids that the database hands out and never hands out again,
// also after the row that had one is deleted. On SQLite that is an AUTOINCREMENT key, so the column
// becomes the table's key; a seed is set in sqlite_sequence after the CREATE (which createTable puts
// first).
void identityColumn(Tokens& def, TableChange& change) {
  // The search starts at token 2, since token 0 is the column name and token 1 its type.
  std::size_t at = 2;
  while (at < def.size() && !def[at].is("IDENTITY")) ++at;
  if (at == def.size()) return;
  if (change.addsColumns) unsupported("Adding an IDENTITY column");
  if (!def[1].is("int") && !def[1].is("integer")) unsupported("IDENTITY of a " + def[1].text + " column");
  std::size_t end = at + 1;
  std::string seed = "1";
  if (end < def.size() && def[end].isSymbol("(")) {
    end = MatchingParen(def, end) + 1;
    // "(seed, 1)" is five tokens after IDENTITY, so the closing parenthesis must sit at at + 5.
    // For IDENTITY(100, 1), the seed is 100.
    if (end != at + 6 || def[at + 2].kind != TokenKind::Number || !def[at + 3].isSymbol(",") ||
        def[at + 4].kind != TokenKind::Number)
      SyntaxErrorNear(&def[at]);
    if (def[at + 4].text != "1") unsupported("An IDENTITY increment other than 1");
    seed = def[at + 2].text;
  }
  def.erase(def.begin() + static_cast<std::ptrdiff_t>(at), def.begin() + static_cast<std::ptrdiff_t>(end));
  // A PRIMARY KEY already on the column is dropped, because the appended "PRIMARY KEY
  // AUTOINCREMENT" replaces it.
  for (std::size_t k = 2; k + 1 < def.size(); ++k) {
    if (def[k].is("PRIMARY") && def[k + 1].is("KEY")) {
      std::size_t keyEnd = k + 2;
      if (keyEnd < def.size() && (def[keyEnd].is("CLUSTERED") || def[keyEnd].is("NONCLUSTERED"))) ++keyEnd;
      def.erase(def.begin() + static_cast<std::ptrdiff_t>(k), def.begin() + static_cast<std::ptrdiff_t>(keyEnd));
      break;
    }
  }
  // SQLite accepts AUTOINCREMENT only on an INTEGER PRIMARY KEY column.
  def[1].text = "INTEGER";
  for (const char* word : {"PRIMARY", "KEY", "AUTOINCREMENT"}) def.push_back(Token{TokenKind::Word, word, true});
  if (seed != "1")
    change.statements.push_back("INSERT INTO sqlite_sequence (name, seq) VALUES (" + QuoteText(change.table) + ", " +
                               std::to_string(std::stoll(seed) - 1) + ")");
}

// One column definition: "name type[(size)] constraints...". Text types compare without regard to
// case; "(max)", which SQLite does not read, is declared as "(-1)", the size that stands for no limit.
Tokens columnDefinition(Tokens def, TableChange& change) {
  // A definition needs at least a name and a type. createTable routes table constraints elsewhere,
  // so this check rejects them in ALTER TABLE ... ADD.
  if (def.size() < 2 || isConstraint(def[0])) unsupported("A table constraint here");
  identityColumn(def, change);
  ColumnType type = ColumnTypeOf(def[1].text);
  std::size_t afterType = 2;
  if (afterType < def.size() && def[afterType].isSymbol("(")) {
    std::size_t close = MatchingParen(def, afterType);
    if (close == def.size()) SyntaxErrorNear(&def[afterType]);
    // "(max)" is the three tokens "(", max, ")"; they become "(", "-", "1", ")", so the
    // parenthesis now closes one token later.
    if (close == afterType + 2 && def[afterType + 1].is("max")) {
      def[afterType + 1] = Token{TokenKind::Symbol, "-"};
      def.insert(def.begin() + static_cast<std::ptrdiff_t>(afterType + 2), Token{TokenKind::Number, "1"});
      close = afterType + 3;
    }
    afterType = close + 1;
  }
  bool collated = false;
  // A COLLATE anywhere in the definition keeps the column's own collation.
  for (const Token& t : def) collated = collated || t.is("COLLATE");
  if (type.isText && !collated)
    insertAt(def, afterType, {Token{TokenKind::Word, "COLLATE", true}, Token{TokenKind::Word, "NOCASE", true}});
  if (type.isRowVersion) change.rowVersionColumns.push_back(def[0].text);
  return def;
}

TableChange createTable(const Tokens& t) {
  // CREATE TABLE name ( definitions ) ...
  if (t.size() < 5 || !t[3].isSymbol("(")) SyntaxErrorNear(&t.back());
  TableChange change{t[2].text, {}, {}, false};
  std::size_t close = MatchingParen(t, 3);
  if (close == t.size()) SyntaxErrorNear(&t.back());
  Tokens out(t.begin(), t.begin() + 4);
  bool firstPart = true;
  for (Tokens& part : SplitAtCommas(t, 4, close)) {
    // The parts are split at top-level commas and joined again with commas, and table constraints
    // pass through unchanged.
    if (!firstPart) out.push_back(Token{TokenKind::Symbol, ","});
    firstPart = false;
    Tokens def = !part.empty() && isConstraint(part[0]) ? part : columnDefinition(part, change);
    out.insert(out.end(), def.begin(), def.end());
  }
  out.insert(out.end(), t.begin() + static_cast<std::ptrdiff_t>(close), t.end());
  // The CREATE goes first, ahead of any sqlite_sequence INSERT that identityColumn queued, so that
  // INSERT runs after the table exists.
  change.statements.insert(change.statements.begin(), Render(out));
  return change;
}

TableChange alterTableAdd(const Tokens& t) {
  // ALTER TABLE name ADD definition [, definition ...]: SQLite adds one column per statement.
  TableChange change{t[2].text, {}, {}, true};
  Tokens head(t.begin(), t.begin() + 3);
  head.push_back(Token{TokenKind::Word, "ADD", true});
  head.push_back(Token{TokenKind::Word, "COLUMN", true});
  // Each part becomes its own "ALTER TABLE t ADD COLUMN ..." statement, so "ALTER TABLE t ADD a
  // int, b text" yields two statements.
  for (Tokens& part : SplitAtCommas(t, 4, t.size())) {
    if (part.empty()) SyntaxErrorNear(&t.back());
    // The definition follows the COLUMN token, so its first token needs a space before it.
    part.front().spaceBefore = true;
    Tokens statement = head;
    Tokens def = columnDefinition(part, change);
    statement.insert(statement.end(), def.begin(), def.end());
    change.statements.push_back(Render(statement));
  }
  return change;
}

}  // namespace

std::string RewriteStatement(std::span<const Token> tokens, ColumnCatalog& catalog, std::vector<PlainWrite>* plainWrites) {
  Tokens t(tokens.begin(), tokens.end());
  rejectVariables(t);
  addInsertInto(t);
  moveTopToLimit(t);
  rewriteFunctions(t);
  // Other statements get only the token passes above; the catalog passes and the + rewrite run
  // only for SELECT, INSERT, UPDATE and DELETE.
  if (!isDml(t)) return Render(t);
  ConvertMixedOperands(t, catalog);
  CollateTexts(t, catalog);
  BoundLikes(t, catalog);
  WrapColumnWrites(t, catalog, plainWrites);
  return Render(RewritePlus(t));
}

std::string RewriteCondition(std::span<const Token> condition, ColumnCatalog& catalog) {
  // Wrapped as "SELECT CASE WHEN cond THEN 1 ELSE 0 END", the condition becomes a query the engine
  // answers with 1 or 0, and a subquery's TOP inside it still gets its LIMIT.
  Tokens t = Lex("SELECT CASE WHEN");
  t.insert(t.end(), condition.begin(), condition.end());
  Tokens tail = Lex(" THEN 1 ELSE 0 END");
  t.insert(t.end(), tail.begin(), tail.end());
  rejectVariables(t);
  moveTopToLimit(t);
  rewriteFunctions(t);
  CollateTexts(t, catalog);
  BoundLikes(t, catalog);
  return Render(RewritePlus(t));
}

bool IsTableChange(std::span<const Token> t) {
  // True for "CREATE TABLE ..." and "ALTER TABLE t ADD ...", but false for "ALTER TABLE t DROP
  // ...".
  if (t.size() < 4 || !t[1].is("TABLE")) return false;
  return t[0].is("CREATE") || (t[0].is("ALTER") && t[3].is("ADD"));
}

// Expects IsTableChange to hold; the first word alone picks CREATE or ALTER.
TableChange RewriteTableChange(std::span<const Token> tokens) {
  Tokens t(tokens.begin(), tokens.end());
  rejectVariables(t);
  return t[0].is("CREATE") ? createTable(t) : alterTableAdd(t);
}

}  // namespace quillane::sql
