// The JSON writers of the story and section records, and of blocks (record_tables.hpp),
// compiled once here.

#include "penlark-model/records/record_tables.hpp"

PENLARK_MODEL_STORY_RECORDS(PENLARK_MODEL_COMPILE_JSON_WRITERS)
PENLARK_MODEL_JSON_BLOCK_WRITERS()
