/*
 * Lets the import create objects, open its connection and read or run SQL, whatever object stands
 * behind a reference. Each data helper first checks whether the object is exactly the component's
 * own sql::Connection or sql::Recordset and calls it directly. Any other object is reached
 * late-bound, through named members. Failures surface as AutomationError, and InTransaction
 * brackets work between BeginTrans and CommitTrans, rolling back before rethrowing.
 */
#include "exchange/modFunction_connection.h"

#include <typeinfo>

#include "exchange/MParse.h"
#include "exchange/modFunction_errors.h"
#include "platform/automation/factory.h"
#include "platform/automation/vbtext.h"
#include "platform/sql/catalog.h"
#include "platform/sql/connection.h"
#include "platform/sql/first_value.h"
#include "platform/sql/read_session.h"
#include "platform/sql/recordset.h"
#include "platform/xml/output_file.h"

namespace quillane::modFunction {

ObjectRef CreateObjectEx(std::string_view strProgID, std::string_view strServer, bool bRaise) {
  try {
    // A non-empty server is refused inside the try, so it takes the same road as a failed
    // creation. With bRaise, "X" for ProgID "A.B" is rethrown as "X -- A.B"; otherwise the result
    // is nullptr.
    if (!strServer.empty())
      throw AutomationError(462, "Quillane", "The remote server machine does not exist or is unavailable");
    return CreateObject(strProgID);
  } catch (const AutomationError& e) {
    if (bRaise) throw AutomationError(e.number, e.source, e.description + " -- " + std::string(strProgID));
    return nullptr;
  }
}

void OpenConnection(ObjectRef& oConn) {
  // A connection is created only when the reference is empty. Then ConnString is always set from
  // MParse, so a connection the caller supplies still gets the current string.
  if (!oConn) oConn = CreateObjectEx(kConnectionProgID, "", true);
  oConn->Let("ConnString", Variant(MParse::GetConnectString()));
}

void RefuseAccountSetAsOutput(const std::string& strFile) {
  quillane::RefuseAccountSetAsOutput(strFile, sql::DataSourceOf(MParse::GetConnectString()));
}

bool InitProps(std::string_view strPropsString, std::string& strError) {
  try {
    return MParse::ParseProps(strPropsString);
  } catch (const AutomationError& e) {
    // The error is turned into text in strError and false, so parsing the properties never throws
    // to the caller.
    strError = FormatErrInfo(e, "");
    return false;
  }
}

// The component's own recordsets are read directly; the late-bound road (a Field object per value) serves
// whatever class a test puts behind the ProgID. Asked of every field read: the class is final, so its
// type alone tells, without a search of the hierarchy.
sql::Recordset* ownRecordset(const ObjectRef& rs) {
  return ExactlyOf<sql::Recordset>(rs);
}

// The component itself, not a class derived from it: one a test derives answers through its own members.
sql::Connection* ownConnection(const ObjectRef& oConn) {
  return ExactlyOf<sql::Connection>(oConn);
}

Variant FieldValue(const ObjectRef& rs, std::string_view strField) {
  if (sql::Recordset* own = ownRecordset(rs)) return own->Value(strField);
  std::vector<Variant> name{Variant(strField)};
  // On the late-bound road, Fields is read with the name and then its Value property.
  return rs->Invoke("Fields", InvokeKind::Get, name).object()->Get("Value");
}

std::optional<std::size_t> FieldPosition(const ObjectRef& rs, std::string_view strField) {
  sql::Recordset* own = ownRecordset(rs);
  // Only the component's own recordset reports a position; for any other object the caller must
  // read by name.
  return own ? own->FindField(strField) : std::nullopt;
}

Variant FieldValueAt(const ObjectRef& rs, std::size_t position) {
  if (sql::Recordset* own = ownRecordset(rs)) return own->Value(position);
  std::vector<Variant> index{Variant(static_cast<std::int32_t>(position))};
  return rs->Invoke("Fields", InvokeKind::Get, index).object()->Get("Value");
}

ObjectRef GetAnyRecordSet(const ObjectRef& oConn, std::string_view strSQL) {
  if (sql::Connection* own = ownConnection(oConn)) return own->Query(strSQL);
  std::vector<Variant> args{Variant(strSQL)};
  return oConn->Call("GetAnyRecordSet", args).object();
}

std::optional<Variant> FirstKnownValue(const ObjectRef& oConn, std::string_view strSQL, const std::string& skeleton,
                                       std::span<const sql::Token> literals, std::string_view strField) {
  std::optional<Variant> first;
  // The component itself is told by its type alone; a class derived from it is searched for.
  sql::Connection* own = ownConnection(oConn);
  if (!own) own = dynamic_cast<sql::Connection*>(oConn.get());
  // RunKnownFirstValue answers from the database directly when it returns true. Otherwise strSQL
  // is run and strField of its first row is read, or nullopt comes back when there are no rows.
  if (own && sql::RunKnownFirstValue(own->database(), skeleton, literals, strField, first)) return first;
  ObjectRef rs = GetAnyRecordSet(oConn, strSQL);
  if (IsEOF(rs)) return std::nullopt;
  return FieldValue(rs, strField);
}

bool HasColumn(const ObjectRef& oConn, std::string_view strSQL, std::string_view strTable, std::string_view strColumn) {
  sql::Connection* own = ownConnection(oConn);
  // Without the own connection, the column counts as present when strSQL yields a row. With it,
  // the catalogue is asked and strSQL goes unused.
  if (!own) return !IsEOF(GetAnyRecordSet(oConn, strSQL));
  return sql::CatalogueListsColumn(own->database(), strTable, strColumn);
}

void ExecuteSQL(const ObjectRef& oConn, std::string_view strSQL) {
  if (sql::Connection* own = ownConnection(oConn)) return own->Run(strSQL);
  std::vector<Variant> args{Variant(strSQL)};
  oConn->Call("Execute", args);
}

bool IsEOF(const ObjectRef& rs) {
  if (sql::Recordset* own = ownRecordset(rs)) return own->Eof();
  return CBool(rs->Get("EOF"));
}

void MoveNext(const ObjectRef& rs) {
  if (sql::Recordset* own = ownRecordset(rs)) return own->MoveNext();
  CallMember(rs, "MoveNext");
}

void HoldReads(const ObjectRef& oConn) {
  // Unlike the helpers above, this uses dynamic_cast, so derived connections are held too; any
  // other object is left as it is.
  if (auto* own = dynamic_cast<sql::Connection*>(oConn.get())) {
    own->ForbidWrites();
    own->HoldReads();
  }
}

void OpenForPropsCheck(const ObjectRef& oConn) {
  // Inside an active read session, reads are held rather than a fresh read opened.
  if (sql::ReadSession::Active()) return HoldReads(oConn);
  if (auto* own = dynamic_cast<sql::Connection*>(oConn.get())) own->OpenToRead();
}

void CallMember(const ObjectRef& object, std::string_view strMember) {
  std::vector<Variant> none;
  object->Call(strMember, none);
}

void CallMemberQuietly(const ObjectRef& object, std::string_view strMember) noexcept {
  if (!object) return;
  try {
    CallMember(object, strMember);
  } catch (const AutomationError&) {
    // Swallowed on purpose: see the header.
  }
}

void InTransaction(const ObjectRef& oConn, const std::function<void()>& work) {
  CallMember(oConn, "BeginTrans");
  try {
    work();
    CallMember(oConn, "CommitTrans");
  } catch (const AutomationError&) {
    // Rolling back quietly keeps a failing rollback from replacing the original error, which is
    // then rethrown.
    CallMemberQuietly(oConn, "RollbackTrans");
    throw;
  }
}

}  // namespace quillane::modFunction
