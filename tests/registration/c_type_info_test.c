/* The type library from C: every public class described by ProgID, each description agreeing with
 * what a call of the class reaches, and the facade's members and events as a caller relies on them. */
#include "c_test_support.h"

/* member_of does a linear, case-sensitive match on name and kind; a property with both a get and a
   let has two entries, and NULL means there was no match. */
static const quillane_member_info* member_of(const quillane_class_info* info, const char* name,
                                             quillane_member_kind kind) {
  for (size_t i = 0; i < info->member_count; ++i)
    if (strcmp(info->members[i].name, name) == 0 && info->members[i].kind == kind) return &info->members[i];
  return NULL;
}

/* A call with one argument more than the description lists is refused with 450 (too many), one with
 * fewer than its required ones with 449 (not optional): both before the member runs, so the count the
 * description gives is the count the call takes. */
static void check_arity(quillane_object* object, const char* prog_id, const quillane_member_info* m) {
  /* Members with 15 or more parameters are skipped, since one argument more would not fit in 16
     slots. */
  quillane_variant args[16];
  memset(args, 0, sizeof args);
  size_t required = 0;
  /* required counts only the parameters not marked optional; for example, 3 parameters with 1
     optional give 2. */
  for (size_t i = 0; i < m->parameter_count; ++i) required += !m->parameters[i].optional;
  if (m->parameter_count + 1 > 16) return;
  if (quillane_call(object, m->name, args, m->parameter_count + 1, NULL) != QUILLANE_E_EXCEPTION ||
      quillane_last_error_number() != 450) {
    fprintf(stderr, "%s.%s takes more than the %zu arguments it lists\n", prog_id, m->name, m->parameter_count);
    ++failures;
  }
  /* A member with no required parameters is skipped here, since required - 1 would wrap around for
     a size_t of 0. */
  if (required > 0 && (quillane_call(object, m->name, args, required - 1, NULL) != QUILLANE_E_EXCEPTION ||
                       quillane_last_error_number() != 449)) {
    fprintf(stderr, "%s.%s runs without its %zu required arguments\n", prog_id, m->name, required);
    ++failures;
  }
}

static void check_parameters(const char* prog_id, const char* member, const quillane_parameter_info* p, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    /* A parameter counts as described when it has a name and a type, and when it has a default
       text exactly when it is optional. */
    if (!p[i].name[0] || !p[i].type[0] || (p[i].optional != (p[i].default_text != NULL))) {
      fprintf(stderr, "%s.%s: argument %zu is not described\n", prog_id, member, i + 1);
      ++failures;
    }
  }
}

static void check_every_class(void) {
  const char* const* prog_ids = NULL;
  size_t count = 0;
  CHECK_OK(quillane_public_classes(&prog_ids, &count));
  /* The public class list is expected to hold exactly 25 ProgIDs. */
  CHECK(count == 25);
  for (size_t c = 0; c < count; ++c) {
    const quillane_class_info* info = NULL;
    if (!CHECK_OK(quillane_describe_class(prog_ids[c], &info))) continue;
    CHECK(strcmp(info->prog_id, prog_ids[c]) == 0);
    /* 9 is the length of "Quillane.", so the class name must be the ProgID with that prefix
       removed. */
    CHECK(strncmp(info->prog_id, "Quillane.", 9) == 0 && strcmp(info->class_name, info->prog_id + 9) == 0);
    CHECK(info->member_count > 0);
    quillane_object* object = NULL;
    if (!CHECK_OK(quillane_create_object(prog_ids[c], &object))) continue;
    CHECK(strcmp(quillane_class_name(object), info->class_name) == 0);
    for (size_t i = 0; i < info->member_count; ++i) {
      const quillane_member_info* m = &info->members[i];
      check_parameters(info->prog_id, m->name, m->parameters, m->parameter_count);
      /* Only methods and gets are called with the wrong counts; lets and sets are checked by their
         shape alone. */
      if (m->kind == QUILLANE_MEMBER_METHOD || m->kind == QUILLANE_MEMBER_GET) check_arity(object, info->prog_id, m);
      if (m->kind == QUILLANE_MEMBER_LET || m->kind == QUILLANE_MEMBER_SET)
        CHECK(m->parameter_count == 1 && m->result_type[0] == '\0');
    }
    for (size_t i = 0; i < info->event_count; ++i)
      check_parameters(info->prog_id, info->events[i].name, info->events[i].parameters, info->events[i].parameter_count);
    CHECK_OK(quillane_release(object));
  }
}

