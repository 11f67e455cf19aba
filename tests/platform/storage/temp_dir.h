#pragma once
// Moved to the shared test kit; kept so older includes still build.
#include "common/temp_dir.h"
