#include "penlark-model/canonical_document.hpp"
