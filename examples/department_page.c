/* Exports one page of departments from an account set through quillane.h and prints what it carried:
 * every record's number and name, how many came, and the stamp where the next page starts.
 *
 *   cc department_page.c $(pkg-config --cflags --libs quillane) -o department_page
 *   ./department_page a.db
 */
#include <quillane/quillane.h>
#include <stdio.h>
#include <string.h>

/* Prints "number  name" for each record element of the page: the text of <Number> and <Name>. */
static int print_records(const char* page) {
  int records = 0;
  for (const char* at = strstr(page, "<Department>"); at; at = strstr(at + 1, "<Department>")) {
    const char* end = strstr(at, "</Department>");
    const char* number = strstr(at, "<Number>");
    const char* name = strstr(at, "<Name>");
    if (!end || !number || !name || number > end || name > end) continue;
    number += strlen("<Number>");
    name += strlen("<Name>");
    printf("  %.*s  %.*s\n", (int)(strstr(number, "<") - number), number, (int)(strstr(name, "<") - name), name);
    ++records;
  }
  return records;
}

static int fail(const char* what) {
  fprintf(stderr, "%s: %s (%s, %d)\n", what, quillane_last_error_description(), quillane_last_error_source(),
          (int)quillane_last_error_number());
  return 1;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s ACCOUNT_SET\n", argv[0]);
    return 2;
  }
  char props[4096];
  snprintf(props, sizeof props,
           "ConnectString={Provider=SQLite;Data Source=%s};UserID=16;AcctType=GY;Setuptype=;Language=EN", argv[1]);

  quillane_object* departments = NULL;
  if (quillane_create_object("Quillane.clsDepartment", &departments) != QUILLANE_S_OK) return fail("create");

  /* Export(props, XML out, records per page, since stamp in/out, highest stamp out, error out) */
  quillane_variant args[6], ok = quillane_variant_empty();
  for (int i = 0; i < 6; ++i) args[i] = quillane_variant_empty();
  quillane_variant_set_string(&args[0], props);
  quillane_variant_set_string(&args[1], "");
  args[2] = quillane_variant_int32(20);
  quillane_variant_set_string(&args[3], "");
  quillane_variant_set_string(&args[4], "");
  quillane_variant_set_string(&args[5], "");
  int status = 0;
  if (quillane_call(departments, "Export", args, 6, &ok) != QUILLANE_S_OK) {
    status = fail("Export");
  } else if (!ok.value.boolean) {
    fprintf(stderr, "the export failed: %s\n", args[5].value.string.data);
    status = 1;
  } else {
    printf("departments of %s:\n", argv[1]);
    const int records = print_records(args[1].value.string.data);
    printf("records: %d\nnext stamp: %s\nhighest stamp: %s\n", records, args[3].value.string.data,
           args[4].value.string.data);
  }
  for (int i = 0; i < 6; ++i) quillane_variant_clear(&args[i]);
  quillane_variant_clear(&ok);
  quillane_release(departments);
  return status;
}
