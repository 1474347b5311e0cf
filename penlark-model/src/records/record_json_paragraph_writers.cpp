// The JSON writers of the paragraph, run and format records (record_tables.hpp),
// compiled once here.

#include "penlark-model/records/record_tables.hpp"

PENLARK_MODEL_PARAGRAPH_RECORDS(PENLARK_MODEL_COMPILE_JSON_WRITERS)
