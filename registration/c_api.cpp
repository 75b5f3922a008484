// The C interface of quillane.h over the automation layer.
#include <string>

#include "accountset/accountset.h"
#include "exchange/modFunction_connection.h"
#include "registration/c_guard.h"
#include "registration/c_handles.h"
#include "registration/c_object_creation.h"
#include "registration/c_variant.h"

namespace quillane::capi {
namespace {

// The last failure of the calling thread, read back through the three quillane_last_error_*
// functions; lastError keeps a separate copy per thread.
struct LastError {
  std::int32_t number = 0;
  std::string source;
  std::string description;
};

LastError& lastError() {
  thread_local LastError error;
  return error;
}

// The text goes through Required, the same check the entry points apply to their other pointer
// arguments.
const char* RequiredText(const char* text) { return &Required(text); }

}  // namespace

void ClearLastError() { lastError() = LastError{}; }

ObjectRef CreateByProgID(std::string_view progID) { return modFunction::CreateObjectEx(progID, "", true); }

// The ProgID is appended after " -- " to the standard description, so a failed creation names what
// was asked for.
void RefuseProgID(std::string_view progID) {
  AutomationError error = vbError(VbError::CannotCreateObject);
  error.description += " -- " + std::string(progID);
  throw error;
}

void SetLastError(std::int32_t number, std::string source, std::string description) {
  lastError() = LastError{number, std::move(source), std::move(description)};
}

}  // namespace quillane::capi

using namespace quillane;
using namespace quillane::capi;

