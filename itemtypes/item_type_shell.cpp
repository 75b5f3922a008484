#include "itemtypes/item_type_shell.h"

#include <utility>

#include "exchange/clsItem_classes.h"
#include "exchange/per_type_interface.h"
#include "platform/automation/vbconv.h"

namespace quillane {

ItemTypeShell::ItemTypeShell(std::int32_t lItemClassID, FieldMap fields, PropsString props, EventOrder events)
    : fields_(std::move(fields)), props_(props), events_(events) {
  oItem->ItemClassID = lItemClassID;
  // The engine lives exactly as long as this object, so its sink may hold this object's address.
  oItem->Advise([this](std::string_view, DispId id, Arguments args) {
    switch (id) {
      case clsItem::kCommonPacketSpecial: oItem_CommonPacketSpecial(args); break;
      case clsItem::kCommonImportSpecial: oItem_CommonImportSpecial(args); break;
      // The relays hand the same arguments on, so what the caller's sink writes reaches the engine.
      case clsItem::kProgress: RaiseEvent("Progress", kProgress, args); break;
      case clsItem::kDirtyRecord: RaiseEvent("DirtyRecord", kDirtyRecord, args); break;
    }
  });
}

bool ItemTypeShell::Export(std::string& strPropsString, std::string& strXML, std::int32_t lPerCount,
                           std::string& strTimeStamp, std::string& strMaxTimeStamp, std::string& strError) {
  struct PlanOfCall {
    std::optional<ExportPlan>& plan;
    ~PlanOfCall() { plan.reset(); }
  } planOfCall{exportPlan_};
  return oItem->Export(strPropsString, strXML, lPerCount, strTimeStamp, strMaxTimeStamp, strError);
}

std::string ItemTypeShell::RecordElement() const {
  const item_classes::ItemClass* info = item_classes::Find(oItem->ItemClassID);
  return info ? info->typeName : "";
}

bool ItemTypeShell::Import(std::string& strPropsString, std::string strXML, std::string& strError,
                           Variant lSystemType) {
  oItem->HaveInterFace = m_HaveInterFace;
  oItem->FirstPlace = std::exchange(m_bNamePlaces, false) ? 1 : 0;
  return oItem->Import(strPropsString, std::move(strXML), strError, std::move(lSystemType));
}

void ItemTypeShell::oItem_CommonPacketSpecial(Arguments args) {
  const ObjectRef& rs = args[0].object();
  if (!exportPlan_) exportPlan_ = PlanExport(fields_, rs);
  PacketFields(*oItem, fields_, *exportPlan_, rs, *args[1].objectAs<TrzRecord>());
}

void ItemTypeShell::oItem_CommonImportSpecial(Arguments args) {
  // The assignments are appended to the statement in the event's argument itself, which the engine takes
  // back when the event returns and drops when the fields fail.
  if (!args[1].isString()) args[1] = Variant(CStr(args[1]));
  ImportFields(*oItem, fields_, *args[0].objectAs<TrzRecord>(), *args[1].tryAs<std::string>());
}

const DispatchTable& ItemTypeShell::dispatchTable() const {
  // The interfaces differ only in how Export takes its props string and in the order of the events.
  static const DispatchTable byReference = PerTypeDispatchTable<ItemTypeShell>(&ItemTypeShell::Export);
  static const DispatchTable dirtyRecordFirst =
      PerTypeDispatchTable<ItemTypeShell>(&ItemTypeShell::Export, HaveInterFaceSlot::Last, true);
  static const DispatchTable byValue = PerTypeDispatchTable<ItemTypeShell>(&ItemTypeShell::ExportPropsByValue);
  if (props_ == PropsString::ByValue) return byValue;
  return events_ == EventOrder::DirtyRecordFirst ? dirtyRecordFirst : byReference;
}

}  // namespace quillane
