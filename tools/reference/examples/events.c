/* Events and cancel: Progress of a department export through Quillane.clsExpImp, cancelled by the
 * callback at the third record. Usage: events FOLDER */
#include "example.h"

/* Progress(lCur, lTotal, bCancel ref): what the callback leaves in bCancel goes back to the export. */
static void on_event(quillane_object* object, const char* event, int32_t dispatch_id, quillane_variant* args,
                     size_t arg_count, void* user_data) {
  (void)object, (void)dispatch_id, (void)arg_count, (void)user_data;
  if (strcmp(event, "Progress") != 0) return;
  printf("record %d of %d\n", args[0].value.int32, args[1].value.int32);
  if (args[0].value.int32 == 3) args[2] = quillane_variant_bool(1);
}

int main(int argc, char** argv) {
  char from[512], to[512];
  quillane_object* facade = start(argc, argv, 12, from, to, "Quillane.clsExpImp");
  uint32_t cookie = 0;
  CALL(quillane_advise(facade, on_event, NULL, &cookie));
  quillane_variant on = quillane_variant_bool(1); /* an export raises Progress only when asked to */
  CALL(quillane_set_property(facade, "bProgress", &on));

  quillane_variant args[7] = {0}, ok = {0};
  CALL(quillane_variant_set_string(&args[0], from));
  args[1] = quillane_variant_int32(QUILLANE_lDepartment);
  CALL(quillane_call(facade, "Export", args, 7, &ok));
  if (!succeeded(&ok, &args[6])) return 1;
  int records = 0;
  for (const char* at = strstr(text(&args[2]), "<Department>"); at; at = strstr(at + 1, "<Department>")) ++records;
  printf("the page holds %d departments\n", records);

  for (int i = 0; i < 7; ++i) quillane_variant_clear(&args[i]);
  CALL(quillane_unadvise(facade, cookie));
  quillane_release(facade);
  return 0;
}
