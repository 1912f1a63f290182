// The installer's own path, recorded by main from its first argument, and the build revision printed in
// the start-up log line.
//
//   setInstallerPath(arguments[0]);
//   log.print("Installer build: %s", getBuildRevision());
#pragma once

// Copies at most 1559 bytes of the path (a null path empties it). Called once, before any thread starts.
void setInstallerPath(const char* path);
// The recorded path; empty until setInstallerPath ran.
const char* getInstallerPath();

// 8 lower-case hexadecimal digits, set at build time (INSTALLER_BUILD_REVISION; "00000000" when the build
// gives none).
const char* getBuildRevision();
