/* A custom class: the item classes users defined, listed with GetItemClassNamesEx and each carried as
 * a page of Quillane.clsItemClass (its definition and its items). Usage: custom FOLDER */
#include "example.h"

int main(int argc, char** argv) {
  char from[512], to[512];
  quillane_object* classes = start(argc, argv, 5, from, to, "Quillane.clsItemClass");

  /* GetItemClassNamesEx(strPropsString, bOnlyCustomer ref = False, strError ref) -> TrzRecords of
   * records {ICID, ICName}; TrzRecords counts from 1. */
  quillane_variant list_args[3] = {0}, list = {0}, count = {0};
  CALL(quillane_variant_set_string(&list_args[0], from));
  list_args[1] = quillane_variant_bool(1);
  CALL(quillane_call(classes, "GetItemClassNamesEx", list_args, 3, &list));
  if (list.type != QUILLANE_VT_OBJECT || !list.value.object) return 1; /* Nothing: see strError */
  CALL(quillane_get_property(list.value.object, "Count", &count));

  for (int32_t i = 1; i <= count.value.int32; ++i) {
    quillane_variant index = quillane_variant_int32(i), record = {0}, name = {0}, ok = {0};
    CALL(quillane_call(list.value.object, "Item", &index, 1, &record));
    quillane_variant key = {0};
    CALL(quillane_variant_set_string(&key, "ICName"));
    CALL(quillane_call(record.value.object, "Item", &key, 1, &name));

    /* Export(strPropsString ref, strItemClassName, strXML ref, lPerCount = 100, ...): lPerCount 0
     * puts every item of the class in the page. */
    quillane_variant out[7] = {0}, in[4] = {0};
    CALL(quillane_variant_set_string(&out[0], from));
    CALL(quillane_variant_set_string(&out[1], text(&name)));
    out[3] = quillane_variant_int32(0);
    CALL(quillane_call(classes, "Export", out, 7, &ok));
    if (!succeeded(&ok, &out[6])) return 1;
    /* Import(strPropsString ref, strXML, strError ref, lSystemType = 1) */
    CALL(quillane_variant_set_string(&in[0], to));
    CALL(quillane_variant_set_string(&in[1], text(&out[2])));
    CALL(quillane_call(classes, "Import", in, 4, &ok));
    if (!succeeded(&ok, &in[2])) return 1;
    printf("class %s carried\n", text(&name));

    for (int k = 0; k < 7; ++k) quillane_variant_clear(&out[k]);
    for (int k = 0; k < 4; ++k) quillane_variant_clear(&in[k]);
    quillane_variant_clear(&key), quillane_variant_clear(&name), quillane_variant_clear(&record);
  }
  for (int k = 0; k < 3; ++k) quillane_variant_clear(&list_args[k]);
  quillane_variant_clear(&list);
  quillane_release(classes);
  return 0;
}
