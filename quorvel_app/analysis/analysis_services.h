// The services that lower layers reach through hooks. The OCR layer sits
// below the detectors that extend its words, and the export below the
// analysis that re-scans pages for it, so those steps are handed to them at
// run time; install_analysis_services does that once per process, and every
// entry point that runs analysis calls it before the first page (calling it
// again changes nothing).
#pragma once

namespace quorvel {

// Installs the financial-column cell recovery as the last step of every
// full-page OCR, and gives the export's target resolution its OCR re-scan
// of a page (the page OCR scan without prior findings or progress) and its
// stamp re-detection. Both read page words through the process's OCR cache
// and publish them once the file's version is confirmed after the read.
void install_analysis_services();

}  // namespace quorvel
