// The system utilities of the utility layer in one include: paths, files and folders, console output,
// environment variables, the temporary folder and unique files, process images and debugger output.
#pragma once

#include "core/SystemUtilsConsole.h"
#include "core/SystemUtilsEnvironment.h"
#include "core/SystemUtilsFiles.h"
#include "core/SystemUtilsPaths.h"
#include "core/SystemUtilsProcess.h"
#include "core/SystemUtilsTemp.h"
