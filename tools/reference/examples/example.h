/* What the examples share: a call that fails prints the thread's last error and ends the program; the
 * props string of an account set; the text a variant holds. */
#include <quillane/quillane.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void check(quillane_result result, const char* call) {
  if (result == QUILLANE_S_OK) return;
  fprintf(stderr, "%s: error %d (%s): %s\n", call, quillane_last_error_number(), quillane_last_error_source(),
          quillane_last_error_description());
  exit(1);
}
#define CALL(call) check((call), #call)

/* The props string of the account set at path (see quillane_create_sample_account_set). */
static void props_of(char* props, size_t size, const char* path) {
  snprintf(props, size, "ConnectString={Provider=SQLite;Data Source=%s};UserID=16;AcctType=GY;Setuptype=;Language=CHS",
           path);
}

static const char* text(const quillane_variant* v) { return v->type == QUILLANE_VT_STRING ? v->value.string.data : ""; }

/* A Boolean result of a class; a False one prints the class's error text, strError. */
static int succeeded(const quillane_variant* ok, const quillane_variant* error) {
  if (ok->type == QUILLANE_VT_BOOL && ok->value.boolean) return 1;
  fprintf(stderr, "%s\n", text(error));
  return 0;
}

/* The start of every example, run as "example FOLDER": makes the account sets FOLDER/source.db (a
 * sample, items_per_class records of each type) and FOLDER/target.db (empty), writes their props
 * strings to from and to (512 bytes each), and creates the class of prog_id. */
static quillane_object* start(int argc, char** argv, int32_t items_per_class, char* from, char* to,
                              const char* prog_id) {
  char source[400], target[400];
  quillane_object* object = NULL;
  if (argc != 2) {
    fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    exit(2);
  }
  snprintf(source, sizeof source, "%s/source.db", argv[1]);
  snprintf(target, sizeof target, "%s/target.db", argv[1]);
  CALL(quillane_create_sample_account_set(source, items_per_class));
  CALL(quillane_create_sample_account_set(target, 0));
  props_of(from, 512, source);
  props_of(to, 512, target);
  CALL(quillane_create_object(prog_id, &object));
  return object;
}
