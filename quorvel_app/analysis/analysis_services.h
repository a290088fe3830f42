// The services that the page OCR reaches through its hooks. The OCR layer
// sits below the detectors that extend its words, so those steps are handed
// to it at run time; install_analysis_services does that once per process,
// and every entry point that runs analysis calls it before the first page
// (calling it again changes nothing).
#pragma once

namespace quorvel {

// Installs the financial-column cell recovery as the last step of every
// full-page OCR.
void install_analysis_services();

}  // namespace quorvel
