#include "platform/automation/object.h"

#include <algorithm>
#include <stdexcept>

#include "platform/automation/vbtext.h"

namespace quillane {

void DispatchTable::add(Member member) { members_.push_back(std::move(member)); }

void DispatchTable::addEvent(Event event) { events_.push_back(std::move(event)); }

const Event* DispatchTable::findEvent(DispId id) const {
  for (const Event& e : events_)
    if (e.id == id) return &e;
  return nullptr;
}

const Member* DispatchTable::find(std::string_view name, InvokeKind kind) const {
  for (const Member& m : members_)
    if (m.kind == kind && SameText(m.name, name)) return &m;
  return nullptr;
}

const Member* DispatchTable::find(DispId id, InvokeKind kind) const {
  for (const Member& m : members_)
    if (m.kind == kind && m.id == id) return &m;
  return nullptr;
}

std::optional<DispId> DispatchTable::idOf(std::string_view name) const {
  for (const Member& m : members_)
    if (SameText(m.name, name)) return m.id;
  return std::nullopt;
}

const DispatchTable& AutomationObject::dispatchTable() const {
  static const DispatchTable none;
  return none;
}

Variant AutomationObject::Invoke(std::string_view name, InvokeKind kind, Arguments args) {
  const Member* m = dispatchTable().find(name, kind);
  if (!m) throw vbError(VbError::MemberNotSupported);
  // Keep the object alive for the whole call, even when the call releases the caller's last reference.
  auto self = weak_from_this().lock();
  return m->invoke(*this, args);
}

Variant AutomationObject::Invoke(DispId id, InvokeKind kind, Arguments args) {
  const Member* m = dispatchTable().find(id, kind);
  if (!m) throw vbError(VbError::MemberNotSupported);
  auto self = weak_from_this().lock();
  return m->invoke(*this, args);
}

Variant AutomationObject::Get(std::string_view name) { return Invoke(name, InvokeKind::Get, {}); }

void AutomationObject::Let(std::string_view name, Variant value) {
  Invoke(name, InvokeKind::Let, Arguments(&value, 1));
}

void AutomationObject::Set(std::string_view name, ObjectRef value) {
  Variant v(std::move(value));
  Invoke(name, InvokeKind::Set, Arguments(&v, 1));
}

AutomationObject::SinkCookie AutomationObject::Advise(EventSink sink) {
  SinkCookie cookie = nextCookie_++;
  sinks_.push_back(Sink{cookie, std::make_shared<EventSink>(std::move(sink))});
  return cookie;
}

void AutomationObject::Unadvise(SinkCookie cookie) {
  std::erase_if(sinks_, [cookie](const Sink& s) { return s.cookie == cookie; });
}

void AutomationObject::RaiseEvent(std::string_view event, DispId id, Arguments args) {
  if (const auto& declared = dispatchTable().events(); !declared.empty()) {
    const Event* e = dispatchTable().findEvent(id);
    if (!e || e->name != event || e->parameters.size() != args.size())
      throw std::logic_error(className() + " raises " + std::string(event) + " (" + std::to_string(id) + ", " +
                             std::to_string(args.size()) + " arguments), which its event interface does not declare");
  }
  // A sink may unadvise itself or others, or release this object, while the event runs: the sinks run
  // are those advised when it was raised, each kept alive by its own reference. Most objects have one
  // sink, their holder's, which needs no list of its own.
  auto self = weak_from_this().lock();
  if (sinks_.size() == 1) {
    const std::shared_ptr<EventSink> only = sinks_.front().fn;
    (*only)(event, id, args);
    return;
  }
  std::vector<Sink> current = sinks_;
  for (const Sink& s : current) (*s.fn)(event, id, args);
}

}  // namespace quillane
