#pragma once

#include <string>
#include <vector>

// Each subcommand of the quorvane program; args exclude the program and command names.
// Each returns the process exit status: 0 success, 2 bad arguments or bad content.
using Args = std::vector<std::string>;

int RunPlay(const Args& args);
int RunScreenshot(const Args& args);
int RunSim(const Args& args);
int RunSounds(const Args& args);
int RunSolve(const Args& args);
int RunValidate(const Args& args);
int RunGenerate(const Args& args);
