// The type library through the C interface: each class's description as C structures, made once from
// its dispatch table on first request and kept while the library is loaded.
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "platform/automation/vbconv.h"
#include "platform/automation/vbtext.h"
#include "registration/c_guard.h"
#include "registration/c_object_creation.h"
#include "registration/type_library.h"

namespace quillane::capi {
namespace {

using registration::PublicClass;

// Points into the class's dispatch table (which lives as long as the library) and holds what the
// table does not: the ProgID and the defaults as text.
class ClassView {
 public:
  explicit ClassView(const PublicClass& cls) : progID_(registration::ProgIDOf(cls)) {
    const DispatchTable& table = registration::DescriptionOf(cls);
    for (const Member& m : table.members())
      members_.push_back(quillane_member_info{m.name.c_str(), m.id, static_cast<quillane_member_kind>(m.kind),
                                              nullptr, 0, m.signature.result.c_str()});
    for (const Event& e : table.events())
      events_.push_back(quillane_event_info{e.name.c_str(), e.id, nullptr, 0});
    // The parameter arrays are filled only now: members_ and events_ no longer move.
    for (std::size_t i = 0; i < members_.size(); ++i)
      point(members_[i].parameters, members_[i].parameter_count, table.members()[i].signature.parameters);
    for (std::size_t i = 0; i < events_.size(); ++i)
      point(events_[i].parameters, events_[i].parameter_count, table.events()[i].parameters);
    info_ = quillane_class_info{progID_.c_str(),         cls.name.data(),  cls.classId.data(),
                                cls.dispatchInterface.data(), cls.eventInterface.data(), members_.data(),
                                members_.size(),         events_.data(),   events_.size()};
  }
  const quillane_class_info& info() const { return info_; }

 private:
  void point(const quillane_parameter_info*& array, std::size_t& count, const std::vector<Parameter>& parameters) {
    std::vector<quillane_parameter_info>& infos = parameters_.emplace_back();
    for (const Parameter& p : parameters) {
      quillane_parameter_info info{p.name.c_str(), p.type.c_str(), p.byRef, p.defaultValue.has_value(), nullptr,
                                   QUILLANE_VT_EMPTY};
      if (p.defaultValue) {
        info.default_text = defaults_.emplace_back(CStr(*p.defaultValue)).c_str();
        info.default_type = static_cast<quillane_vartype>(p.defaultValue->type());
      }
      infos.push_back(info);
    }
    array = infos.data();
    count = infos.size();
  }

  std::string progID_;
  std::deque<std::string> defaults_;
  std::deque<std::vector<quillane_parameter_info>> parameters_;
  std::vector<quillane_member_info> members_;
  std::vector<quillane_event_info> events_;
  quillane_class_info info_{};
};

const quillane_class_info& Describe(const char* progID) {
  static std::mutex mutex;
  static auto* views = new std::map<std::string, std::unique_ptr<ClassView>, NoCaseLess>;
  const PublicClass* cls = registration::FindByProgID(progID);
  if (!cls || !registration::IsBuilt(*cls)) RefuseProgID(progID);
  std::lock_guard lock(mutex);
  std::unique_ptr<ClassView>& view = (*views)[std::string(cls->name)];
  if (!view) view = std::make_unique<ClassView>(*cls);
  return view->info();
}

struct ProgIDList {
  ProgIDList() {
    for (const PublicClass& cls : registration::PublicClasses())
      if (registration::IsBuilt(cls)) ids.push_back(registration::ProgIDOf(cls));
    for (const std::string& id : ids) texts.push_back(id.c_str());
  }
  std::vector<std::string> ids;
  std::vector<const char*> texts;
};

}  // namespace
}  // namespace quillane::capi

using namespace quillane;
using namespace quillane::capi;

extern "C" {

quillane_result quillane_public_classes(const char* const** prog_ids, size_t* count) {
  return Guarded([&] {
    const char* const*& ids = Required(prog_ids);
    size_t& n = Required(count);
    // Never destroyed: a caller may read the list from its own static destructors.
    static const ProgIDList* list = new ProgIDList;
    ids = list->texts.data();
    n = list->texts.size();
    return QUILLANE_S_OK;
  });
}

quillane_result quillane_describe_class(const char* prog_id, const quillane_class_info** info) {
  return Guarded([&] {
    const quillane_class_info*& out = Required(info);
    out = nullptr;
    out = &Describe(&Required(prog_id));
    return QUILLANE_S_OK;
  });
}

}  // extern "C"
