// Helpers of the XML component's automation classes: the error source, argument access for late-bound
// members whose arguments do not map onto one C++ signature, and typed access to an object in a Variant.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/automation/object.h"

namespace quillane::xml_detail {

// The error source of the record model, as its callers see it in error texts.
inline constexpr const char* kTrzSource = "TRZ10";

// Argument `index` of a member that takes `count`: error 450 for too many arguments, 449 for a missing one.
inline Variant& argument(Arguments args, std::size_t index, std::size_t count) {
  if (args.size() > count) throw vbError(VbError::WrongArgumentCount);
  if (index >= args.size()) throw vbError(VbError::ArgumentNotOptional);
  return args[index];
}

// The object the value holds as a T of a class without subclasses, null when it holds no object or one
// of another class: told by its type alone, and without taking a reference, for code that asks it of
// every value of a document.
template <class T>
  requires std::is_final_v<T>
const T* ObjectIn(const Variant* value) {
  const ObjectRef* object = value ? value->tryAs<ObjectRef>() : nullptr;
  return object ? ExactlyOf<T>(*object) : nullptr;
}

// The object the value holds as a T; null when it holds no object or one of another class.
template <class T>
std::shared_ptr<T> ObjectOf(const Variant* value) {
  const ObjectRef* object = value ? value->tryAs<ObjectRef>() : nullptr;
  if constexpr (std::is_final_v<T>)
    return ObjectIn<T>(value) ? std::static_pointer_cast<T>(*object) : nullptr;
  else
    return object ? std::dynamic_pointer_cast<T>(*object) : nullptr;
}

}  // namespace quillane::xml_detail
