// The readers from JSON text of the document and definition records
// (record_tables.hpp), compiled once here.

#include "penlark-model/records/record_tables.hpp"

PENLARK_MODEL_DOCUMENT_RECORDS(PENLARK_MODEL_COMPILE_JSON_TEXT_READER)
