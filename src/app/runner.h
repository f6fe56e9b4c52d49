#pragma once
#include "app/options.h"

// Sets up the engine and its services from the options and runs frames until the end. Returns the
// process exit code.
int Run(const RunOptions& options);
