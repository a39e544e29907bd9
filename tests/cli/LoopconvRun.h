#pragma once

#include "TestGif.h"

#include <string>
#include <vector>

// Running the built loopconv in the tests of this folder.
struct TLoopconvRun {
    int ExitCode;
    std::string Stderr;
};

extern const std::string kLoopconv;

// Runs loopconv with standard input closed, as scripts and CI do; arguments are shell text.
// A run that hangs is ended after the shell's `timeout` (exit code 124).
TLoopconvRun Loopconv(const testing_support::TTempDir& dir, const std::string& arguments);
std::string MakeGif(const testing_support::TTempDir& dir, const std::string& name, int frames = 4);
std::string LastLine(const std::string& text);
std::string ReadFileText(const std::string& file);
// Names in folder that start with prefix (hidden ones included).
std::vector<std::string> FilesStartingWith(const std::string& folder, const std::string& prefix);