static void check_facade(void) {
  const quillane_class_info* info = NULL;
  /* The ProgID is given in different case, so a class description is expected to be found
     regardless of case. */
  if (!CHECK_OK(quillane_describe_class("quillane.CLSEXPIMP", &info))) return;
  CHECK(strcmp(info->class_id, "{DFC9E922-966B-11D7-9E78-00E01869F6B0}") == 0);

  const quillane_member_info* bulk = member_of(info, "ExportPreIOToFile", QUILLANE_MEMBER_METHOD);
  CHECK(bulk && bulk->dispatch_id == 9 && bulk->parameter_count == 7 && strcmp(bulk->result_type, "Boolean") == 0);
  /* The parameters are indexed only when the count is right, so a wrong description cannot read
     past the array. */
  if (bulk && bulk->parameter_count == 7) {
    const quillane_parameter_info* p = bulk->parameters;
    CHECK(strcmp(p[1].name, "lIO") == 0 && strcmp(p[1].type, "ItemObject") == 0 && !p[1].by_reference);
    CHECK(strcmp(p[2].name, "strFile") == 0 && p[2].by_reference && !p[2].optional);
    /* A default is described both as text and as the variant type it will have, here "500" as an
       int32. */
    CHECK(strcmp(p[3].name, "lPerCount") == 0 && p[3].optional && strcmp(p[3].default_text, "500") == 0 &&
          p[3].default_type == QUILLANE_VT_INT32);
    CHECK(strcmp(p[6].name, "strError") == 0 && p[6].by_reference && p[6].optional);
  }
  const quillane_member_info* import = member_of(info, "Import", QUILLANE_MEMBER_METHOD);
  CHECK(import && import->parameter_count == 5 && import->parameters[4].default_type == QUILLANE_VT_INT16);
  const quillane_member_info* names = member_of(info, "GetItemClassNamesEx", QUILLANE_MEMBER_METHOD);
  CHECK(names && strcmp(names->result_type, "TrzRecords") == 0);
  /* ErrorCount must appear twice, once as a get and once as a let. */
  CHECK(member_of(info, "ErrorCount", QUILLANE_MEMBER_GET) && member_of(info, "ErrorCount", QUILLANE_MEMBER_LET));

  /* Events, in the order of the event interface, with the ids the callback receives. */
  CHECK(info->event_count == 3);
  /* The events are indexed only if the count is right. */
  if (info->event_count == 3) {
    CHECK(strcmp(info->events[0].name, "DirtyRecord") == 0 && info->events[0].dispatch_id == 1);
    CHECK(strcmp(info->events[1].name, "Progress") == 0 && info->events[1].dispatch_id == 2);
    CHECK(strcmp(info->events[2].name, "SAXProgress") == 0 && info->events[2].dispatch_id == 3);
    CHECK(info->events[1].parameter_count == 3 && info->events[1].parameters[2].by_reference &&
          !info->events[1].parameters[0].by_reference);
  }
}

/* A ProgID of no public class is named in the error, here and at creation. */
static void check_unknown_prog_id(void) {
  /* info starts non-null, so the check proves that a failed lookup writes NULL. */
  const quillane_class_info* info = (const quillane_class_info*)1;
  CHECK(quillane_describe_class("Quillane.clsNoSuch", &info) == QUILLANE_E_EXCEPTION && info == NULL);
  CHECK(quillane_last_error_number() == 429);
  CHECK(strcmp(quillane_last_error_description(), "ActiveX component can't create object -- Quillane.clsNoSuch") == 0);
  quillane_object* object = NULL;
  CHECK(quillane_create_object("Quillane.clsNoSuch", &object) == QUILLANE_E_EXCEPTION && object == NULL);
  CHECK(strcmp(quillane_last_error_description(), "ActiveX component can't create object -- Quillane.clsNoSuch") == 0);
  /* A null ProgID and a null output pointer are each refused with QUILLANE_E_POINTER. */
  CHECK(quillane_describe_class(NULL, &info) == QUILLANE_E_POINTER);
  CHECK(quillane_describe_class("Quillane.clsExpImp", NULL) == QUILLANE_E_POINTER);
}

int main(void) {
  struct sample sample;
  /* make_sample must succeed before any check runs; otherwise main exits with 2 and finish is
     never called. */
  if (!make_sample(&sample, 1)) return 2;
  check_every_class();
  check_facade();
  check_unknown_prog_id();
  return finish(&sample);
}
