// The readers from buffered JSON content of the object records
// (record_tables.hpp), compiled once here.

#include "penlark-model/records/record_tables.hpp"

PENLARK_MODEL_OBJECT_RECORDS(PENLARK_MODEL_COMPILE_JSON_CONTENT_READER)
