// The readers from buffered JSON content of the story and section records, and of blocks
// (record_tables.hpp), compiled once here.

#include "penlark-model/records/record_tables.hpp"

PENLARK_MODEL_STORY_RECORDS(PENLARK_MODEL_COMPILE_JSON_CONTENT_READER)
PENLARK_MODEL_JSON_BLOCK_CONTENT_READER()
