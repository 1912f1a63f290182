// The installation description's CommandLineOverrides element, applied once per installation run before
// the damage check and the dialogs: its Filter children list the argument names the installation accepts
// (the others are rejected with the filter's message, exit code -2), its Argument children print a
// message when an argument is present, verify an argument's value or demand an argument, and a message
// may end the run with the Argument's ExitCode.
//
//   if (executeCommandLineOverrides(installer, error, ui)) ...
//   // empty: go on; first code 1: stop, the result was stored with setResult; negative: an error
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

#include "core/ErrorChain.h"

class GenericUI;
class Installer;

// Accepted argument names: whole names, exact case.
using AcceptedNames = std::unordered_set<std::string>;

// Code -1 "Incomplete initialization for command line overrides." when the installer has no description
// or no command-line parameter list.
KUtils::ErrorRecord* executeCommandLineOverrides(Installer& installer, KUtils::ErrorRecord*& error, GenericUI* ui);

// One Argument element (its tag index); `accepted` is null while no filter counts.
KUtils::ErrorRecord* applyArgumentOverride(Installer& installer, KUtils::ErrorRecord*& error, GenericUI* ui,
                                           int32_t argumentTag, AcceptedNames* accepted);

// Shows the body and title (variables expanded) as an error or as information; details bit 0: untitled.
// With a non-empty exit code: stores it as the result and returns the stop chain.
KUtils::ErrorRecord* showOverrideMessage(Installer& installer, KUtils::ErrorRecord*& error, GenericUI* ui,
                                         const char* body, const char* title, const char* exitCode, uint64_t details,
                                         bool isError);
