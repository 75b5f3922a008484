/* Bulk files: every data type of one account set carried into another, one file per type, in the
 * order of a full transfer (each type after the types its records link to). Usage: bulk FOLDER */
#include "example.h"

/* 0 stands for the custom classes; lAuxProp is carried before them in a commercial account set only. */
static const int32_t kOrder[] = {
    QUILLANE_lCurrency,  QUILLANE_lMeasureUnit, QUILLANE_lAccount,    QUILLANE_lAssist,     QUILLANE_lSettle,
    QUILLANE_lVoucherGroup, QUILLANE_lDepartment, QUILLANE_lEmployee, QUILLANE_lStockPalce, QUILLANE_lStock,
    QUILLANE_lSupplier, QUILLANE_lWorkCenter,  QUILLANE_lFee,        QUILLANE_lcbCostItem, 0,
    QUILLANE_lMaterial, QUILLANE_lCustomer,    QUILLANE_lSonCompany, QUILLANE_lcbCostObj,  QUILLANE_lcbExpense,
    QUILLANE_lcbService, QUILLANE_lCashFlowItem};

/* ExportPreIOToFile(strPropsString, lIO, strFile ref, lPerCount = 500, strTimeStamp ref, strMaxTimeStamp
 * ref, strError ref), then ImportPreIOFromFile(strPropsString, lIO, strFile ref, lPerCount = 500,
 * strError ref); the Cust pair takes the class names (strICName) where these take lIO. Gives the
 * records that failed, or -1 when a call failed as a whole. */
static int32_t carry(quillane_object* facade, const char* export_member, const char* import_member,
                 const quillane_variant* what, const char* from, const char* to, const char* file) {
  quillane_variant out[7] = {0}, in[5] = {0}, ok = {0};
  CALL(quillane_variant_set_string(&out[0], from));
  if (what->type == QUILLANE_VT_STRING)
    CALL(quillane_variant_set_string(&out[1], text(what))); /* a copy of its own, freed with out */
  else
    out[1] = *what; /* a scalar is copied by hand */
  CALL(quillane_variant_set_string(&out[2], file));
  CALL(quillane_call(facade, export_member, out, 7, &ok));
  int32_t failed = -1;
  if (succeeded(&ok, &out[6])) {
    CALL(quillane_variant_set_string(&in[0], to));
    in[1] = out[1], out[1] = quillane_variant_empty(); /* the value moves over, text and all */
    CALL(quillane_variant_set_string(&in[2], file));
    quillane_variant count = quillane_variant_int32(0); /* ErrorCount sums the failed records until set */
    CALL(quillane_set_property(facade, "ErrorCount", &count));
    CALL(quillane_call(facade, import_member, in, 5, &ok));
    CALL(quillane_get_property(facade, "ErrorCount", &count));
    failed = succeeded(&ok, &in[4]) ? count.value.int32 : -1;
  }
  for (int i = 0; i < 7; ++i) quillane_variant_clear(&out[i]);
  for (int i = 0; i < 5; ++i) quillane_variant_clear(&in[i]);
  return failed;
}

/* The names of the custom classes, separated by "|", from GetItemClassNames(strPropsString,
 * bOnlyCustomer ref, strError ref): a TrzRecords of texts. */
static void custom_class_names(quillane_object* facade, const char* props, char* names, size_t size) {
  quillane_variant args[3] = {0}, list = {0}, count = {0};
  CALL(quillane_variant_set_string(&args[0], props));
  args[1] = quillane_variant_bool(1);
  CALL(quillane_call(facade, "GetItemClassNames", args, 3, &list));
  names[0] = '\0';
  if (list.type == QUILLANE_VT_OBJECT && list.value.object) {
    CALL(quillane_get_property(list.value.object, "Count", &count));
    for (int32_t i = 1; i <= count.value.int32; ++i) {
      quillane_variant index = quillane_variant_int32(i), name = {0};
      CALL(quillane_call(list.value.object, "Item", &index, 1, &name));
      if (names[0]) strncat(names, "|", size - strlen(names) - 1);
      strncat(names, text(&name), size - strlen(names) - 1);
      quillane_variant_clear(&name);
    }
  }
  for (int i = 0; i < 3; ++i) quillane_variant_clear(&args[i]);
  quillane_variant_clear(&list);
}

int main(int argc, char** argv) {
  char from[512], to[512], file[400], names[4096];
  quillane_object* facade = start(argc, argv, 5, from, to, "Quillane.clsExpImp");
  snprintf(file, sizeof file, "%s/bulk.xml", argv[1]);
  int faults = 0;
  for (size_t i = 0; i < sizeof kOrder / sizeof kOrder[0]; ++i) {
    quillane_variant what = quillane_variant_int32(kOrder[i]);
    int32_t failed;
    if (kOrder[i] != 0) {
      failed = carry(facade, "ExportPreIOToFile", "ImportPreIOFromFile", &what, from, to, file);
    } else {
      custom_class_names(facade, from, names, sizeof names);
      CALL(quillane_variant_set_string(&what, names));
      failed = carry(facade, "ExportCustIOToFile", "ImportCustIOFromFile", &what, from, to, file);
      quillane_variant_clear(&what);
    }
    if (failed < 0)
      printf("ItemObject %d: not carried\n", kOrder[i]);
    else
      printf("ItemObject %d: carried, %d records failed\n", kOrder[i], failed);
    faults += failed != 0;
  }
  quillane_release(facade);
  return faults != 0;
}
