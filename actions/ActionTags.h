// Action tags of the installation description (AdditionalInstall, PostInstall, PreUninstall and the other
// lists of programs to run) are elements placed among the installation's own elements: an element of the
// same name inside the dialogs (a dialog called PostInstall) is a dialog, not the tag.
//
//   for (int32_t tag = findNextActionTag(document, "PostInstall", -1); tag >= 0;
//        tag = findNextActionTag(document, "PostInstall", tag)) ...
#pragma once

#include <cstdint>

class PXML;

// True for an element that lies inside Dialogs, UninstallDialogs or ExitConfirmation.
bool isInsideDialogs(const PXML& document, int32_t tag);

// The first element named `tag` after `afterTag` (-1: from the start) that is not inside the dialogs; -1
// when there is none.
int32_t findNextActionTag(const PXML& document, const char* tag, int32_t afterTag);
