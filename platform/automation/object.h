// Automation objects: late-bound calls by member name or dispatch id, and events with by-reference
// arguments that travel back to the raiser.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/automation/variant.h"

namespace quillane {

using DispId = std::int32_t;

enum class InvokeKind : int { Method = 1, Get = 2, Let = 4, Set = 8 };

// The arguments of one late-bound call, in the order the member declares them. An invoker may assign
// to an element: that is how a by-reference argument is written back to the caller.
using Arguments = std::span<Variant>;
using Invoker = std::function<Variant(AutomationObject&, Arguments)>;

// One argument of a member or an event as a caller reads it in the class's description: its name, its
// automation type ("String", "Long", "ItemObject", "TrzRecords"...), whether it is passed by reference,
// and for an optional one the value it takes when left out.
struct Parameter {
  std::string name;
  std::string type;
  bool byRef = false;
  std::optional<Variant> defaultValue;
};

// What a member takes and gives back. Members that reach past the classes' own interfaces (the
// components' stand-ins) may leave it undescribed; a public class describes every member.
struct Signature {
  std::vector<Parameter> parameters;
  std::string result;  // the result's automation type; empty when the member returns nothing
  bool described = false;
};

struct Member {
  std::string name;
  DispId id;
  InvokeKind kind;
  Invoker invoke;
  Signature signature;
};

// An event of the class's event interface: what its sinks receive.
struct Event {
  std::string name;
  DispId id;
  std::vector<Parameter> parameters;
};

// The members of one public class, declared once, and its events. Names compare without regard to case.
class DispatchTable {
 public:
  void add(Member member);
  void addEvent(Event event);
  const Member* find(std::string_view name, InvokeKind kind) const;
  const Member* find(DispId id, InvokeKind kind) const;
  std::optional<DispId> idOf(std::string_view name) const;
  const std::vector<Member>& members() const { return members_; }
  // In the order of the event interface.
  const std::vector<Event>& events() const { return events_; }
  const Event* findEvent(DispId id) const;
  // The member added last, for a builder that describes it after adding it.
  Member& lastMember() { return members_.back(); }

 private:
  std::vector<Member> members_;
  std::vector<Event> events_;
};

class AutomationObject : public std::enable_shared_from_this<AutomationObject> {
 public:
  AutomationObject() = default;
  AutomationObject(const AutomationObject&) = delete;
  AutomationObject& operator=(const AutomationObject&) = delete;
  virtual ~AutomationObject() = default;

  // The class's members; an object with none answers every late-bound call with error 438.
  virtual const DispatchTable& dispatchTable() const;
  // The class name, as VB's TypeName reports an object.
  virtual std::string className() const { return "Object"; }

  // Late-bound call. Raises error 438 when the class has no such member of that kind; whatever the
  // member raises reaches the caller unchanged.
  Variant Invoke(std::string_view name, InvokeKind kind, Arguments args);
  Variant Invoke(DispId id, InvokeKind kind, Arguments args);

  // Conveniences over Invoke for code that calls by name.
  Variant Call(std::string_view name, std::vector<Variant>& args) { return Invoke(name, InvokeKind::Method, args); }
  Variant Get(std::string_view name);
  void Let(std::string_view name, Variant value);
  void Set(std::string_view name, ObjectRef value);

  // Events. A class whose table describes events raises those alone, each with its id and its number of
  // arguments; raising another is a fault of the class (std::logic_error), so that what a caller reads
  // of its events is what its sinks receive. A sink sees every event the object raises, with the arguments by reference: what it assigns
  // travels back to the raiser. Sinks run synchronously, in the order they were advised; a sink may
  // advise or unadvise during an event.
  using EventSink = std::function<void(std::string_view event, DispId id, Arguments args)>;
  using SinkCookie = std::uint32_t;
  SinkCookie Advise(EventSink sink);
  void Unadvise(SinkCookie cookie);

 protected:
  void RaiseEvent(std::string_view event, DispId id, Arguments args);

  // Raises with typed arguments; each non-const lvalue argument receives what the sinks wrote back.
  template <class... A>
  void RaiseEventWith(std::string_view event, DispId id, A&&... args);

 private:
  struct Sink {
    SinkCookie cookie;
    std::shared_ptr<EventSink> fn;
  };
  std::vector<Sink> sinks_;
  SinkCookie nextCookie_ = 1;
};

// ---- Conversions between Variants and the C++ types that members take and return ----

template <class T>
struct VariantConvert;  // fromVariant / toVariant per type, specialised in object_convert.h

template <class T>
T fromVariant(const Variant& v) {
  return VariantConvert<T>::from(v);
}
// From a Variant that is done with: a type whose conversion can take the value over does.
template <class T>
T fromVariant(Variant&& v) {
  return VariantConvert<T>::from(std::move(v));
}
template <class T>
Variant toVariant(T&& value) {
  return VariantConvert<std::remove_cvref_t<T>>::to(std::forward<T>(value));
}

}  // namespace quillane

#include "platform/automation/object_convert.h"
#include "platform/automation/object_builder.h"

namespace quillane {

template <class... A>
void AutomationObject::RaiseEventWith(std::string_view event, DispId id, A&&... args) {
  // Each argument is copied once, into its Variant (a list to initialise the vector from would be
  // copied again), and what the sinks left there is taken back without another copy.
  std::vector<Variant> values;
  values.reserve(sizeof...(A));
  (values.push_back(toVariant(std::as_const(args))), ...);
  RaiseEvent(event, id, values);
  std::size_t i = 0;
  (detail::writeBack(std::forward<A>(args), std::move(values[i++])), ...);
}

// The object as a T when it is of class T itself, not of a class derived from it; null otherwise. Told by
// its type alone, without a search of the hierarchy, for code that asks it of every value or field.
template <class T>
T* ExactlyOf(const ObjectRef& object) {
  AutomationObject* held = object.get();
  return held && typeid(*held) == typeid(T) ? static_cast<T*>(held) : nullptr;
}

}  // namespace quillane
