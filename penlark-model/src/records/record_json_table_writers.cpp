// The JSON writers of the table and unsupported-block records (record_tables.hpp),
// compiled once here.

#include "penlark-model/records/record_tables.hpp"

PENLARK_MODEL_TABLE_RECORDS(PENLARK_MODEL_COMPILE_JSON_WRITERS)
