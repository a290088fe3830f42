// The verdict on a written output and the safety report it builds; the
// report file itself is residual/preflight.h. Also the detection preset
// recommended for preparing documents for AI tools.
#pragma once

#include <string_view>

#include "records/detector.h"

namespace quorvel {

// The export verdict, in declaration order; each value's text is its name.
enum class PreflightStatus { PASS, WARNING, FAIL };

std::string_view to_string(PreflightStatus status);

// The preset recommended for AI tools: every direct identifier, personal
// number and contact switch on; dates, money, company names, postal codes,
// registry numbers, stamps and the every-number catch-all off. Every switch
// is set explicitly, so the options' own defaults play no part, and a switch
// added later stays off until it joins the preset.
DetectionOptions prepare_for_ai_options();

}  // namespace quorvel
