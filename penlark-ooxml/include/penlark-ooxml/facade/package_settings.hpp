#pragma once
// Settings of an opened package as the session reports them.

#include "penlark-ooxml/package/docx_package.hpp"
#include "penlark-ooxml/settings/track_revisions_state.hpp"

namespace penlark::ooxml {

// The D7 track-revisions recording state read from word/settings.xml; never
// fails (a missing or broken part means recording is off, with its reason).
TrackRevisionsStateRecord track_revisions_state_of_package(const DocxPackage& package);

}  // namespace penlark::ooxml
