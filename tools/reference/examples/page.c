/* Pages: the departments of one account set, five at a time, into another through Quillane.clsExpImp.
 * Usage: page FOLDER */
#include "example.h"

int main(int argc, char** argv) {
  char from[512], to[512];
  quillane_object* facade = start(argc, argv, 12, from, to, "Quillane.clsExpImp");

  /* Export(strPropsString, lIO, strXML ref, lPerCount, strTimeStamp ref, strMaxTimeStamp ref, strError ref) */
  quillane_variant out[7] = {0}; /* zeroed variants are Empty; the texts come back in them */
  CALL(quillane_variant_set_string(&out[0], from));
  out[1] = quillane_variant_int32(QUILLANE_lDepartment);
  out[3] = quillane_variant_int32(5);
  CALL(quillane_variant_set_string(&out[4], "")); /* from the beginning */
  int pages = 0;
  for (;;) {
    quillane_variant ok = {0};
    CALL(quillane_call(facade, "Export", out, 7, &ok));
    if (!succeeded(&ok, &out[6])) return 1;

    /* Import(strPropsString, lIO, strXML, strError ref, lSystemType = 1). The page is imported before
     * the stamp is looked at: the page that says nothing is left may hold records too (the auxiliary
     * properties of goods come as one page that holds them all and says so at once). */
    quillane_variant in[4] = {0};
    CALL(quillane_variant_set_string(&in[0], to));
    in[1] = quillane_variant_int32(QUILLANE_lDepartment);
    CALL(quillane_variant_set_string(&in[2], text(&out[2])));
    CALL(quillane_call(facade, "Import", in, 4, &ok));
    if (!succeeded(&ok, &in[3])) return 1;
    for (int i = 0; i < 4; ++i) quillane_variant_clear(&in[i]);
    ++pages;
    /* strTimeStamp now holds the stamp of the page's last record: the next call goes on from there. */
    if (strcmp(text(&out[4]), "0xFFFFFFFFFFFFFFFF") == 0) break; /* nothing was left */
  }
  quillane_variant failed = {0};
  CALL(quillane_get_property(facade, "ErrorCount", &failed));
  printf("%d pages of departments carried, %d records failed\n", pages, failed.value.int32);
  for (int i = 0; i < 7; ++i) quillane_variant_clear(&out[i]);
  quillane_release(facade);
  return 0;
}
