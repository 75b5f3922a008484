// The four entry points of an in-process server, over the table of public classes and the registry
// file. quillane.h says what each one does on a platform without a COM runtime.
#include "platform/automation/vbtext.h"
#include "platform/registry/registry.h"
#include "registration/c_guard.h"
#include "registration/c_handles.h"
#include "registration/c_object_creation.h"
#include "registration/public_classes.h"

using namespace quillane;
using namespace quillane::capi;
using namespace quillane::registration;

namespace {

// Every key this file writes or deletes is under this root.
constexpr const char* kClassesRoot = "HKEY_CLASSES_ROOT\\";
// The value name under which a key's default value is written.
constexpr const char* kDefaultValue = "@";
// The only interface IDs DllGetClassObject accepts for the factory it returns.
constexpr const char* kIUnknown = "{00000000-0000-0000-C000-000000000046}";
constexpr const char* kIClassFactory = "{00000001-0000-0000-C000-000000000046}";

// For example, the ProgID Quillane.clsAuxProp gives the key HKEY_CLASSES_ROOT\Quillane.clsAuxProp.
std::string ProgIDKey(const PublicClass& cls) { return kClassesRoot + ProgIDOf(cls); }
std::string ClassIdKey(const PublicClass& cls) { return kClassesRoot + std::string("CLSID\\") + std::string(cls.classId); }

}  // namespace

extern "C" {

quillane_result DllRegisterServer(void) {
  return Guarded(
      [] {
        for (const PublicClass& cls : PublicClasses()) {
          // A class without a class ID or not in this build gets no keys, so each ProgID written
          // maps to a CLSID key that maps back to it.
          if (cls.classId.empty() || !IsBuilt(cls)) continue;
          // Two keys per class: the ProgID names its CLSID, and the CLSID names its ProgID.
          registry::WriteValue(ProgIDKey(cls) + "\\CLSID", kDefaultValue, cls.classId);
          registry::WriteValue(ClassIdKey(cls) + "\\ProgID", kDefaultValue, ProgIDOf(cls));
        }
        return QUILLANE_S_OK;
      },
      QUILLANE_SELFREG_E_CLASS);
}

// Every class of the table, built or not: keys an older build wrote go too.
quillane_result DllUnregisterServer(void) {
  return Guarded(
      [] {
        for (const PublicClass& cls : PublicClasses()) {
          // Only a missing class ID skips a class here, unlike registration, which also skips
          // classes not built.
          if (cls.classId.empty()) continue;
          registry::DeleteKey(ProgIDKey(cls));
          registry::DeleteKey(ClassIdKey(cls));
        }
        return QUILLANE_S_OK;
      },
      QUILLANE_SELFREG_E_CLASS);
}

quillane_result DllGetClassObject(const char* clsid, const char* iid, quillane_class_factory** factory) {
  return Guarded([&] {
    quillane_class_factory*& out = Required(factory);
    out = nullptr;
    // A null iid is accepted; otherwise it is compared with SameText against the two accepted IDs.
    if (iid && !SameText(iid, kIClassFactory) && !SameText(iid, kIUnknown))
      throw Refusal(QUILLANE_E_NOINTERFACE, VbError::InvalidProcedureCall);
    const PublicClass* cls = FindByClassId(&Required(clsid));
    // An unknown class ID and a class not in this build are refused alike with
    // CLASS_E_CLASSNOTAVAILABLE.
    if (!cls || !IsBuilt(*cls)) throw Refusal(QUILLANE_CLASS_E_CLASSNOTAVAILABLE, VbError::CannotCreateObject);
    // The factory keeps only the ProgID; each create_instance call makes a new object from it.
    out = NewFactoryHandle(ProgIDOf(*cls));
    return QUILLANE_S_OK;
  });
}

// Unloading is allowed only while LiveHandles counts none.
quillane_result DllCanUnloadNow(void) { return LiveHandles() == 0 ? QUILLANE_S_OK : QUILLANE_S_FALSE; }

quillane_result quillane_factory_create_instance(quillane_class_factory* factory, quillane_object** object) {
  return Guarded([&] {
    const std::string progID = ProgIDOf(&Required(factory));
    quillane_object*& out = Required(object);
    // out is cleared before creation so a failure leaves nullptr rather than a stale value.
    out = nullptr;
    out = NewObjectHandle(CreateByProgID(progID));
    return QUILLANE_S_OK;
  });
}

quillane_result quillane_factory_release(quillane_class_factory* factory) {
  return Guarded([&] {
    if (factory && !DeleteFactoryHandle(factory)) RefuseHandle();
    return QUILLANE_S_OK;
  });
}

}  // extern "C"