extern "C" {

int32_t quillane_last_error_number(void) { return lastError().number; }
// These pointers stay valid only until the thread's next SetLastError or ClearLastError replaces
// the strings.
const char* quillane_last_error_source(void) { return lastError().source.c_str(); }
const char* quillane_last_error_description(void) { return lastError().description.c_str(); }

quillane_result quillane_create_object(const char* prog_id, quillane_object** object) {
  return Guarded([&] {
    quillane_object*& out = Required(object);
    // out is cleared first so the caller sees nullptr, not a stale value, when creation throws.
    out = nullptr;
    out = NewObjectHandle(CreateByProgID(RequiredText(prog_id)));
    return QUILLANE_S_OK;
  });
}

quillane_result quillane_release(quillane_object* object) {
  return Guarded([&] {
    // A null handle is nothing to release; a handle the table does not know is refused.
    if (object && !DeleteObjectHandle(object)) RefuseHandle();
    return QUILLANE_S_OK;
  });
}

const char* quillane_class_name(const quillane_object* object) {
  // The Guarded result is dropped here: on any failure, or for a null object, the caller gets "".
  const char* name = "";
  Guarded([&] {
    if (object) name = ClassNameOf(object).c_str();
    return QUILLANE_S_OK;
  });
  return name;
}

quillane_result quillane_variant_set_string(quillane_variant* variant, const char* utf8) {
  return Guarded([&] {
    ToC(Variant(RequiredText(utf8)), Required(variant));
    return QUILLANE_S_OK;
  });
}

quillane_result quillane_variant_set_bytes(quillane_variant* variant, const uint8_t* data, size_t length) {
  return Guarded([&] {
    // A zero length with null data is allowed and makes an empty byte array; only data missing for
    // a nonzero length is refused.
    if (length && !data) throw Refusal(QUILLANE_E_POINTER, VbError::InvalidProcedureCall);
    ToC(Variant(Bytes(data, data + length)), Required(variant));
    return QUILLANE_S_OK;
  });
}

quillane_result quillane_variant_set_object(quillane_variant* variant, quillane_object* object) {
  return Guarded([&] {
    // A null object handle becomes an empty ObjectRef, which is Nothing on the automation side.
    ToC(Variant(object ? ObjectOf(object) : ObjectRef()), Required(variant));
    return QUILLANE_S_OK;
  });
}

// Each call holds its own reference to the object: a callback may release the caller's handle while
// the member runs.
quillane_result quillane_get_property(quillane_object* object, const char* name, quillane_variant* result) {
  return Guarded([&] {
    ObjectRef self = ObjectOf(&Required(object));
    quillane_variant& out = Required(result);
    ToC(self->Get(RequiredText(name)), out);
    return QUILLANE_S_OK;
  });
}

quillane_result quillane_set_property(quillane_object* object, const char* name, const quillane_variant* value) {
  return Guarded([&] {
    ObjectRef self = ObjectOf(&Required(object));
    Variant assigned = FromC(Required(value));
    // An object value is assigned by Set and any other value by Let, matching the two kinds of
    // property assignment.
    if (assigned.isObject())
      self->Set(RequiredText(name), assigned.as<ObjectRef>());
    else
      self->Let(RequiredText(name), std::move(assigned));
    return QUILLANE_S_OK;
  });
}

quillane_result quillane_call(quillane_object* object, const char* name, quillane_variant* args, size_t arg_count,
                              quillane_variant* result) {
  return Guarded([&] {
    ObjectRef self = ObjectOf(&Required(object));
    const char* member = RequiredText(name);
    std::vector<Variant> values = FromC(args, arg_count);
    // As an automation client's late-bound call: a method of that name, else a property get with the
    // arguments given (a collection's Item(i)); neither raises 438.
    InvokeKind kind = self->dispatchTable().find(member, InvokeKind::Method) ? InvokeKind::Method : InvokeKind::Get;
    Variant returned = self->Invoke(member, kind, values);
    // WriteBack copies arguments the member changed back into the caller's array, so ByRef
    // parameters reach the caller.
    WriteBack(values, args);
    // A null result is allowed and discards what the member returned.
    if (result) ToC(returned, *result);
    return QUILLANE_S_OK;
  });
}

quillane_result quillane_advise(quillane_object* object, quillane_event_callback callback, void* user_data,
                                uint32_t* cookie) {
  return Guarded([&] {
    quillane_object* source = &Required(object);
    ObjectRef self = ObjectOf(source);
    // A null callback is refused with E_POINTER before anything is advised.
    if (!callback) throw Refusal(QUILLANE_E_POINTER, VbError::InvalidProcedureCall);
    uint32_t& out = Required(cookie);
    AutomationObject::SinkCookie made =
        self->Advise([source, callback, user_data](std::string_view event, DispId id, Arguments args) {
          // An event already under way when a callback releases the handle reaches no other callback
          // advised through it.
          if (!IsLive(source)) return;
          CArguments cargs(args);
          std::string eventName(event);
          callback(source, eventName.c_str(), id, cargs.data(), cargs.size(), user_data);
          // What the callback changed in cargs is copied back into args, so a C handler can set
          // ByRef event parameters.
          TakeBack(cargs.data(), args);
        });
    // If the cookie cannot be recorded against the handle, the sink just made is removed before
    // refusing, so no callback stays advised without a cookie the caller could drop.
    if (!KeepCookie(source, made)) {
      self->Unadvise(made);
      RefuseHandle();
    }
    // The cookie is handed out only after the sink is advised and recorded.
    out = made;
    return QUILLANE_S_OK;
  });
}

quillane_result quillane_unadvise(quillane_object* object, uint32_t cookie) {
  return Guarded([&] {
    ObjectRef self = ObjectOf(&Required(object));
    // The cookie must be one recorded for this handle; an unknown or already dropped cookie is
    // refused before Unadvise is reached.
    if (!DropCookie(object, cookie)) throw Refusal(QUILLANE_E_INVALIDARG, VbError::InvalidProcedureCall);
    self->Unadvise(cookie);
    return QUILLANE_S_OK;
  });
}

quillane_result quillane_create_sample_account_set(const char* path, int32_t items_per_class) {
  return Guarded([&] {
    // A negative item count is refused before any file is touched.
    if (items_per_class < 0) throw Refusal(QUILLANE_E_INVALIDARG, VbError::InvalidProcedureCall);
    accountset::CreateSample(RequiredText(path), items_per_class);
    return QUILLANE_S_OK;
  });
}

}  // extern "C"
