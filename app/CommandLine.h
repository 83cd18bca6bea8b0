#pragma once
// The desktop shell's command line. Each setting is a flag; the data folder,
// content root, postback root and the sandbox store's purchase mode may also
// come from the environment (AMBERTILES_DATA_DIR, AMBERTILES_CONTENT_ROOT,
// AMBERTILES_POSTBACK_ROOT, AMBERTILES_PURCHASES), and a flag wins over its
// variable. Values are checked here, so a bad one
// stops the shell with a clear message before anything starts.

#include <functional>
#include <string>
#include <vector>

#include "platform/Result.h"
#include "scene/AppSettings.h"

struct CommandLine {
    AppSettings settings;
    bool help = false;
};

// getenv is the environment lookup (null for an unset variable). A bad value
// or an unknown option is an error that names it.
eng::Result<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                          const std::function<const char*(const char*)>& getenv);

std::string Usage();
