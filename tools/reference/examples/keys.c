/* Deletion keys: the keys of the departments deleted in one account set, into another, where the
 * departments they name are deleted. Usage: keys FOLDER */
#include "example.h"

int main(int argc, char** argv) {
  char from[512], to[512];
  quillane_object* facade = start(argc, argv, 30, from, to, "Quillane.clsExpImp");

  /* ExportXMLDataKey(strPropsString, lIO, strXML ref, lPerCount = 100, strTimeStamp ref, ...): a Delete
   * document, one record per key: Remark (the data class) and UUID. */
  quillane_variant out[7] = {0}, ok = {0};
  CALL(quillane_variant_set_string(&out[0], from));
  out[1] = quillane_variant_int32(QUILLANE_lDepartment);
  out[3] = quillane_variant_int32(0); /* 0: every key in one page */
  CALL(quillane_call(facade, "ExportXMLDataKey", out, 7, &ok));
  if (!succeeded(&ok, &out[6])) return 1;
  printf("%s\n", text(&out[2]));

  /* ImportXMLDataKey(strPropsString ref, lIO, strXML, strError ref) */
  quillane_variant in[4] = {0};
  CALL(quillane_variant_set_string(&in[0], to));
  in[1] = quillane_variant_int32(QUILLANE_lDepartment);
  CALL(quillane_variant_set_string(&in[2], text(&out[2])));
  CALL(quillane_call(facade, "ImportXMLDataKey", in, 4, &ok));
  if (!succeeded(&ok, &in[3])) return 1;
  printf("keys imported\n");

  for (int i = 0; i < 7; ++i) quillane_variant_clear(&out[i]);
  for (int i = 0; i < 4; ++i) quillane_variant_clear(&in[i]);
  quillane_release(facade);
  return 0;
}
