; The benchmark tree as an installer of Debian's nsis, the baseline that bench/wine-bench times installer.exe
; against under Wine: a 64-bit Unicode installer, one solid zlib stream, silent, every file into one folder
; tree. makensis -DTREE=folder -DOUTFILE=file bench/wine-tree.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID zlib
SilentInstall silent
RequestExecutionLevel admin
Name "Bench Tree"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Bench Tree"

Section
  SetOutPath "$INSTDIR"
  File /r "${TREE}/*"
SectionEnd
