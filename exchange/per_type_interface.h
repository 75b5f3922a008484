// The interface every per-type class offers the facade and its other callers, item types and standalone
// types alike: the two operations, the options and the count of failed records, with their dispatch
// ids, and its events Progress and DirtyRecord.
#pragma once

#include <cstdint>
#include <string>

#include "platform/automation/object.h"

namespace quillane {

// What a per-type class of this library offers the facade besides its members, for a page a caller
// hands over. A class from elsewhere need not offer it.
class PageImporter {
 public:
  virtual ~PageImporter() = default;
  // The record element its Import reads, which the Root of a page of its type names.
  virtual std::string RecordElement() const = 0;
  // The next Import is of the caller's own document: each failed record's line names the record's place
  // in it. A batch of a file, or a part of one, would give places that are not the file's.
  virtual void NamePlacesInNextImport() = 0;
};

// The events of the per-type classes' event interface.
inline constexpr DispId kProgressEventId = 1;
inline constexpr DispId kDirtyRecordEventId = 2;

// Progress(lCur, lTotal, bCancel by reference) and DirtyRecord(ItemClassID, Counts, ContentStr, all by
// reference), under the ids the class gives them, in the order of its event interface.
template <class T>
void DeclareCommonEvents(DispatchBuilder<T>& members, DispId progress, DispId dirtyRecord,
                         bool dirtyRecordFirst = false) {
  auto declareProgress = [&] {
    members.template event<std::int32_t, std::int32_t, bool&>("Progress", progress, Args("lCur", "lTotal", "bCancel"));
  };
  if (!dirtyRecordFirst) declareProgress();
  members.template event<std::int32_t&, std::int32_t&, std::string&>("DirtyRecord", dirtyRecord,
                                                                      Args("ItemClassID", "Counts", "ContentStr"));
  if (dirtyRecordFirst) declareProgress();
}

// Where HaveInterFace stands among the members: last (id 8), or third (id 3, right after Import, the
// options and ErrorCount one id further on) as the stock places' interface has it.
enum class HaveInterFaceSlot { Last, Third };

// The member that tells what the last Import did with its records, apart from the others' ids.
inline constexpr DispId kImportCountsDispId = 40;
// The member of the facade and of clsDataKey that tells the records their last export wrote.
inline constexpr DispId kExportedRecordsDispId = 41;

// The members of class T, which declares them with these signatures:
//   bool Export(std::string& strPropsString, std::string& strXML, std::int32_t lPerCount,
//               std::string& strTimeStamp, std::string& strMaxTimeStamp, std::string& strError);
//   bool Import(std::string& strPropsString, std::string strXML, std::string& strError, Variant lSystemType);
//   void setFilter(std::string), setCheckByUUID(bool), setAddNewOnly(bool), setbProgress(bool),
//        setHaveInterFace(bool); std::int32_t ErrorCount() const;
//   std::shared_ptr<TrzRecord> ImportCounts() const (modFunction::ImportCounts::ToRecord).
// export_ may name another member for Export (one that takes strPropsString by value); dirtyRecordFirst
// declares DirtyRecord before Progress in the event interface.
template <class T, class ExportMember = decltype(&T::Export)>
DispatchTable PerTypeDispatchTable(ExportMember export_ = &T::Export,
                                  HaveInterFaceSlot slot = HaveInterFaceSlot::Last, bool dirtyRecordFirst = false) {
  const bool third = slot == HaveInterFaceSlot::Third;
  const DispId shift = third ? 1 : 0;
  DispatchBuilder<T> members;
  members
      .method("Export", 1, export_,
              Args("strPropsString", "strXML", "lPerCount", "strTimeStamp", "strMaxTimeStamp", "strError"),
              {Variant(std::int32_t{100}), Variant(""), Variant(""), Variant("")})
      .method("Import", 2, &T::Import, Args("strPropsString", "strXML", "strError", "lSystemType"),
              {Variant(std::int16_t{1})});
  if (third) members.let("HaveInterFace", 3, &T::setHaveInterFace);
  members.let("Filter", 3 + shift, &T::setFilter)
      .let("CheckByUUID", 4 + shift, &T::setCheckByUUID)
      .let("AddNewOnly", 5 + shift, &T::setAddNewOnly)
      .let("bProgress", 6 + shift, &T::setbProgress)
      .get("ErrorCount", 7 + shift, &T::ErrorCount);
  if (!third) members.let("HaveInterFace", 8, &T::setHaveInterFace);
  members.get("ImportCounts", kImportCountsDispId, &T::ImportCounts).returns("TrzRecord");
  DeclareCommonEvents(members, kProgressEventId, kDirtyRecordEventId, dirtyRecordFirst);
  return members.build();
}

}  // namespace quillane
