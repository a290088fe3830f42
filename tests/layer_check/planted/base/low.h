// Planted: a low layer that reaches up.
#pragma once

#include "pdf/high.h"
